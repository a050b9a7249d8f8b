// Any bytes as one "FontSet" font file, text (.vtx) or binary (.vbn) as the first byte's low bit chooses: a
// font read from them holds only glyphs of codes 0-255 whose values are finite numbers.
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "graphics/device/GX_Font.h"

#include <cmath>
#include <cstdlib>

namespace {

fzSerialiserInPlace g_fzFontSetInput;
gxxFont* g_fzFontSetFont = nullptr;

void fzFontSet_Run(const std::uint8_t* data, std::size_t size) {
  pkSerialiser& s = g_fzFontSetInput.Open(data, size);
  g_fzFontSetFont = new gxxFont();
  g_fzFontSetFont->SetLoadTextures(false);
  g_fzFontSetFont->Serialise(s);
  for (unsigned code = 0; code < 256; ++code) {
    const gxxFontGlyph* glyph = g_fzFontSetFont->GetGlyph(static_cast<unsigned short>(code));
    if (glyph == nullptr) continue;
    const float values[] = {glyph->texLeft,   glyph->texTop,  glyph->texRight,
                            glyph->texBottom, glyph->xOffset, glyph->yOffset};
    for (float v : values) {
      if (!std::isfinite(v)) std::abort();
    }
  }
  if (!std::isfinite(g_fzFontSetFont->GetMaxWidth()) || !std::isfinite(g_fzFontSetFont->GetMaxHeight())) std::abort();
}

void fzFontSet_Guarded(const std::uint8_t* data, std::size_t size) {
  g_fzFontSetInput.Clear();
  g_fzFontSetFont = nullptr;
  fzFontSet_Run(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool completed = fzRunSurvivingFatalErrors(fzFontSet_Guarded, data, size);
  (void)completed;
  delete g_fzFontSetFont;
  g_fzFontSetFont = nullptr;
  g_fzFontSetInput.Close();
  return 0;
}
