// The "FontSet" font file (binary ".vbn" or text ".vtx", through the serialiser): block names, the version
// line and the fields of each entry. Shared by the font reader, the font tool, the tests and the fuzz seeds.
#pragma once

namespace gxFontSetFormat {

constexpr const char* kBlock = "FontSet";
constexpr const char* kVersionLabel = "Version = ";
// Files without a "SymbolSet" block carry version 1.0; the writer writes 2.0.
constexpr float kVersionWithoutSymbols = 1.0f;
constexpr float kVersionWritten = 2.0f;
// Floats are written with this precision (digits, decimals).
constexpr int kFloatDigits = 10;
constexpr int kFloatDecimals = 6;

// Entries: u16 (written 0), texture name without extension.
constexpr const char* kTextures = "Textures";
// Entries: u16 character code, texLeft, texTop, texRight, texBottom, xOffset, yOffset (floats), u16 extra.
constexpr const char* kGlyphSet = "GlyphSet";
// Entries: symbol name, u16 code.
constexpr const char* kSymbolSet = "SymbolSet";

// Character codes are 8-bit: a glyph table has this many slots.
constexpr int kGlyphCount = 256;

constexpr const char* kBinaryExtension = ".vbn";
constexpr const char* kTextExtension = ".vtx";

}  // namespace gxFontSetFormat
