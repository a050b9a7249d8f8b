// The console's built-in font: 9 x 14 cells in "CONSOLE.qtf", read from the archive held in the program the
// first time the texture is asked for.
#pragma once
#include "graphics/device/GX_ConsoleFont.h"

class gxxConsoleFont_SGI : public gxxConsoleFont {
 public:
  static constexpr int kGlyphWidth = 9;
  static constexpr int kGlyphHeight = 14;

  ~gxxConsoleFont_SGI() override;
  int GetGlyphWidth() const override { return kGlyphWidth; }
  int GetGlyphHeight() const override { return kGlyphHeight; }
  // Made on first use: the texture "ConsoleFont" loaded from "CONSOLE.qtf" in the built-in archive.
  gxTexture* GetTexture() override;
};
