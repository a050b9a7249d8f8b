/*
 * Holds one font's glyph table, symbol map and texture pointer, and moves them to or from a
 * FontSet stream through a pkSerialiser. Serialise picks Read or Write by the stream's direction,
 * and both go through the blocks in the same order: version line, Textures, GlyphSet, then
 * SymbolSet. A glyph entry being read passes through LoadGlyph, which checks its numbers, to
 * AddGlyph, which stores it and grows the largest sizes. Reading and writing share
 * SerialiseGlyphValues, so the two field orders cannot drift apart.
 */
#include "graphics/device/GX_Font.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_FontSetFormat.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"

#include <cmath>

namespace {

// Floats of the file at the format's precision; the previous precision comes back afterwards.
class FontPrecision {
 public:
  // The old precision is fetched before it is replaced, since the destructor has to put it back.
  explicit FontPrecision(pkSerialiser& s) : m_s(s) {
    m_s.GetPrecision(m_digits, m_decimals);
    m_s.SetPrecision(gxFontSetFormat::kFloatDigits, gxFontSetFormat::kFloatDecimals);
  }
  // Runs on the early returns in Read too, so a failed load does not leave the font's precision on
  // the serialiser.
  ~FontPrecision() { m_s.SetPrecision(m_digits, m_decimals); }

 private:
  pkSerialiser& m_s;
  int m_digits = 0;
  int m_decimals = 0;
};

// The glyph fields that are floats, in file order, with the names a bad-data report gives them.
constexpr int kGlyphFloats = 6;
// Index i must mean the same field here, in kGlyphFloatFields and in the offsets array, or a
// report would name the wrong field.
const char* const kGlyphFloatChecks[kGlyphFloats] = {
    "glyph texLeft a finite number",   "glyph texTop a finite number",  "glyph texRight a finite number",
    "glyph texBottom a finite number", "glyph xOffset a finite number", "glyph yOffset a finite number"};

// Member pointers let one loop handle all six fields. Their order is the file layout, so swapping
// two entries changes how existing files are read.
float gxxFontGlyph::*const kGlyphFloatFields[kGlyphFloats] = {&gxxFontGlyph::texLeft,  &gxxFontGlyph::texTop,
                                                              &gxxFontGlyph::texRight, &gxxFontGlyph::texBottom,
                                                              &gxxFontGlyph::xOffset,  &gxxFontGlyph::yOffset};

// The six floats and the extra value of a glyph entry, read or written; `offsets`, when given, receives
// where each float starts.
void SerialiseGlyphValues(pkSerialiser& s, gxxFontGlyph& glyph, int* offsets = nullptr) {
  for (int i = 0; i < kGlyphFloats; ++i) {
    // Taken before the value is read, because Serialise moves the position on.
    if (offsets != nullptr) offsets[i] = s.Tell();
    s.Serialise(glyph.*kGlyphFloatFields[i]);
  }
  s.Serialise(glyph.extra);
}

}  // namespace

// All 256 slots exist from the start and are marked invalid, so AddGlyph only fills slots and the
// table does not grow.
gxxFont::gxxFont()
    : m_texture(nullptr),
      m_glyphs(gxFontSetFormat::kGlyphCount),
      m_maxHeight(0.0f),
      m_maxWidth(0.0f),
      m_loadTextures(true) {}

gxxFont::~gxxFont() {
  m_texture = nullptr;
}

const gxxFontGlyph* gxxFont::GetGlyph(unsigned short code) const {
  // The range test comes first because codes are 16-bit: 300 would index past the 256 slots.
  if (code >= m_glyphs.size() || !m_glyphs[code].valid) return nullptr;
  return &m_glyphs[code];
}

void gxxFont::AddGlyph(const gxxFontGlyph* glyph, unsigned short code) {
  if (glyph == nullptr) return;
  if (code >= m_glyphs.size()) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxxFont::AddGlyph: character code %u has no slot\n", code));
    return;
  }
  // The absolute value lets a mirrored rectangle count: texLeft 0.5 and texRight 0.25 give a width
  // of 0.25. The maxima only grow, so replacing a wide glyph with a narrow one keeps the old
  // maximum.
  m_maxWidth = std::max(m_maxWidth, std::fabs(glyph->texRight - glyph->texLeft));
  m_maxHeight = std::max(m_maxHeight, std::fabs(glyph->texBottom - glyph->texTop));
  m_glyphs[code] = *glyph;
  m_glyphs[code].valid = true;
}

void gxxFont::LoadGlyph(unsigned short code, pkSerialiser& s) {
  gxxFontGlyph glyph;
  int offsets[kGlyphFloats] = {};
  SerialiseGlyphValues(s, glyph, offsets);
  // After a failed read the values may be incomplete, so the slot is left as it was.
  if (!s.Good()) return;
  for (int i = 0; i < kGlyphFloats; ++i) {
    if (!std::isfinite(glyph.*kGlyphFloatFields[i]))
      qorFatalBadData(s.FileName().c_str(), offsets[i], kGlyphFloatChecks[i]);
  }
  // Finite corners can still lie further apart than a float holds; the largest glyph size must stay a number.
  if (!std::isfinite(glyph.texRight - glyph.texLeft))
    qorFatalBadData(s.FileName().c_str(), offsets[2], "glyph width (texRight - texLeft) a finite number");
  // For example, texBottom 3e38 and texTop -3e38 are both finite, but their difference of 6e38
  // overflows a float to infinity.
  if (!std::isfinite(glyph.texBottom - glyph.texTop))
    qorFatalBadData(s.FileName().c_str(), offsets[3], "glyph height (texBottom - texTop) a finite number");
  AddGlyph(&glyph, code);
}

