/*
 * Draws and measures text with the same code: GetLength runs the printing path with drawing
 * switched off, then puts the context back. For wrapped text, PrintTextLineWrapped has
 * MakeTextLine collect the words that fit into the shared line buffer, and PrintTextLine walks
 * that buffer glyph by glyph. Buffers, colour and texture scale are static, shared by all objects
 * of one character type, so one text must be finished before another is begun. UseFontTexture has
 * to run before glyph sizes are worked out.
 */
#include "graphics/device/GX_Text2D.h"

#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Texture.h"

#include <algorithm>

namespace {

constexpr int kTextTextureBlendForText = 2;

template <typename Char>
bool IsBlank(Char c) {
  return c == static_cast<Char>(' ');
}
template <typename Char>
bool IsLineFeed(Char c) {
  return c == static_cast<Char>('\n');
}
template <typename Char>
unsigned short Code(Char c) {
  // The mask undoes sign extension: a signed char of -23 becomes code 233 instead of 65513.
  return static_cast<unsigned short>(static_cast<unsigned int>(c) & 0xFFu);
}

}  // namespace

template <typename Char>
gxTexture* gxxText2D_template<Char>::s_texture = nullptr;
template <typename Char>
mlVector2D gxxText2D_template<Char>::s_textureScale(1.0f, 1.0f);
template <typename Char>
float gxxText2D_template<Char>::s_lineWidth = 0.0f;
template <typename Char>
Char gxxText2D_template<Char>::s_lineBuffer[kBufferSize] = {};
template <typename Char>
Char gxxText2D_template<Char>::s_wordBuffer[kBufferSize] = {};
template <typename Char>
unsigned int gxxText2D_template<Char>::s_colour = 0xFFFFFFFFu;

template <typename Char>
gxxText2D_template<Char>::gxxText2D_template(gxxFont* font)
    : m_spaceWidth(0.0f), m_drawingEnabled(true), m_font(font), m_callback(nullptr) {}

template <typename Char>
gxxText2D_template<Char>::~gxxText2D_template() = default;

template <typename Char>
const Char* gxxText2D_template<Char>::FindFirstPrintableCharacter(const Char* text, const gxxFont* font) {
  if (text == nullptr || font == nullptr) return nullptr;
  for (; *text != 0; ++text) {
    // Leading characters without a glyph are passed over. That includes line feeds if the font has
    // no glyph for them, so leading empty lines then vanish. Text with no glyph at all gives null,
    // and callers draw nothing.
    if (font->GetGlyph(Code(*text)) != nullptr) return text;
  }
  return nullptr;
}

template <typename Char>
void gxxText2D_template<Char>::UseFontTexture() {
  s_texture = m_font->GetTexture();
  if (s_texture != nullptr) {
    // Glyph texture coordinates are fractions, and this scale turns them into pixels. Without a
    // texture the previous scale stays in place.
    s_textureScale.Set(static_cast<float>(s_texture->GetWidth()), static_cast<float>(s_texture->GetHeight()));
  }
  // Measuring passes through here too, so GetLength also changes the texture set for immediate
  // drawing.
  gxImmediate::SetTexture(s_texture);
}

template <typename Char>
void gxxText2D_template<Char>::RenderImmediate(const Char* text, const mlVector2D& position, float size) {
  const Char* s = FindFirstPrintableCharacter(text, m_font);
  if (s == nullptr) return;
  UseFontTexture();
  if (m_style.blendMode >= 0 && m_style.blendMode <= 4) gxImmediate::SetBlendMode(m_style.blendMode);
  // A non-zero size is stored in the style and stays for later calls; zero keeps the size already
  // there.
  if (size != 0.0f) m_style.sizeScale = size;
  m_context.cursorX = position.x;
  m_context.cursorY = position.y;
  if (gxRenderDeviceBase* device = gxImmediate::GetDevice()) {
    device->SetRenderState(gxRenderState_TextureBlend, kTextTextureBlendForText);
  }
  s_colour = gxImmediate_PackColour(m_style.colour);
  if (m_style.type == gxxText2DStyle::TextTypeSingleLine) {
    PrintTextLine(s, 0.0f);
  } else if (m_style.type == gxxText2DStyle::TextTypeWrapped) {
    PrintTextLineWrapped(s, nullptr);
  }
}

