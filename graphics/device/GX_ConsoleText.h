// The render device's debug text: fixed-cell text printed at character or pixel positions over the frame,
// for the device's information pages, profilers and messages. One of these exists while the device runs.
#pragma once
#include "graphics/device/GX_RenderDeviceExtension.h"

class gxxConsoleText : public gxRenderDeviceExtension {
 public:
  struct FontInfo {
    int width;
    int height;
  };
  // Longest formatted text; longer text is cut.
  static constexpr int kTextBufferSize = 1000;

  ~gxxConsoleText() override = default;
  // 0xAARRGGBB.
  virtual void SetColor(unsigned int colour) = 0;
  virtual void Print(int column, int row, const char* format, ...) __attribute__((format(printf, 4, 5))) = 0;
  virtual void PrintAtPixel(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5))) = 0;
  // Cell width and height in pixels.
  virtual FontInfo GetFontInfo() = 0;
};

// The console text the overlays and messages print on; set while the device runs.
extern gxxConsoleText* g_consoleText;
