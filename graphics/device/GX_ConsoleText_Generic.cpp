/*
 * Formats debug text and draws it as textured rectangles through the render device. The
 * constructor loads the font texture and derives the cell size in texture units; if that fails,
 * m_usable stays false and printing does nothing. Print turns cells into pixels and, like
 * PrintAtPixel, ends in PrintAtPixelVarArg, which fills the shared vertex list and submits it in
 * one call. The scale is worked out anew on each print, so a changed frame buffer or virtual size
 * takes effect at once.
 */
#include "graphics/device/GX_ConsoleText_Generic.h"

#include "graphics/device/GX_ConsoleFont_SGI.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_Texture.h"

#include <cstdio>

namespace {

constexpr float kConsoleVirtualWidth = 640.0f;
constexpr float kConsoleVirtualHeight = 448.0f;
// Print's cell positions start this far in from the top-left corner.
constexpr int kConsolePrintMargin = 20;
constexpr char kConsoleFirstCell = ' ';
// Codes 32 (space) to 126 (tilde).
constexpr int kConsoleCellCount = 95;

}  // namespace

gxxConsoleText* g_consoleText = nullptr;

gxxConsoleText_Generic::gxxConsoleText_Generic(gxRenderDeviceBase* device)
    : m_device(device != nullptr ? device : gxRenderDeviceBase::GetInstance()),
      m_colour(0xFFFFFFFFu),
      m_font(new gxxConsoleFont_SGI()),
      m_usable(false),
      m_virtualWidth(kConsoleVirtualWidth),
      m_virtualHeight(kConsoleVirtualHeight),
      m_glyphsPerRow(0),
      m_glyphWidth(0.0f),
      m_glyphHeight(0.0f) {
  gxTexture* texture = m_font->GetTexture();
  m_usable = texture != nullptr && texture->IsLoaded() && m_font->GetGlyphWidth() != 0 &&
             m_font->GetGlyphHeight() != 0 && texture->GetWidth() > 0 && texture->GetHeight() > 0;
  if (m_usable) {
    m_glyphsPerRow = m_font->GetGlyphsPerTextureRow();
    // Cell size as a fraction of the texture, so that glyph positions come out directly as texture
    // coordinates.
    m_glyphWidth = static_cast<float>(m_font->GetGlyphWidth()) / static_cast<float>(texture->GetWidth());
    m_glyphHeight = static_cast<float>(m_font->GetGlyphHeight()) / static_cast<float>(texture->GetHeight());
  }
  // Two vertices per character: the buffer holds at most 999 characters, so the list never has to
  // grow while printing.
  m_vertices.reserve(2 * kTextBufferSize);
}

gxxConsoleText_Generic::~gxxConsoleText_Generic() {
  // Unbinds the font texture if the device still has it in slot 0, since deleting the font deletes
  // the texture.
  if (m_device != nullptr && m_font->GetTexture() != nullptr && m_device->GetTexture(0) == m_font->GetTexture()) {
    m_device->SetTexture(0, nullptr);
  }
  delete m_font;
}

void gxxConsoleText_Generic::SetColor(unsigned int colour) {
  m_colour = colour;
}

void gxxConsoleText_Generic::SetConsoleProperty(ConsoleProperty property, float value) {
  // A smaller virtual size enlarges the text: 320 on a 640 wide buffer doubles the width.
  if (property == ConsolePropertyWidth) m_virtualWidth = value;
  if (property == ConsolePropertyHeight) m_virtualHeight = value;
}

float gxxConsoleText_Generic::GetConsoleProperty(ConsoleProperty property) const {
  if (property == ConsolePropertyWidth) return m_virtualWidth;
  if (property == ConsolePropertyHeight) return m_virtualHeight;
  return 0.0f;
}

