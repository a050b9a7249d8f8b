/*
 * Implements console textures as an array of image levels, palettes first and bitmaps after them,
 * and turns those levels into GS uploads and register values. Levels come from CreateBitmap or
 * from a file read by Load. A texture region gives them GS memory slots, QueueTextureDMA writes
 * the transfers to those addresses, and GetTEX0RegisterValue reads the slots back to describe the
 * texture for drawing. Residency is kept per level, so a palette can be changed without touching
 * the bitmap.
 */
#include "graphics/device/GX_TexturePS2.h"

#include "files/PK_BinaryFileInputStream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2LowDMAHeap.h"
#include "graphics/device/GX_QuillmarkTextureFormatPS2.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "graphics/device/GX_TextureNative_Playstation2_Stats.h"
#include "platform/ee/EE_Memory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

// TEX0 bit positions.
constexpr int kTex0TBP0 = 0;
constexpr int kTex0TBW = 14;
constexpr int kTex0PSM = 20;
constexpr int kTex0TW = 26;
constexpr int kTex0TH = 30;
constexpr int kTex0TCC = 34;
constexpr int kTex0TFX = 35;
// The fields from here on describe the palette and are filled in just for indexed textures.
constexpr int kTex0CBP = 37;
constexpr int kTex0CPSM = 51;
constexpr int kTex0CSM = 55;
constexpr int kTex0CSA = 56;
constexpr int kTex0CLD = 61;

// Upload list words.
constexpr std::uint32_t kUploadDmaCnt6 = 0x10000006;
// DMA tags carry a quadword count in their low bits. The cnt kind sends the data behind the tag,
// ref sends data from an address, and ret goes back to the calling list.
constexpr std::uint32_t kUploadDmaCnt = 0x10000000;
constexpr std::uint32_t kUploadDmaRef = 0x30000000;
constexpr std::uint32_t kUploadDmaRet = 0x60000000;
constexpr std::uint32_t kUploadVifNop = 0x00000000;
// The DIRECT code passes data on to the GIF; its low bits take the number of quadwords.
constexpr std::uint32_t kUploadVifDirect = 0x50000000;
// One register descriptor repeated four times: four address-and-data writes follow the tag. The
// next constant has one write and the end-of-packet bit.
constexpr std::uint64_t kGifPackedAD4 = 0x1000000000000004ull;
constexpr std::uint64_t kGifPackedAD1Eop = 0x1000000000008001ull;
constexpr std::uint64_t kGifImage = 0x0800000000000000ull;
constexpr std::uint64_t kUploadGifAD = 0xE;
constexpr std::uint64_t kUpload_BITBLTBUF = 0x50;
constexpr std::uint64_t kUpload_TRXPOS = 0x51;
constexpr std::uint64_t kUpload_TRXREG = 0x52;
constexpr std::uint64_t kUpload_TRXDIR = 0x53;
constexpr std::uint64_t kUpload_TEXFLUSH = 0x3F;
constexpr unsigned long kUpload_TEX0_1 = 0x06;
constexpr unsigned long kUpload_TEX1_1 = 0x14;
// An image-mode GIF packet holds at most this many quadwords.
constexpr int kMaxImageQuadwords = 32767;

constexpr int kTextureBlockBytes = 256;
constexpr int kDeviceTextureStages = 2;

// The made palette levels: 16 entries as an 8 × 2 image of 1 block, 256 as 16 × 16 of 4 blocks.
struct PaletteShape {
  int width;
  int height;
  int blocks;
};
constexpr PaletteShape kPalette16 = {8, 2, 1};
constexpr PaletteShape kPalette256 = {16, 16, 4};

// Smallest e with 2^e >= size.
int CeilLog2(int size) {
  int e = 0;
  while ((1 << e) < size && e < 30) ++e;
  return e;
}

// Index bits 3 and 4 exchanged: the GS's arrangement of 256-entry palettes.
int SwapPaletteIndex(int i) {
  return (i & ~0x18) | ((i & 0x08) << 1) | ((i & 0x10) >> 1);
}

int StoredIndex(int entry, int depth) {
  // Palettes of 16 entries are stored in plain order.
  return depth == 8 ? SwapPaletteIndex(entry) : entry;
}