void gxxFont::Serialise(pkSerialiser& s) {
  FontPrecision precision(s);
  if (s.Input()) {
    Read(s);
  } else {
    Write(s);
  }
}

// Nothing is cleared first: entries overlay what the font already holds, and a stream failure
// keeps what was read up to then.
void gxxFont::Read(pkSerialiser& s) {
  s.BeginBlock(gxFontSetFormat::kBlock, nullptr);
  float version = 0.0f;
  s.TextLabel(gxFontSetFormat::kVersionLabel);
  s.Serialise(version);
  s.TextNewLine();
  if (!s.Good()) return;

  s.BeginBlock(gxFontSetFormat::kTextures, nullptr);
  while (s.Good() && !s.BlockEnded()) {
    unsigned short unused = 0;
    qorString name;
    s.Serialise(unused);
    s.StringData(name);
    s.TextNewLine();
    if (!s.Good()) return;
    // The name is kept even when no texture is fetched, so Write can still name it. With several
    // entries the last name stands.
    m_name.assign(name.c_str(), name.size());
    gxTextureArchive* archive = gxTextureArchive::GetInstance();
    if (m_loadTextures && archive != nullptr) m_texture = archive->GetTexture(name.c_str());
  }
  s.EndBlock(gxFontSetFormat::kTextures);

  s.BeginBlock(gxFontSetFormat::kGlyphSet, nullptr);
  while (s.Good() && !s.BlockEnded()) {
    // Remembered before the code is read, so that a bad-data report points at the code itself.
    const int offset = s.Tell();
    unsigned short code = 0;
    s.Serialise(code);
    if (!s.Good()) return;
    if (code >= gxFontSetFormat::kGlyphCount) {
      qorFatalBadData(s.FileName().c_str(), offset, "glyph character code below 256");
    }
    LoadGlyph(code, s);
    s.TextNewLine();
  }
  s.EndBlock(gxFontSetFormat::kGlyphSet);

  // Any version other than exactly 1.0 is expected to have a SymbolSet block next.
  if (version != gxFontSetFormat::kVersionWithoutSymbols && s.Good()) {
    s.BeginBlock(gxFontSetFormat::kSymbolSet, nullptr);
    while (s.Good() && !s.BlockEnded()) {
      qorString name;
      unsigned short code = 0;
      s.StringData(name);
      s.Serialise(code);
      s.TextNewLine();
      if (!s.Good()) return;
      // A repeated symbol name replaces the earlier code.
      m_symbols[std::string(name.c_str(), name.size())] = code;
    }
    s.EndBlock(gxFontSetFormat::kSymbolSet);
  }
  if (s.Good()) s.EndBlock(gxFontSetFormat::kBlock);
}

void gxxFont::Write(pkSerialiser& s) {
  s.BeginBlock(gxFontSetFormat::kBlock, nullptr);
  // This version promises a SymbolSet block, so the block is written below even when there are no
  // symbols.
  float version = gxFontSetFormat::kVersionWritten;
  s.TextLabel(gxFontSetFormat::kVersionLabel);
  s.Serialise(version);
  s.TextNewLine();

  s.BeginBlock(gxFontSetFormat::kTextures, nullptr);
  // With neither a texture nor a name the block is written empty, which Read accepts as no
  // entries.
  if (m_texture != nullptr || !m_name.empty()) {
    unsigned short zero = 0;
    const std::string source = m_texture != nullptr ? std::string(m_texture->GetName().c_str()) : m_name;
    qorString name(GetFilenameWithoutExtension(source).c_str());
    s.Serialise(zero);
    s.StringData(name);
    s.TextNewLine();
  }
  s.EndBlock(gxFontSetFormat::kTextures);

  s.BeginBlock(gxFontSetFormat::kGlyphSet, nullptr);
  for (unsigned short code = 0; code < m_glyphs.size(); ++code) {
    // Serialise takes its argument by reference for reading as well as writing, so a copy is
    // passed rather than the stored glyph.
    gxxFontGlyph glyph = m_glyphs[code];
    if (!glyph.valid) continue;
    s.Serialise(code);
    SerialiseGlyphValues(s, glyph);
    s.TextNewLine();
  }
  s.EndBlock(gxFontSetFormat::kGlyphSet);

  s.BeginBlock(gxFontSetFormat::kSymbolSet, nullptr);
  for (const auto& [symbol, value] : m_symbols) {
    qorString name(symbol.c_str());
    unsigned short code = value;
    s.StringData(name);
    s.Serialise(code);
    s.TextNewLine();
  }
  s.EndBlock(gxFontSetFormat::kSymbolSet);
  s.EndBlock(gxFontSetFormat::kBlock);
}

// The cut is at the first dot, so "arial.12.tga" gives "arial". Without a dot, find returns npos
// and substr keeps the whole name.
std::string GetFilenameWithoutExtension(const std::string& name) {
  return name.substr(0, name.find('.'));
}
