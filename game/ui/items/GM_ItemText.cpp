/*
 * Lays out and draws a menu entry that can glow or be greyed. Moving in measures the text and
 * fixes its position, Update runs the glow timer, and Render draws up to three passes at that
 * position. The passes share one style object, so each sets what it needs and hands the style to
 * the drawer before drawing.
 */
#include "game/ui/items/GM_ItemText.h"

#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_ColorManager.h"
#include "graphics/device/GX_Text2D.h"

namespace {

constexpr float kTextGlowSaturation = 0.6f;
constexpr float kTextGlowBrightness = 1.0f;
constexpr float kTextFocusedGrowth = 0.2f;

}  // namespace

gmItemText::gmItemText() {
  ChangeStyle().SetType(c_wrappedStyleType);
}

void gmItemText::GetVersion(std::string& chain) const {
  feItemActiveText::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmItemText::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && feItemActiveText::serialiseCheck(chain);
}

void gmItemText::BrindleToMirelle() {
  feItemActiveText::BrindleToMirelle();
  if (IsFlags_Disabled()) SetFlags(c_visible | c_disabled);
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  SetColour(dbUtil::Get(object, "m_textColour", GetColour()));
}

void gmItemText::serialiseData(pkSerialiser&) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("%s: a menu text has no serialised form\n", GetType()));
  qorFatalErrorMinimal();
}

float gmItemText::GlowHue(float timer) {
  // A triangle wave: timer 0 gives 180 degrees, 0.25 gives 195, 0.5 gives 210 and 0.75 is back at
  // 195. Both ends meet at 180, so the wrap of the timer causes no jump.
  return timer < 0.5f ? 180.0f + 60.0f * timer : 180.0f + 60.0f * (1.0f - timer);
}

void gmItemText::advanceGlow(float dt) {
  m_glowTimer += dt;
  // A single subtraction brings the timer back only if dt is below a second.
  if (m_glowTimer > 1.0f) m_glowTimer -= 1.0f;
}

void gmItemText::Update(float dt) {
  feItemText::Update(dt);
  advanceGlow(dt);
}

void gmItemText::ExecTransition_MoveIn() {
  feItemText::ExecTransition_MoveIn();
  gxxText2DContext context;
  context.Init(GetX(), GetY(), GetWidth(), GetHeight());
  // The context goes in before the measuring because the wrapped style takes its width from it.
  GetDrawer().SetContext(context);
  mlVector2D extent(0.0f, 0.0f);
  const float length = GetFont() != nullptr ? GetDrawer().GetLength(GetText()->c_str(), &extent) : 0.0f;
  mlVector2D position = GetRenderPosition();
  if (GetHorizontalAlignment() == c_centre) {
    ChangeStyle().SetAlignment(c_centredStyleAlignment);
    // With x 100, width 200 and a text 80 long, the text starts at 160. Without a font the length
    // counts as 0.
    position.x = GetX() + (GetWidth() - length) / 2.0f;
  } else {
    position.x = GetX();
  }
  SetRenderPosition(position);
  GetDrawer().SetStyle(GetStyle());
}

void gmItemText::Render() {
  ChangeStyle().SetSizeScale(GetSize());
  GetDrawer().SetStyle(GetStyle());
  if (GetFont() == nullptr) return;
  // The focused pass comes first so that its larger text lies beneath the normal-sized one. An
  // entry both focused and disabled gets the grey pass over the glow.
  if (IsFocused()) Render_AsFocused();
  if (IsFlags_Disabled()) Render_AsDisabled();
  renderPlain();
}

void gmItemText::renderPlain() {
  // The size is set again because the focused pass leaves it enlarged by 0.2.
  ChangeStyle().SetSizeScale(GetSize());
  GetDrawer().SetStyle(GetStyle());
  GetDrawer().RenderImmediate(GetText()->c_str(), GetRenderPosition(), 0.0f);
}

void gmItemText::Render_AsFocused() {
  const gxColorHSB hsb{GlowHue(m_glowTimer), kTextGlowSaturation, kTextGlowBrightness};
  ChangeStyle().SetColor(gxColorManager::ConvertHSBToRGB(hsb));
  ChangeStyle().SetSizeScale(GetSize() + kTextFocusedGrowth);
  GetDrawer().SetStyle(GetStyle());
  GetDrawer().RenderImmediate(GetText()->c_str(), GetRenderPosition(), 0.0f);
}

void gmItemText::Render_AsDisabled() {
  ChangeStyle().SetColor(gxColorGrey);
  ChangeStyle().SetSizeScale(GetSize());
  GetDrawer().SetStyle(GetStyle());
  GetDrawer().RenderImmediate(GetText()->c_str(), GetRenderPosition(), 0.0f);
}