std::uint32_t StoredFromColour(std::uint32_t c) {
  const std::uint32_t a = c >> 24;
  // Scales alpha from 0..255 to the GS range where 128 is opaque: 127 becomes 63, 128 becomes 65
  // and 255 becomes 128. Red and blue change places as well.
  const std::uint32_t stored = a / 2 + (a >= 128 ? 1 : 0);
  return (stored << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

std::uint32_t ColourFromStored(std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  // Undoes the scaling except for the lowest bit: 255 was stored as 128 and comes back as 254.
  const std::uint32_t alpha = a >= 64 ? (a - 1) * 2 : a * 2;
  return (alpha << 24) | ((s & 0xFF) << 16) | (s & 0xFF00) | ((s >> 16) & 0xFF);
}

gxTextureNative_Playstation2_Stats* NewStats() {
  return gxTexturePS2::ms_notify ? gxTexturePS2::ms_notify->CreateTextureStats() : nullptr;
}

int BufferWidthUnits(int psm, int width) {
  // The unit is 64 pixels, and the plain indexed formats need an even count. A width of 64 gives 2
  // for an 8-bit image but 1 for a 32-bit one; overlay formats count like 32-bit.
  return (psm == gxPSMT8 || psm == gxPSMT4) ? 2 * ((width + 127) / 128) : (width + 63) / 64;
}

int QuadwordsPerRow(int width, int bitsPerPixel) {
  return (width * bitsPerPixel + 127) / 128;
}

// Advances the caller's pointer by four words, so consecutive calls build a list.
void PutQuadword(std::uint32_t*& at, std::uint64_t low, std::uint64_t high) {
  std::memcpy(at, &low, 8);
  std::memcpy(at + 2, &high, 8);
  at += 4;
}

}  // namespace

// While this is null, level memory comes straight from the DMA heap and no statistics objects are
// made.
gxTextureNative_Playstation2_Notify* gxTexturePS2::ms_notify = nullptr;
gxPS2_DMAMemAlignType g_gxPS2_textureAllocationType = gxPS2_DMAMemAlign_Quadword128;

std::uint32_t* gxTexturePS2::AllocLevelWords(int words) {
  if (ms_notify) return ms_notify->AllocDMAMemWords(words, g_gxPS2_textureAllocationType);
  // Without a device: the device's own quadword layout (16 bytes past a 128-byte boundary, the offset in
  // words stored before the start), so that either side can free the block.
  constexpr std::size_t kExtraWords = 32;
  auto* block = static_cast<std::uint32_t*>(
      gxPS2Internal_AllocateDMABlock(static_cast<std::size_t>(words) * 4 + kExtraWords * 4));
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  std::uintptr_t aligned = (start & ~std::uintptr_t{127}) + 16;
  // The result must lie beyond the start to leave room for the stored offset. A block at 0x1000
  // gives 0x1010 and offset 4; one at 0x1040 gives 0x1090 and offset 20. The largest shift is 128
  // bytes, exactly the extra words.
  if (aligned <= start) aligned += 128;
  auto* result = reinterpret_cast<std::uint32_t*>(aligned);
  result[-1] = static_cast<std::uint32_t>((aligned - start) / 4);
  return result;
}

void gxTexturePS2::FreeLevelWords(std::uint32_t* words) {
  if (words == nullptr) return;
  if (ms_notify) {
    // The kind passed is the current global one, so it must not change while levels allocated
    // under it are alive.
    ms_notify->FreeDMAMem(words, g_gxPS2_textureAllocationType);
    return;
  }
  // Steps back by the offset stored in the word before the data to reach the start of the heap
  // block.
  gxPS2Internal_FreeDMABlock(words - words[-1]);
}

// The number of entries must match the depth: 256 colours fill 1024 bytes, which is 4 blocks,
// while 16 colours fill 64 bytes of a single block.
gxTextureNative_Playstation2_ImageData* CreatePaletteImageData(int entries, int depth) {
  const PaletteShape shape = depth == 8 ? kPalette256 : kPalette16;
  return new gxTextureNative_Playstation2_ImageData(gxTexturePS2::AllocLevelWords(entries), gxPSMCT32, shape.width,
                                                    shape.height, 32, shape.width, NewStats(), shape.blocks);
}

void gxTexturePS2::InitialiseFields() {
  m_data = gxPS2ConverterData{};
  m_isDetailTexture = false;
  m_madePalette = false;
  m_memorySize = 0;
  m_activePalette = 0;
}

gxTexturePS2::gxTexturePS2(const char* name, const char* fileName) : gxTexture(name, fileName) {
  // The level count must be zero before anything can load, query or unload the texture.
  InitialiseFields();
  if (GetLoadingMode() == TextureLoadingImmediate) {
    Load();
  } else {
    AddToDeferredList(this);
  }
}

gxTexturePS2::gxTexturePS2(int width, int height, int depth) : gxTexture("", "") {
  InitialiseFields();
  CreateBitmap(width, height, depth);
  m_memorySize = GetMemorySize();
}

gxTexturePS2::gxTexturePS2(unsigned int colour) : gxTexture("", "") {
  InitialiseFields();
  CreateBitmap(8, 8, 32);
  // Alpha is simply halved here, so 255 becomes 127, not the 128 that palette entries get.
  const std::uint32_t stored =
      ((colour >> 24) / 2) << 24 | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  std::uint32_t* pixels = BitmapImageData();
  // 64 is the full 8 by 8 image. There are no pixels to fill when system memory allocation is
  // switched off.
  if (pixels) std::fill_n(pixels, 64, stored);
  m_memorySize = GetMemorySize();
}

gxTexturePS2::~gxTexturePS2() {
  Unload();
}

void gxTexturePS2::CreateBitmap(int width, int height, int depth) {
  const gxFormat* format = nullptr;
  switch (depth) {
    case 4:
      format = &format4;
      break;
    case 8:
      format = &format8;
      break;
    case 16:
      format = &format16;
      break;
    case 24:
      format = &format24;
      break;
    case 32:
      format = &format32;
      break;
    default:
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gxTexturePS2::CreateBitmap: depth %d is not 4, 8, 16, 24 or 32\n", depth));
      qorFatalErrorMinimal();
  }
  m_loaded = false;
  m_data.mipCount = 1;
  m_data.width = m_data.levelWidth = width;
  m_data.height = m_data.levelHeight = height;
  m_data.log2Width = CeilLog2(width);
  m_data.log2Height = CeilLog2(height);
  m_data.gsFormat = format->psm;
  m_depth = depth;
  if (depth == 4 || depth == 8) {
    // Level 0 becomes the palette and level 1 the bitmap; the palette count doubles as the index
    // of the first bitmap level.
    m_madePalette = true;
    SetOption(TextureOptionIndexed, true);
    m_data.levelCount = 2;
    m_data.paletteCount = 1;
    // The pixel format of an indexed texture is that of its palette colours, not of the indices.
    ConvertPixelFormat(gxPSMCT32, m_pixelFormat);
    m_data.levels[0] = CreatePaletteImageData(1 << depth, depth);
  } else {
    m_data.levelCount = 1;
    m_data.paletteCount = 0;
    ConvertPixelFormat(format->psm, m_pixelFormat);
  }
  std::uint32_t* pixels = nullptr;
  // With this switched off the level still has its size and formats, but its data stays null.
  if (g_gxPS2_enableTextureSystemMemoryAllocation) {
    // Whole quadwords: the upload reads the last one in full.
    const int words = static_cast<int>(std::max(gxImageTransferQuadwords(width, height, depth), 1LL) * 4);
    pixels = AllocLevelWords(words);
    std::fill_n(pixels, words, 0u);
  }
  m_data.levels[m_data.paletteCount] = new gxTextureNative_Playstation2_ImageData(
      pixels, format->psm, width, height, depth, width, NewStats(), GetGSMemBlocks(format, width, height));
  m_loaded = true;
}

void gxTexturePS2::Load() {
  if (m_loaded || m_fileName.empty()) return;
  // Detail textures do not go through the file reader here and stay without levels.
  m_isDetailTexture = qorStringContainsNoCase(m_fileName, "detail/");
  if (!m_isDetailTexture) {
    const qorString path = m_fileName + ".qtf";
    pkBinaryFileInputStream stream(path);
    if (stream.Good()) {
      gxxQuillmarkTextureFormatPS2 reader(&stream, &m_data);
      if (reader.Read()) {
        SetOption(TextureOptionAlphaKnown, true);
        SetOption(TextureOptionIndexed, reader.IsIndexed());
        SetOption(TextureOptionOpaque, reader.IsOpaque());
        SetOption(TextureOptionAlphaThreshold, reader.IsAlphaThreshold());
        // The option flags are taken from any file that reads correctly, but only one in native
        // format marks the texture as loaded.
        if (reader.IsNativeFormat()) {
          m_depth = reader.GetDepth();
          ConvertPixelFormat(m_data.gsFormat, m_pixelFormat);
          m_loaded = true;
        }
      }
    }
  }
  if (ms_notify) {
    for (int i = 0; i < m_data.levelCount; ++i) {
      // The statistics objects the levels came with are replaced by the device's own.
      delete m_data.levels[i]->stats;
      m_data.levels[i]->stats = ms_notify->CreateTextureStats();
    }
  }
  m_memorySize = GetMemorySize();
}

void gxTexturePS2::Unload() {
  m_memorySize = 0;
  // The order matters: the device is told first, then the slots let go of the levels, and after
  // that the levels can be deleted without leaving slots that name them.
  if (ms_notify) ms_notify->TextureDeleted(this);
  Delete();
  for (int i = 0; i < m_data.levelCount; ++i) {
    gxTextureNative_Playstation2_ImageData* level = m_data.levels[i];
    if (m_loaded && level->data) FreeLevelWords(level->data);
    delete level->stats;
    delete level;
    m_data.levels[i] = nullptr;
  }
  m_data.levelCount = 0;
  m_loaded = false;
}

int gxTexturePS2::GetMemorySize() const {
  int bytes = 0;
  // Palettes count too: a 16-block bitmap with a 4-block palette gives 5120 bytes.
  for (int i = 0; i < m_data.levelCount; ++i) bytes += m_data.levels[i]->blocks * kTextureBlockBytes;
  return bytes;
}

gxTextureNative_Playstation2_ImageData* gxTexturePS2::ImageData(int index) const {
  return index >= 0 && index < m_data.levelCount ? m_data.levels[index] : nullptr;
}

std::uint32_t* gxTexturePS2::BitmapImageData() const {
  gxTextureNative_Playstation2_ImageData* level = ImageData(m_data.paletteCount);
  return level ? level->data : nullptr;
}

void gxTexturePS2::SetColumnWidth(int width) {
  // The width must be above zero: GetDMASize divides by it and QueueTextureDMA steps by it.
  if (gxTextureNative_Playstation2_ImageData* level = ImageData(m_data.paletteCount)) level->columnWidth = width;
}

void gxTexturePS2::Delete() {
  // A slot still naming a level (resident or flushed) is freed, so that no region touches the level later.
  for (int i = 0; i < m_data.levelCount; ++i) {
    gxTextureNative_Playstation2_ImageData* level = m_data.levels[i];
    gxGSMemSlot* slot = level->slot;
    // The slot may have been given to another level since, and that one must keep it.
    if (slot && slot->image == level) slot->image = nullptr;
    level->RemovedFromGSMem();
  }
}

void gxTexturePS2::Flush() {
  if (m_options & TextureOptionSurface) {
    // Just the resident mark goes; the slot pointer stays so that Delete can still find the slot.
    // For a surface view the other levels are left alone.
    if (gxTextureNative_Playstation2_ImageData* level = ImageData(m_activePalette)) level->resident = false;
    return;
  }
  for (int i = 0; i < m_data.levelCount; ++i) m_data.levels[i]->resident = false;
}

int gxTexturePS2::GetGSFormat() const {
  if (m_data.levelCount == 0) return -1;
  const gxTextureNative_Playstation2_ImageData* level =
      m_data.levels[std::min(m_data.paletteCount, m_data.levelCount - 1)];
  return level->resident && level->slot ? level->slot->format : -1;
}

const gxGSMemSlot& gxTexturePS2::ResidentSlot(int level, const char* caller) const {
  const gxTextureNative_Playstation2_ImageData* image = ImageData(level);
  // Tests the slot and not the resident mark, so a flushed level still answers with its last
  // address.
  if (image == nullptr || image->slot == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: texture \"%s\" has no level %d in GS memory\n",
                                                                caller, m_name.c_str(), level));
    qorFatalErrorMinimal();
  }
  return *image->slot;
}

