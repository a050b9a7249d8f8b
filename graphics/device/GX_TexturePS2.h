// The console texture: its image as levels (palettes first, then mip-map levels) in DMA memory, the GS
// blocks each level takes, the DMA lists that upload a level and the TEX0 value that binds it. Made from a
// ".qtf" file, from a size and depth, or from one colour.
#pragma once
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureNative_Playstation2_ImageData.h"
#include "graphics/device/GX_TextureNative_Playstation2_Notify.h"

#include <cstdint>

class gxGSMemSlot;
struct gxFormat;

// The image description the file reader or CreateBitmap fills.
struct gxPS2ConverterData {
  static constexpr int kMaxLevels = 16;
  static constexpr int kMaxMipMaps = 7;

  int gsFormat;
  // Level 0, then the first bitmap level.
  int width;
  int height;
  int levelWidth;
  int levelHeight;
  // TEX0's width and height exponents.
  int log2Width;
  int log2Height;
  std::uint8_t flag;
  int mipCount;
  // Blocks added to each mip level's slot address.
  int mipOffsets[kMaxMipMaps];
  int reserved[kMaxMipMaps];
  // Palette levels; also the index of the first bitmap level.
  int paletteCount;
  int levelCount;
  gxTextureNative_Playstation2_ImageData* levels[kMaxLevels];
};

// GS TEX0 and TEX1 as bit-field records, converted to and from the 64-bit register value bit for bit.
struct sceGsTex0 {
  std::uint64_t TBP0 : 14;
  std::uint64_t TBW : 6;
  std::uint64_t PSM : 6;
  std::uint64_t TW : 4;
  std::uint64_t TH : 4;
  std::uint64_t TCC : 1;
  std::uint64_t TFX : 2;
  std::uint64_t CBP : 14;
  std::uint64_t CPSM : 4;
  std::uint64_t CSM : 1;
  std::uint64_t CSA : 5;
  std::uint64_t CLD : 3;
};
struct sceGsTex1 {
  std::uint64_t LCM : 1;
  std::uint64_t pad01 : 1;
  std::uint64_t MXL : 3;
  std::uint64_t MMAG : 1;
  std::uint64_t MMIN : 3;
  std::uint64_t MTBA : 1;
  std::uint64_t pad10 : 9;
  std::uint64_t L : 2;
  std::uint64_t pad21 : 11;
  std::uint64_t K : 12;
  std::uint64_t pad44 : 20;
};
std::uint64_t gxPS2ConvertRegister_StructToInteger(const sceGsTex0& value);
std::uint64_t gxPS2ConvertRegister_StructToInteger(const sceGsTex1& value);
void gxPS2ConvertRegister_IntegerToStruct(std::uint64_t value, sceGsTex0& out);
void gxPS2ConvertRegister_IntegerToStruct(std::uint64_t value, sceGsTex1& out);
// TEX0_1 / TEX1_1 through the device's register setter, and back from its register shadow.
template <class T>
void SetGSRegisterFromStruct(const T& value);
template <class T>
void GetGSRegisterIntoStruct(T& out);

// Main-memory allocation of made bitmaps (off while a render surface makes its texture view), and the
// allocation kind of texture memory.
extern bool g_gxPS2_enableTextureSystemMemoryAllocation;
extern gxPS2_DMAMemAlignType g_gxPS2_textureAllocationType;

class gxTexturePS2 : public gxTexture {
 public:
  // Loads at once or queues for deferred loading, by the loading mode.
  gxTexturePS2(const char* name, const char* fileName);
  gxTexturePS2(int width, int height, int depth);
  // An 8 × 8 32-bit texture of one colour (0xAARRGGBB).
  explicit gxTexturePS2(unsigned int colour);
  ~gxTexturePS2() override;

  int GetWidth() const override { return m_loaded ? m_data.width : 0; }
  int GetHeight() const override { return m_loaded ? m_data.height : 0; }
  int GetMemorySize() const override;
  void Load() override;
  // Frees every level; the device drops any reference to the texture.
  void Unload() override;
  int GetPaletteCount() const override { return m_data.paletteCount; }
  // Grows the palettes, each new one a copy of the active palette.
  void SetPaletteCount(int count) override;
  int GetActivePalette() const override { return m_activePalette; }
  void SetActivePalette(int palette) override;
  void SetPaletteEntryArray(const unsigned int* entries) override;
  void GetPaletteEntryArray(unsigned int* entries) const override;
  virtual void Download(int) {}

  // depth 4, 8, 16, 24 or 32.
  void CreateBitmap(int width, int height, int depth);
  // Gives back the GS memory of every resident level.
  void Delete();
  // Marks levels not resident (a surface's view: only its image level).
  void Flush();
  int ImageDataCount() const { return m_data.levelCount; }
  gxTextureNative_Playstation2_ImageData* ImageData(int index) const;
  std::uint32_t* BitmapImageData() const;
  void SetColumnWidth(int width);
  // The GS format the first bitmap level was placed as, or -1 when it is not resident.
  int GetGSFormat() const;
  int MipMapGSMemAddr(int mip) const;
  std::uint64_t GetTEX0RegisterValue(int textureFunction) const;
  int GetDMASize() const;
  int CalculatePacketCount(int width, int height, int bitsPerPixel) const;
  // The upload list of one level into GS memory at a block address; returns the end of the list.
  std::uint32_t* QueueTextureDMA(std::uint32_t* dma, gxTextureNative_Playstation2_ImageData* level,
                                 int gsBlockAddress) const;
  // TEXFLUSH, ending the list with RET when last.
  std::uint32_t* QueueTextureFlush(std::uint32_t* dma, bool last) const;
  static int GetTextureFlushSize() { return 48; }
  bool IsDetailTexture() const { return m_isDetailTexture; }
  const gxPS2ConverterData& GetConverterData() const { return m_data; }

  // The device's door; null until a device exists.
  static gxTextureNative_Playstation2_Notify* ms_notify;

  // DMA memory through the device, or the C++ heap while there is none.
  static std::uint32_t* AllocLevelWords(int words);
  static void FreeLevelWords(std::uint32_t* words);

 private:
  void RebindStages();
  void InitialiseFields();
  // The slot of a level, fatal when the level is not in GS memory.
  const gxGSMemSlot& ResidentSlot(int level, const char* caller) const;

  gxPS2ConverterData m_data;
  bool m_isDetailTexture;
  bool m_madePalette;
  int m_memorySize;
  int m_activePalette;
};

// A 32-bit palette level of `entries` (16 or 256) entries.
gxTextureNative_Playstation2_ImageData* CreatePaletteImageData(int entries, int depth);
