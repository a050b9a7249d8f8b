// The console text drawn through the render device: the built-in 9 x 14 font, one textured rectangle per
// character, scaled from a virtual 640 x 448 screen to the frame buffer.
#pragma once
#include "graphics/device/GX_ConsoleText.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <cstdarg>
#include <vector>

class gxRenderDeviceBase;
class gxxConsoleFont;

class gxxConsoleText_Generic : public gxxConsoleText {
 public:
  enum ConsoleProperty { ConsolePropertyWidth = 0, ConsolePropertyHeight = 1 };
  // Rectangles from two corners.
  static constexpr int kScreenSpriteList = 7;

  // Null: the current device.
  explicit gxxConsoleText_Generic(gxRenderDeviceBase* device);
  ~gxxConsoleText_Generic() override;

  void SetColor(unsigned int colour) override;
  void Print(int column, int row, const char* format, ...) override __attribute__((format(printf, 4, 5)));
  void PrintAtPixel(int x, int y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
  void PrintAtPixelVarArg(int x, int y, const char* format, va_list args) __attribute__((format(printf, 4, 0)));
  FontInfo GetFontInfo() override;
  void SetConsoleProperty(ConsoleProperty property, float value);
  float GetConsoleProperty(ConsoleProperty property) const;
  // The font texture exists and is loaded, and the glyph sizes are not 0.
  bool IsUsable() const { return m_usable; }

 private:
  // Frame buffer size over the virtual size: the render scheme's front buffer, else the display mode.
  void GetScale(float& sx, float& sy) const;

  gxRenderDeviceBase* m_device;
  unsigned int m_colour;
  gxxConsoleFont* m_font;
  bool m_usable;
  float m_virtualWidth;
  float m_virtualHeight;
  int m_glyphsPerRow;
  float m_glyphWidth;   // texture units
  float m_glyphHeight;  // texture units
  std::vector<gxPrimitiveVertex> m_vertices;
};