int gxTexturePS2::MipMapGSMemAddr(int mip) const {
  // Mips past the last level share that level's slot and differ by their own offset.
  const int level = std::min(m_data.paletteCount + mip, m_data.levelCount - 1);
  return ResidentSlot(level, "gxTexturePS2::MipMapGSMemAddr").blockAddress + m_data.mipOffsets[mip];
}

std::uint64_t gxTexturePS2::GetTEX0RegisterValue(int textureFunction) const {
  // The bitmap level must have been placed by a texture region.
  const gxGSMemSlot* slot =
      &ResidentSlot(std::min(m_data.paletteCount, m_data.levelCount - 1), "gxTexturePS2::GetTEX0RegisterValue");
  // The format comes from the slot, since a capture may have laid the image into the high bits of
  // another one.
  const std::uint64_t psm = slot->format;
  const int bufferWidth = m_data.levels[m_data.paletteCount]->bufferWidth;
  std::uint64_t tex0 = (static_cast<std::uint64_t>(slot->blockAddress + m_data.mipOffsets[0]) & 0x3FFF) << kTex0TBP0;
  tex0 |= (static_cast<std::uint64_t>(BufferWidthUnits(static_cast<int>(psm), bufferWidth)) & 0x3F) << kTex0TBW;
  tex0 |= (psm & 0x3F) << kTex0PSM;
  tex0 |= (static_cast<std::uint64_t>(m_data.log2Width) & 0xF) << kTex0TW;
  tex0 |= (static_cast<std::uint64_t>(m_data.log2Height) & 0xF) << kTex0TH;
  // Takes alpha from the texture as well as colour.
  tex0 |= 1ull << kTex0TCC;
  tex0 |= (static_cast<std::uint64_t>(textureFunction) & 3) << kTex0TFX;
  if (m_options & TextureOptionIndexed) {
    const gxTextureNative_Playstation2_ImageData* palette = ImageData(GetActivePalette());
    const std::uint64_t cbp = palette && palette->slot ? palette->slot->blockAddress : 0;
    tex0 |= (cbp & 0x3FFF) << kTex0CBP;
    // The zeros select 32-bit palette colours in the GS's exchanged arrangement, the one
    // SwapPaletteIndex produces, from the first palette entry on.
    tex0 |= 0ull << kTex0CPSM;
    tex0 |= 0ull << kTex0CSM;
    tex0 |= 0ull << kTex0CSA;
    // Makes the GS load its palette buffer when this register is written.
    tex0 |= 1ull << kTex0CLD;
  }
  return tex0;
}

