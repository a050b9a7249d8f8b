// A bitmap font: a texture holding the glyph images, a table of 256 glyph rectangles with their offsets and
// a table of named symbols, read from (or written to) a "FontSet" file. Shared through gxxFontManager.
#pragma once
#include "graphics/device/GX_SharedObject.h"

#include <map>
#include <string>
#include <vector>

class gxTexture;
class pkSerialiser;

struct gxxFontGlyph {
  bool valid = false;
  float texLeft = 0.0f;
  float texTop = 0.0f;
  float texRight = 0.0f;
  float texBottom = 0.0f;
  // Pixels, applied before drawing (x) and while drawing (y).
  float xOffset = 0.0f;
  float yOffset = 0.0f;
  // Carried with the glyph; layout does not use it.
  unsigned short extra = 0;
};

class gxxFont : public gxSharedObject {
 public:
  using SymbolMap = std::map<std::string, unsigned short>;

  gxxFont();
  // Forgets the texture: it belongs to the texture archive.
  ~gxxFont() override;

  // Reads the "FontSet" block at the serialiser's position, or writes it when the serialiser writes. A glyph
  // code of 256 or more in a file is fatal, and so is a glyph value, width or height that is not a finite
  // number: the report names the file, the offset and the field.
  void Serialise(pkSerialiser& s);

  // Null when the code has no valid glyph.
  const gxxFontGlyph* GetGlyph(unsigned short code) const;
  // Copies the glyph into slot `code` (codes of 256 and more are refused) and widens the largest glyph size.
  void AddGlyph(const gxxFontGlyph* glyph, unsigned short code);
  // Reads the six floats and the extra value of one glyph entry and adds the glyph (fatal when a value, the
  // width or the height is not a finite number).
  void LoadGlyph(unsigned short code, pkSerialiser& s);

  // Texture units.
  float GetMaxHeight() const { return m_maxHeight; }
  float GetMaxWidth() const { return m_maxWidth; }
  const std::string& GetName() const { return m_name; }
  gxTexture* GetTexture() const { return m_texture; }
  void SetTexture(gxTexture* texture) { m_texture = texture; }
  // When clear, reading keeps the texture's name but asks the texture archive for nothing.
  void SetLoadTextures(bool load) { m_loadTextures = load; }
  const SymbolMap& GetSymbols() const { return m_symbols; }
  void AddSymbol(const std::string& name, unsigned short code) { m_symbols[name] = code; }

 private:
  void Read(pkSerialiser& s);
  void Write(pkSerialiser& s);

  std::string m_name;
  gxTexture* m_texture;
  std::vector<gxxFontGlyph> m_glyphs;
  SymbolMap m_symbols;
  float m_maxHeight;
  float m_maxWidth;
  bool m_loadTextures;
};

// The part of a file name before its first '.', or the whole name when it has none.
std::string GetFilenameWithoutExtension(const std::string& name);