template <typename Char>
void gxxText2D_template<Char>::RenderGlyph(mlVector2D& cursor, const gxxFontGlyph& glyph) {
  const float s = m_style.sizeScale;
  // A glyph from 0.25 to 0.375 of a texture 256 wide is 32 pixels, or 16 at size scale 0.5.
  const float w = (glyph.texRight - glyph.texLeft) * s_textureScale.x * s;
  const float h = (glyph.texBottom - glyph.texTop) * s_textureScale.y;
  // Half of what a narrow glyph lacks is added after it: a width of 16 against a minimum of 20
  // adds 2.
  const float pad = w < s * m_style.minAdvance ? 0.5f * (s * m_style.minAdvance - w) : 0.0f;
  cursor.x += glyph.xOffset * s;
  const float y = cursor.y;
  cursor.y += glyph.yOffset * s;
  const float x0 = cursor.x;
  const float y0 = cursor.y;
  const float x1 = x0 + w * m_context.scaleX;
  // Screen y grows upwards here, so the second corner lies below the first. Unlike w, h has not
  // been multiplied by the size scale yet.
  const float y1 = y0 - s * h * m_context.scaleY;
  if (m_drawingEnabled) {
    if (m_callback != nullptr) {
      m_callback(this, cursor, glyph, x0, y0, x1, y1, glyph.texLeft, glyph.texTop, glyph.texRight, glyph.texBottom);
    } else {
      DefaultGlyphRenderCallback(x0, y0, x1, y1, glyph.texLeft, glyph.texTop, glyph.texRight, glyph.texBottom);
    }
  }
  // The cursor advances whether or not anything was drawn, which is what measuring relies on. The
  // y offset applies to this glyph alone, so the old y is put back.
  cursor.x = x1 + pad;
  cursor.y = y;
}

template <typename Char>
void gxxText2D_template<Char>::DefaultGlyphRenderCallback(float x0, float y0, float x1, float y1, float texLeft,
                                                          float texTop, float texRight, float texBottom) {
  // The vertical texture coordinate is flipped: a glyph from 0.5 to 0.75 gets 0.25 at y0 and 0.5
  // at y1.
  gxImmediate::RenderRect({x0, y0, s_colour, texLeft, 1.0f - texBottom}, {x1, y1, s_colour, texRight, 1.0f - texTop});
}

template <typename Char>
void gxxText2D_template<Char>::PrintTextLine(const Char* line, float gapWidth) {
  mlVector2D cursor(m_context.cursorX, m_context.cursorY);
  for (const Char* p = line; *p != 0; ++p) {
    // With a gap width, a whole run of blanks becomes one gap. With zero, blanks are drawn like
    // other characters and advance by their own glyphs.
    if (gapWidth != 0.0f && IsBlank(*p)) {
      while (IsBlank(p[1])) ++p;
      cursor.x += gapWidth;
      continue;
    }
    if (const gxxFontGlyph* glyph = m_font->GetGlyph(Code(*p))) RenderGlyph(cursor, *glyph);
  }
  m_context.cursorX = cursor.x;
  m_context.cursorY = cursor.y;
}

template <typename Char>
float gxxText2D_template<Char>::GetLength(const Char* text, mlVector2D* size) {
  const Char* s = FindFirstPrintableCharacter(text, m_font);
  if (s == nullptr) {
    if (size != nullptr) size->Set(0.0f, 0.0f);
    return 0.0f;
  }
  UseFontTexture();
  const gxxText2DContext saved = m_context;
  const bool drawing = m_drawingEnabled;
  m_drawingEnabled = false;
  // Starting at the left edge makes the result independent of where the cursor was.
  m_context.cursorX = m_context.left;
  float width = 0.0f;
  if (m_style.type == gxxText2DStyle::TextTypeWrapped) {
    width = PrintTextLineWrapped(s, size);
  } else {
    PrintTextLine(s, 0.0f);
    width = m_context.cursorX - m_context.left;
    if (size != nullptr) size->Set(width, m_style.height);
  }
  m_context = saved;
  m_drawingEnabled = drawing;
  return width;
}

template <typename Char>
float gxxText2D_template<Char>::PrintTextLineWrapped(const Char* text, mlVector2D* size) {
  // Measured only while still zero, and as single-line text: with the wrapped type GetLength would
  // come back here, find the width still zero and never end.
  if (m_spaceWidth == 0.0f) {
    const int type = m_style.type;
    m_style.type = gxxText2DStyle::TextTypeSingleLine;
    const Char blank[] = {static_cast<Char>(' '), 0};
    m_spaceWidth = GetLength(blank, nullptr);
    m_style.type = type;
  }
  float largest = 0.0f;
  int lines = 0;
  const Char* rest = text;
  while (*rest != 0) {
    float gap = 0.0f;
    rest = MakeTextLine(rest, gap);
    PrintTextLine(s_lineBuffer, gap);
    largest = std::max(largest, m_context.cursorX - m_context.left);
    ++lines;
    // The cursor drops only if text remains, so it stays at the end of the last line, and a line
    // feed that ends the text adds no extra line.
    if (*rest != 0) {
      m_context.cursorX = m_context.left;
      m_context.cursorY -= m_style.height;
    }
  }
  if (size != nullptr) size->Set(largest, static_cast<float>(lines) * m_style.height);
  return largest;
}

template <typename Char>
void gxxText2D_template<Char>::AppendToLine(const Char* text, int count) {
  int length = 0;
  while (s_lineBuffer[length] != 0) ++length;
  // One place is kept for the terminator, and characters beyond the room left are dropped.
  const int room = kBufferSize - 1 - length;
  const int copied = std::min(count, room);
  for (int i = 0; i < copied; ++i) s_lineBuffer[length + i] = text[i];
  s_lineBuffer[length + copied] = 0;
}