int gxTexturePS2::CalculatePacketCount(int width, int height, int bitsPerPixel) const {
  // A 512-pixel row of 32 bits is 128 quadwords, so a packet holds 255 rows and a 512-row image
  // needs 3 packets.
  const int rowsPerPacket = kMaxImageQuadwords / QuadwordsPerRow(width, bitsPerPixel);
  return (height + rowsPerPacket - 1) / rowsPerPacket;
}

int gxTexturePS2::GetDMASize() const {
  int bytes = 0;
  for (int i = 0; i < m_data.levelCount; ++i) {
    const gxTextureNative_Playstation2_ImageData* level = m_data.levels[i];
    const int rowsPerPacket = kMaxImageQuadwords / QuadwordsPerRow(level->width, level->bitsPerPixel);
    const int bands = (level->height + rowsPerPacket - 1) / rowsPerPacket;
    // One 128-byte transfer for each band of rows in each vertical strip, matching the two loops
    // of QueueTextureDMA.
    bytes += 128 * bands * (level->width / level->columnWidth);
  }
  return bytes;
}

// Writes eight quadwords per transfer and returns the position behind them. The caller must have
// sized the buffer beforehand, as nothing here checks its end.
std::uint32_t* gxTexturePS2::QueueTextureDMA(std::uint32_t* dma, gxTextureNative_Playstation2_ImageData* level,
                                             int gsBlockAddress) const {
  const std::uint64_t dbw = static_cast<std::uint64_t>(BufferWidthUnits(level->transferFormat, level->width));
  const int qwordsPerRow = QuadwordsPerRow(level->columnWidth, level->bitsPerPixel);
  // Keeps a band within the count one image packet can carry; the rest of the height goes into
  // further bands.
  const int rowsPerPacket = kMaxImageQuadwords / qwordsPerRow;
  // Fills in just the destination half of the register: address, buffer width and format. The
  // source half is unused when data comes from main memory.
  const std::uint64_t bitblt = (static_cast<std::uint64_t>(gsBlockAddress) & 0x3FFF) << 32 | (dbw & 0x3F) << 48 |
                               (static_cast<std::uint64_t>(level->transferFormat) & 0x3F) << 56;
  for (int y = 0; y < level->height; y += rowsPerPacket) {
    const int rows = std::min(level->height - y, rowsPerPacket);
    // A row narrower than a quadword shares quadwords with the next: the image is the band's bits rounded
    // up once, not each row.
    const auto qwords =
        static_cast<std::uint32_t>(gxImageTransferQuadwords(rows, level->columnWidth, level->bitsPerPixel));
    for (int x = 0; x < level->width; x += level->columnWidth) {
      // The six quadwords counted here are the tag, the four register writes and the image tag;
      // the pixels follow through the ref tag below.
      PutQuadword(dma, kUploadDmaCnt6, static_cast<std::uint64_t>(kUploadVifDirect | 6) << 32 | kUploadVifNop);
      PutQuadword(dma, kGifPackedAD4, kUploadGifAD);
      PutQuadword(dma, bitblt, kUpload_BITBLTBUF);
      // The destination corner of this piece: x from bit 32 and y from bit 48.
      PutQuadword(dma, static_cast<std::uint64_t>(x) << 32 | static_cast<std::uint64_t>(y) << 48, kUpload_TRXPOS);
      PutQuadword(dma, static_cast<std::uint64_t>(level->columnWidth) | static_cast<std::uint64_t>(rows) << 32,
                  kUpload_TRXREG);
      // Zero means main memory to GS memory, and writing this register starts the transfer.
      PutQuadword(dma, 0, kUpload_TRXDIR);
      PutQuadword(dma, kGifImage | qwords, 0);
      // Strips are stored one after another at full height. With 64-pixel strips of 32 bits and a
      // height of 256, the strip at x 64 starts 16384 words in.
      const long long wordOffset =
          static_cast<long long>(level->bitsPerPixel) *
          (static_cast<long long>(x) * level->height + static_cast<long long>(y) * level->columnWidth) / 32;
      const std::uint32_t address = platform::ee::BusAddress(level->data + wordOffset);
      // The pixels are sent from where they lie, so the level's data must stay allocated as long
      // as a list naming it can run.
      PutQuadword(dma, kUploadDmaRef | qwords | static_cast<std::uint64_t>(address) << 32,
                  static_cast<std::uint64_t>(kUploadVifDirect | qwords) << 32 | kUploadVifNop);
    }
  }
  return dma;
}

