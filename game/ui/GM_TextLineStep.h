// The step between wrapped lines of a bitmap font's text: the font's tallest glyph at the text's scale, so that
// lines never overlap, but never closer than the step the layout asks for.
#pragma once

class gxxFont;

// `least` when the font or its texture is missing.
float gmTextLineStep(const gxxFont* font, float sizeScale, float least);
