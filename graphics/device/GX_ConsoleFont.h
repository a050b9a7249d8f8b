// A fixed-cell font for the console text: glyph cells of one size laid out in rows of a texture.
#pragma once

class gxTexture;

class gxxConsoleFont {
 public:
  gxxConsoleFont() = default;
  // Deletes the texture.
  virtual ~gxxConsoleFont();
  gxxConsoleFont(const gxxConsoleFont&) = delete;
  gxxConsoleFont& operator=(const gxxConsoleFont&) = delete;

  virtual int GetGlyphWidth() const = 0;
  virtual int GetGlyphHeight() const = 0;
  // Texture width / glyph width (0 without a texture).
  virtual int GetGlyphsPerTextureRow() const;
  virtual gxTexture* GetTexture();
  virtual void ReleaseTexture();

 protected:
  gxTexture* m_texture = nullptr;
};
