// The console's ".qtf" reader: turns the texture chunk into the GS image levels of a console texture,
// palettes first, each in DMA memory ready to upload.
#pragma once
#include "graphics/device/GX_QuillmarkTextureFormat.h"

struct gxFormat;
struct gxPS2ConverterData;

class gxxQuillmarkTextureFormatPS2 : public gxxQuillmarkTextureFormat {
 public:
  gxxQuillmarkTextureFormatPS2(pkStream* stream, gxPS2ConverterData* data)
      : gxxQuillmarkTextureFormat(stream), m_data(data) {}

  // A format code outside the table is fatal; a damaged chunk reads as false with no level kept.
  bool ReadTexture() override;

 private:
  bool InitTexture(const gxFormat* format);
  bool Discard(const char* what);

  gxPS2ConverterData* m_data;
};