std::uint32_t* gxTexturePS2::QueueTextureFlush(std::uint32_t* dma, bool last) const {
  // With last set the list ends in a return tag; otherwise the chain goes on with whatever is
  // written next.
  PutQuadword(dma, (last ? kUploadDmaRet : kUploadDmaCnt) | 2,
              static_cast<std::uint64_t>(kUploadVifDirect | 2) << 32 | kUploadVifNop);
  PutQuadword(dma, kGifPackedAD1Eop, kUploadGifAD);
  // Makes the GS drop its cached texels and palette, so that drawing sees the new contents.
  PutQuadword(dma, 0, kUpload_TEXFLUSH);
  return dma;
}

void gxTexturePS2::RebindStages() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  for (int stage = 0; stage < kDeviceTextureStages; ++stage) {
    if (device->GetTexture(stage) != this) continue;
    // Clearing the stage first makes the second call a real change of texture, even though the
    // same one returns.
    device->SetTexture(stage, nullptr);
    device->SetTexture(stage, this);
  }
}

void gxTexturePS2::SetActivePalette(int palette) {
  m_activePalette = palette;
  RebindStages();
}

void gxTexturePS2::GetPaletteEntryArray(unsigned int* entries) const {
  const gxTextureNative_Playstation2_ImageData* palette = ImageData(m_activePalette);
  const int count = GetPaletteEntryCount();
  // The caller's array is left untouched when there is no palette with a main-memory copy.
  // Otherwise it must have room for the full entry count.
  if (palette == nullptr || palette->data == nullptr || m_activePalette >= m_data.paletteCount) return;
  for (int i = 0; i < count; ++i) entries[i] = ColourFromStored(palette->data[StoredIndex(i, m_depth)]);
}

