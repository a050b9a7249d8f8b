/*
 * Measures a message, draws a box that fits it in the middle of the viewport, and then draws the
 * text on top. The constructor fixes the style once; font, line height and layout region are set
 * again at each draw, because they depend on the loaded font and the current viewport. The text
 * context is used twice per draw, first as the wide region to measure in, then as the exact region
 * to draw in.
 */
#include "game/ui/frontend/GM_UIPopUpOverlay.h"

#include "foundation/maths/ML_Vector2D.h"
#include "game/ui/GM_TextLineStep.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Text2D.h"

namespace {

constexpr int kPopUpStyleType = 1;
constexpr int kPopUpStyleAlignment = 3;
constexpr int kPopUpStyleBlend = 2;
constexpr float kPopUpSizeScale = 1.2f;
constexpr float kPopUpLineHeight = 20.0f;
constexpr float kPopUpMargin = 10.0f;
constexpr float kPopUpMarginBelow = 20.0f;

gxScreenVertex PopUpVertex(float x, float y, std::uint32_t colour) {
  return gxScreenVertex{x, y, colour, 0.0f, 0.0f};
}

}  // namespace

gmUIPopUpOverlay::gmUIPopUpOverlay()
    : m_text(std::make_unique<gxxText2D>(nullptr)),
      m_style(std::make_unique<gxxText2DStyle>()),
      m_context(std::make_unique<gxxText2DContext>()) {
  m_style->SetType(kPopUpStyleType);
  m_style->SetAlignment(kPopUpStyleAlignment);
  m_style->SetBlendMode(kPopUpStyleBlend);
  m_style->SetSizeScale(kPopUpSizeScale);
  m_style->SetHeight(kPopUpLineHeight);
  m_text->SetStyle(*m_style);
  m_text->SetContext(*m_context);
}

gmUIPopUpOverlay::~gmUIPopUpOverlay() = default;

void gmUIPopUpOverlay::RenderMessage() {
  if (m_message.empty()) return;
  gxxFont* font = gxxFontManager::GetFont(c_font);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (font == nullptr || device == nullptr) return;
  gxDeviceViewport viewport{};
  device->GetViewport(viewport);
  const float width = static_cast<float>(viewport.width);
  const float height = static_cast<float>(viewport.height);
  m_text->SetFont(font);
  // Wrapped lines of a font taller than the line height would overlap: they step by its tallest glyph.
  m_text->GetStyle().SetHeight(gmTextLineStep(font, kPopUpSizeScale, kPopUpLineHeight));
  // Measuring needs a region to wrap in: a 640 by 448 viewport less 64 on each side leaves 512 by
  // 320.
  m_context->Init(c_textMargin, c_textMargin, width - 2.0f * c_textMargin, height - 2.0f * c_textMargin);
  m_text->SetContext(*m_context);
  mlVector2D size(0.0f, 0.0f);
  m_text->GetLength(m_message.c_str(), &size);
  const float left = width / 2.0f - size.x / 2.0f;
  const float right = width / 2.0f + size.x / 2.0f;
  const float top = height / 2.0f - size.y / 2.0f;
  const float bottom = height / 2.0f + size.y / 2.0f;
  // A 200 by 40 text at 640 by 448 spans 220 to 420 and 204 to 244, so the box runs from (210,
  // 194) to (430, 264). The larger margin below puts the text 5 pixels above the box's centre.
  RenderMsgBox(left - kPopUpMargin, top - kPopUpMargin, right + kPopUpMargin, bottom + kPopUpMarginBelow);
  m_context->Init(left, top, right - left, bottom - top);
  m_text->SetContext(*m_context);
  // The y passed here is counted from the bottom edge: 448 - 204 = 244 in the same example.
  m_text->RenderImmediate(m_message.c_str(), mlVector2D(left, height - top), 0.0f);
}

void gmUIPopUpOverlay::RenderMsgBox(float x1, float y1, float x2, float y2) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  device->SetTexture(0, nullptr);
  device->SetRenderState(gxRenderState_TextureFilter, 1);
  device->SetRenderState(gxRenderState_TextureBlend, 2);
  device->RenderRect(PopUpVertex(x1, y1, c_boxColour), PopUpVertex(x2, y2, c_boxColour));
  device->SetRenderState(gxRenderState_PixelBlend, 0);
  // Two passes of four lines, the second one pixel further in, make the two-pixel frame.
  for (float inset : {0.0f, 1.0f}) {
    const float a = x1 + inset;
    const float b = y1 + inset;
    const float c = x2 - inset;
    const float d = y2 - inset;
    device->RenderLine2D(PopUpVertex(a, b, c_frameColour), PopUpVertex(c, b, c_frameColour));
    device->RenderLine2D(PopUpVertex(a, b, c_frameColour), PopUpVertex(a, d, c_frameColour));
    device->RenderLine2D(PopUpVertex(c, d, c_frameColour), PopUpVertex(c, b, c_frameColour));
    device->RenderLine2D(PopUpVertex(c, d, c_frameColour), PopUpVertex(a, d, c_frameColour));
  }
}