void gxxConsoleText_Generic::GetScale(float& sx, float& sy) const {
  // These starting values stay when neither a front buffer nor a display mode gives a size, which
  // makes the scale 1.
  float width = m_virtualWidth;
  float height = m_virtualHeight;
  const gxRenderScheme* scheme = m_device != nullptr ? m_device->GetRenderScheme() : nullptr;
  const gxFrameBuffer* buffer = scheme != nullptr ? scheme->GetFrameBuffer(gxFrameBufferStatus_Front) : nullptr;
  if (buffer != nullptr) {
    width = static_cast<float>(buffer->GetWidth());
    height = static_cast<float>(buffer->GetHeight());
  } else if (m_device != nullptr && m_device->GetDisplayModeInfo(-1).width > 0) {
    width = static_cast<float>(m_device->GetDisplayModeInfo(-1).width);
    height = static_cast<float>(m_device->GetDisplayModeInfo(-1).height);
  }
  sx = m_virtualWidth != 0.0f ? width / m_virtualWidth : 1.0f;
  sy = m_virtualHeight != 0.0f ? height / m_virtualHeight : 1.0f;
}

gxxConsoleText::FontInfo gxxConsoleText_Generic::GetFontInfo() {
  float sx = 1.0f;
  float sy = 1.0f;
  GetScale(sx, sy);
  // Truncated to whole pixels. A 1280 x 896 buffer over the default virtual size gives scale 2 and
  // a cell of 18 x 28.
  return {static_cast<int>(sx * static_cast<float>(m_font->GetGlyphWidth())),
          static_cast<int>(sy * static_cast<float>(m_font->GetGlyphHeight()))};
}

void gxxConsoleText_Generic::Print(int column, int row, const char* format, ...) {
  if (!m_usable) return;
  const FontInfo cell = GetFontInfo();
  va_list args;
  va_start(args, format);
  // The margin is not scaled: with 9 x 14 cells, column 2, row 1 lands at pixel (38, 34).
  PrintAtPixelVarArg(column * cell.width + kConsolePrintMargin, row * cell.height + kConsolePrintMargin, format, args);
  va_end(args);
}

void gxxConsoleText_Generic::PrintAtPixel(int x, int y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintAtPixelVarArg(x, y, format, args);
  va_end(args);
}

void gxxConsoleText_Generic::PrintAtPixelVarArg(int x, int y, const char* format, va_list args) {
  if (!m_usable || m_device == nullptr || format == nullptr) return;
  // Bounded: longer text is cut at the buffer's end.
  char text[kTextBufferSize];
  std::vsnprintf(text, sizeof text, format, args);
  // RenderPrimitive is given no texture, so the font must be bound first.
  m_device->SetTexture(0, m_font->GetTexture());
  const FontInfo cell = GetFontInfo();
  const float advance = static_cast<float>(cell.width);
  const float lineHeight = static_cast<float>(cell.height);
  float px = static_cast<float>(x);
  float py = static_cast<float>(y);
  m_vertices.clear();
  for (const char* p = text; *p != 0; ++p) {
    if (*p == '\n') {
      // A newline returns to the starting x, not to the screen's left edge.
      px = static_cast<float>(x);
      py += lineHeight;
      continue;
    }
    // The signed char cast makes codes from 128 up fall outside 0..94 whether plain char is signed
    // or not, so they are rejected below.
    const int index = static_cast<signed char>(*p - kConsoleFirstCell);
    // Outside the font's cells (control characters, codes above 126): a blank.
    if (*p != ' ' && index >= 0 && index < kConsoleCellCount) {
      // Cells run left to right, then row by row, with v falling from 1. In a 128 x 128 texture,
      // with 14 cells per row, 'A' is index 33: column 5, row 2, so u = 45/128 and v = 1 - 28/128.
      const float u = static_cast<float>(index % m_glyphsPerRow) * m_glyphWidth;
      const float v = 1.0f - static_cast<float>(index / m_glyphsPerRow) * m_glyphHeight;
      // Each rectangle is a pair of opposite corners, so the two vertices must stay together and
      // in step with their texture coordinates.
      m_vertices.push_back({px, py + lineHeight, 0.0f, m_colour, u, v});
      m_vertices.push_back({px + advance, py, 0.0f, m_colour, u + m_glyphWidth, v - m_glyphHeight});
    }
    // Blanks and rejected characters advance too, which keeps the columns aligned.
    px += advance;
  }
  // Text of only blanks and newlines leaves nothing to draw.
  if (!m_vertices.empty()) {
    m_device->RenderPrimitive(static_cast<gxRenderPrimitiveType>(kScreenSpriteList), m_vertices.data(),
                              static_cast<int>(m_vertices.size()));
  }
}