template <typename Char>
const Char* gxxText2D_template<Char>::MakeTextLine(const Char* text, float& gapWidth) {
  s_lineWidth = 0.0f;
  s_lineBuffer[0] = 0;
  const float right = m_context.right;
  const float x = m_context.cursorX;
  const Char* p = text;
  while (*p != 0) {
    // The line feed is consumed but not stored. Two in a row therefore give an empty line that
    // still takes up height.
    if (IsLineFeed(*p)) {
      ++p;
      break;
    }
    if (IsBlank(*p)) {
      int n = 0;
      while (IsBlank(p[n])) ++n;
      if (x + s_lineWidth + static_cast<float>(n) * m_spaceWidth > right) {
        // Keeps the blanks that fit plus one. With the line at 90, a right edge of 100, blanks 4
        // wide and five of them, two fit, three are taken and the other two start the next line.
        int k = n;
        while (k > 0 && x + s_lineWidth + static_cast<float>(k) * m_spaceWidth > right) --k;
        s_lineWidth += static_cast<float>(k + 1) * m_spaceWidth;
        AppendToLine(p, k + 1);
        p += k + 1;
        break;
      }
      AppendToLine(p, n);
      s_lineWidth += static_cast<float>(n) * m_spaceWidth;
      p += n;
      continue;
    }
    int length = 0;
    while (p[length] != 0 && !IsBlank(p[length]) && !IsLineFeed(p[length])) ++length;
    // A word longer than the buffer is cut to what fits, yet p still moves past the whole word.
    const int kept = std::min(length, kBufferSize - 1);
    std::copy(p, p + kept, s_wordBuffer);
    s_wordBuffer[kept] = 0;
    const int type = m_style.type;
    // The wrapped type would make GetLength call back into this function and overwrite the line
    // being built.
    m_style.type = gxxText2DStyle::TextTypeSingleLine;
    const float wordWidth = GetLength(s_wordBuffer, nullptr);
    m_style.type = type;
    // Leaving p at the word makes the next line begin with it. A word too wide for an empty line
    // is placed anyway, so each call uses up some text and the caller's loop ends.
    if (x + s_lineWidth + wordWidth > right && s_lineBuffer[0] != 0) break;
    AppendToLine(s_wordBuffer, kept);
    s_lineWidth += wordWidth;
    p += length;
  }
  RemoveExtraSpaces(gapWidth);
  return p;
}

template <typename Char>
void gxxText2D_template<Char>::RemoveExtraSpaces(float& gapWidth) {
  const int alignment = m_style.alignment;
  // Left-aligned lines keep their outer blanks. For the others these would count towards the width
  // and shift the line.
  if (alignment != gxxText2DStyle::TextAlignLeft) {
    int length = 0;
    while (s_lineBuffer[length] != 0) ++length;
    int start = 0;
    while (start < length && IsBlank(s_lineBuffer[start])) {
      ++start;
      s_lineWidth -= m_spaceWidth;
    }
    while (length > start && IsBlank(s_lineBuffer[length - 1])) {
      --length;
      s_lineWidth -= m_spaceWidth;
    }
    std::copy(s_lineBuffer + start, s_lineBuffer + length, s_lineBuffer);
    s_lineBuffer[length - start] = 0;
  }
  const float width = m_context.width;
  switch (alignment) {
    case gxxText2DStyle::TextAlignJustified: {
      int words = 0;
      bool inWord = false;
      for (const Char* p = s_lineBuffer; *p != 0; ++p) {
        const bool separator = IsBlank(*p) || IsLineFeed(*p);
        if (!separator && !inWord) ++words;
        inWord = !separator;
      }
      if (words >= 2) {
        // Takes out one blank per gap to leave the width of the words. Three words of 260 in a
        // width of 300, with the cursor at 0, get gaps of 20 if the line passes the fill test; a
        // shorter line keeps its normal blanks.
        s_lineWidth -= static_cast<float>(words - 1) * m_spaceWidth;
        gapWidth = s_lineWidth > kJustifyFill * width
                       ? (width - s_lineWidth - m_context.cursorX) / static_cast<float>(words - 1)
                       : 0.0f;
      }
      break;
    }
    case gxxText2DStyle::TextAlignRight:
      // PrintTextLine starts at this cursor, so moving it aligns the line. With left 10, width 300
      // and a line of 260 it becomes 50, or 30 when centred. A line wider than the width starts at
      // the left edge.
      m_context.cursorX = m_context.left + std::max(0.0f, width - s_lineWidth);
      break;
    case gxxText2DStyle::TextAlignCentre:
      m_context.cursorX = m_context.left + std::max(0.0f, width - s_lineWidth) / 2.0f;
      break;
    default:
      break;
  }
}

template <typename Char>
void gxxText2D_template<Char>::UnitToPixel(mlVector2D& out, const mlVector2D& in) const {
  // Uses the texture scale left by the last UseFontTexture call of this character type, so this
  // font's texture must have been the last one set.
  out.Set(in.x * s_textureScale.x * m_style.sizeScale, in.y * s_textureScale.y * m_style.sizeScale);
}

// The member definitions are in this source file, so another character type needs its own
// instantiation here to link.
template class gxxText2D_template<char>;
