// The ".qtf" reader: walks the file's chunks in either byte order, reads the header chunk and hands the
// texture chunk to ReadTexture, which a platform's reader overrides. A damaged file reads as false with one
// debug line naming the file, the offset and the fault.
#pragma once
#include "graphics/device/GX_IFFParser.h"
#include "graphics/device/GX_ImageFileFormat.h"

#include <cstdint>
#include <memory>

class pkStream;

class gxxQuillmarkTextureFormat : public gxxImageFileFormat {
 public:
  explicit gxxQuillmarkTextureFormat(pkStream* stream);
  ~gxxQuillmarkTextureFormat() override;

  bool IsValid() const override { return m_valid; }
  int GetWidth() const override { return static_cast<int>(m_width); }
  int GetHeight() const override { return static_cast<int>(m_height); }
  const std::uint32_t* GetImageData() const override { return m_imageData.get(); }
  const std::uint8_t* GetImageDataIndexed() const override;
  std::uint32_t GetPixel(int x, int y) const override;
  int GetPixelIndexed(int x, int y) const override;
  int GetPaletteEntryCount() const override { return m_paletteEntryCount; }
  const std::uint32_t* GetPaletteEntryArray() const override { return m_palette; }
  bool IsOpaque() const override { return m_opaque; }
  bool IsAlphaThreshold() const override { return m_alphaThreshold; }

  virtual int GetDepth() const { return m_depth; }
  virtual int GetMipMapCount() const { return static_cast<int>(m_mipMapCount); }
  virtual bool IsIndexed() const { return m_paletteEntryCount > 0; }
  virtual bool IsNativeFormat() const { return m_native; }
  // True when the texture chunk was read, or the file ended without one.
  virtual bool Read();
  virtual bool ReadTexture() { return false; }

  // The format code of the header's pixel-format tag.
  std::uint32_t GetFormatCode() const;
  std::uint32_t GetPaletteCount() const { return m_paletteCount; }

 protected:
  // The debug line for a damaged file; returns false.
  bool Fault(const char* what);

  std::unique_ptr<IFFParser> m_parser;
  std::uint32_t m_pixelFormat = 0;
  std::uint32_t m_width = 0;
  std::uint32_t m_height = 0;
  std::uint32_t m_mipMapCount = 0;
  std::uint32_t m_paletteCount = 0;
  std::uint32_t m_reserved[2] = {};
  int m_depth = 0;
  std::unique_ptr<std::uint32_t[]> m_imageData;
  int m_paletteEntryCount = 0;
  std::uint32_t m_palette[256] = {};
  bool m_valid = false;
  bool m_opaque = true;
  bool m_alphaThreshold = false;
  bool m_native = false;
  // Set once a header chunk was read; the size of the texture chunk being read.
  bool m_headerSeen = false;
  std::uint32_t m_textureChunkSize = 0;
};
