// The interface of an image file reader: validity, size, image data (direct or indexed), palette and alpha.
#pragma once
#include <cstdint>

class gxxImageFileFormat {
 public:
  virtual ~gxxImageFileFormat() = default;
  virtual bool IsValid() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual const std::uint32_t* GetImageData() const = 0;
  virtual const std::uint8_t* GetImageDataIndexed() const { return nullptr; }
  // The palette entry of the index for indexed images, else the 32-bit word at (x, y).
  virtual std::uint32_t GetPixel(int x, int y) const;
  virtual int GetPixelIndexed(int x, int y) const;
  virtual int GetPaletteEntryCount() const { return 0; }
  virtual const std::uint32_t* GetPaletteEntryArray() const { return nullptr; }
  virtual bool IsOpaque() const { return true; }
  virtual bool IsAlphaThreshold() const { return false; }
};