void gxTexturePS2::SetPaletteEntryArray(const unsigned int* entries) {
  gxTextureNative_Playstation2_ImageData* palette = ImageData(m_activePalette);
  const int count = GetPaletteEntryCount();
  if (palette == nullptr || palette->data == nullptr || m_activePalette >= m_data.paletteCount) return;
  for (int i = 0; i < count; ++i) palette->data[StoredIndex(i, m_depth)] = StoredFromColour(entries[i]);
  // The copy in GS memory is out of date now; the mark goes before the rebind so that the stages
  // meet the palette as not resident.
  palette->resident = false;
  RebindStages();
}

void gxTexturePS2::SetPaletteCount(int count) {
  const int old = m_data.paletteCount;
  // The number of palettes can grow but not shrink.
  if (!(m_options & TextureOptionIndexed) || count <= old) return;
  const int grow = count - old;
  if (m_data.levelCount + grow > gxPS2ConverterData::kMaxLevels) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxTexturePS2::SetPaletteCount: %d palettes do not fit the levels\n", count));
    qorFatalErrorMinimal();
  }
  // Moves the bitmap levels up from the top, so none is overwritten before it is copied. Going
  // from 1 palette to 3, the bitmap moves from index 1 to 3 and the new palettes take 1 and 2.
  for (int i = m_data.levelCount - 1; i >= old; --i) m_data.levels[i + grow] = m_data.levels[i];
  const int entries = GetPaletteEntryCount();
  const gxTextureNative_Playstation2_ImageData* active = ImageData(m_activePalette);
  for (int p = old; p < count; ++p) {
    gxTextureNative_Playstation2_ImageData* palette = CreatePaletteImageData(entries, m_depth);
    // Both palettes use the stored arrangement, so the words are copied without reordering.
    if (active && active->data && palette->data) std::copy_n(active->data, entries, palette->data);
    m_data.levels[p] = palette;
  }
  m_data.paletteCount = count;
  // The counts change after the array is complete, and the memory total is taken after them.
  m_data.levelCount += grow;
  m_memorySize = GetMemorySize();
  if (m_activePalette >= count) m_activePalette = 0;
}

