// 2-D text: lays out strings with a bitmap font, single-line or wrapped in a box with an alignment, and
// draws each glyph as one textured rectangle through the immediate 2-D path. Measures exactly as it draws.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_Text2DContext.h"
#include "graphics/device/GX_Text2DStyle.h"

class gxTexture;
class gxxFont;
struct gxxFontGlyph;

template <typename Char>
class gxxText2D_template {
 public:
  // Called in place of the built-in drawing of a glyph, with its rectangle and texture coordinates.
  using GlyphCallback = void (*)(gxxText2D_template* text, mlVector2D& cursor, const gxxFontGlyph& glyph, float x0,
                                 float y0, float x1, float y1, float texLeft, float texTop, float texRight,
                                 float texBottom);
  // Words and lines longer than this are cut.
  static constexpr int kBufferSize = 300;
  // A justified line is stretched only when it fills more than this part of the box.
  static constexpr float kJustifyFill = 0.6667f;

  explicit gxxText2D_template(gxxFont* font);
  virtual ~gxxText2D_template();

  void SetFont(gxxFont* font) { m_font = font; }
  gxxFont* GetFont() const { return m_font; }
  void SetStyle(const gxxText2DStyle& style) { m_style = style; }
  gxxText2DStyle& GetStyle() { return m_style; }
  void SetContext(const gxxText2DContext& context) { m_context = context; }
  gxxText2DContext& GetContext() { return m_context; }
  void SetGlyphCallback(GlyphCallback callback) { m_callback = callback; }
  float GetSpaceWidth() const { return m_spaceWidth; }

  // Draws from `position`; a size other than 0 becomes the style's size scale.
  void RenderImmediate(const Char* text, const mlVector2D& position, float size);
  // The width the text would take (0 when nothing in it has a glyph); `size` receives width and height.
  float GetLength(const Char* text, mlVector2D* size);

  void RenderGlyph(mlVector2D& cursor, const gxxFontGlyph& glyph);
  void PrintTextLine(const Char* line, float gapWidth);
  // Builds the next line of wrapped text in the line buffer; returns the rest of the text.
  const Char* MakeTextLine(const Char* text, float& gapWidth);
  void RemoveExtraSpaces(float& gapWidth);
  float PrintTextLineWrapped(const Char* text, mlVector2D* size);
  // Texture units to pixels at the texture in use and the style's scale.
  void UnitToPixel(mlVector2D& out, const mlVector2D& in) const;

  // Draws one glyph rectangle as the built-in path does.
  static void DefaultGlyphRenderCallback(float x0, float y0, float x1, float y1, float texLeft, float texTop,
                                         float texRight, float texBottom);
  // The first character that has a glyph in the font, or null.
  static const Char* FindFirstPrintableCharacter(const Char* text, const gxxFont* font);

  // Shared by every text object: the line being built and its width.
  static const Char* GetLineBuffer() { return s_lineBuffer; }
  static float GetLineWidth() { return s_lineWidth; }

 private:
  void UseFontTexture();
  void AppendToLine(const Char* text, int count);

  float m_spaceWidth;
  bool m_drawingEnabled;
  gxxFont* m_font;
  GlyphCallback m_callback;
  gxxText2DStyle m_style;
  gxxText2DContext m_context;

  static gxTexture* s_texture;
  static mlVector2D s_textureScale;
  static float s_lineWidth;
  static Char s_lineBuffer[kBufferSize];
  static Char s_wordBuffer[kBufferSize];
  static unsigned int s_colour;
};

using gxxText2D = gxxText2D_template<char>;
extern template class gxxText2D_template<char>;