std::uint64_t gxPS2ConvertRegister_StructToInteger(const sceGsTex0& value) {
  // The cast keeps the bits as they are and compiles only if the struct has exactly the size of
  // the register.
  return std::bit_cast<std::uint64_t>(value);
}
std::uint64_t gxPS2ConvertRegister_StructToInteger(const sceGsTex1& value) {
  return std::bit_cast<std::uint64_t>(value);
}
void gxPS2ConvertRegister_IntegerToStruct(std::uint64_t value, sceGsTex0& out) {
  out = std::bit_cast<sceGsTex0>(value);
}
void gxPS2ConvertRegister_IntegerToStruct(std::uint64_t value, sceGsTex1& out) {
  out = std::bit_cast<sceGsTex1>(value);
}

template <>
void SetGSRegisterFromStruct<sceGsTex0>(const sceGsTex0& value) {
  SetGSRegister(kUpload_TEX0_1, gxPS2ConvertRegister_StructToInteger(value));
}
template <>
void SetGSRegisterFromStruct<sceGsTex1>(const sceGsTex1& value) {
  SetGSRegister(kUpload_TEX1_1, gxPS2ConvertRegister_StructToInteger(value));
}
template <>
void GetGSRegisterIntoStruct<sceGsTex0>(sceGsTex0& out) {
  // The value comes from the register array in main memory, not from the GS itself.
  gxPS2ConvertRegister_IntegerToStruct(g_ps2GSRegisterArray[kUpload_TEX0_1], out);
}
template <>
void GetGSRegisterIntoStruct<sceGsTex1>(sceGsTex1& out) {
  gxPS2ConvertRegister_IntegerToStruct(g_ps2GSRegisterArray[kUpload_TEX1_1], out);
}
