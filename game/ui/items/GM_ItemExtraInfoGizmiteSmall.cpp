/*
 * Fills and draws a panel half the display wide. The side that SetTheInfo stores decides in Render
 * how the box, badge, text and title are mirrored about the centre line. Both sides use the same
 * slide offset, subtracted on the left and added on the right.
 */
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"

#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_Text2D.h"

namespace {

constexpr int kInfoLeftPanelAlignment = 2;
constexpr int kInfoRightPanelAlignment = 1;

}  // namespace

void gmItemExtraInfoGizmiteSmall::SetTheInfo(const std::string& name, int icon, int team, bool flag,
                                             std::uint64_t gizmite, bool left) {
  m_placement = left ? Placement_Left : Placement_Right;
  SetInfo(name, icon, team, flag, gizmite);
  // This follows SetInfo so that the long description replaces the one set there.
  SetDescription(gmStringTable::Translate("KEY_GIZMITE_DESC_LONG_" + name));
}

void gmItemExtraInfoGizmiteSmall::Render() {
  if (GetSlideState() == Slide_Hidden) return;
  const float offset = GetSlideOffset();
  const float top = GetPanelTop();
  const float half = GetDisplayWidth() / 2.0f;
  const bool left = m_placement == Placement_Left;
  // The box's left edge and the badge's left edge; the badge sits at the box's inner end.
  const float boxX = left ? -offset : half + offset;
  // With a width of 640 and no offset, the left badge ends at 320 and the right one starts there.
  const float badgeX = left ? half - c_badgeSize - offset : half + offset;
  SetImmediateBlend();
  RenderBox(mlVector2D(boxX, top - 60.0f), mlVector2D(half, c_smallBoxHeight), left ? Box_LeftOpen : Box_RightOpen);
  RenderIcon(mlVector2D(badgeX, top - 120.0f), mlVector2D(c_badgeSize, c_badgeSize));
  BodyStyle().SetAlignment(left ? kInfoLeftPanelAlignment : kInfoRightPanelAlignment);
  const float textX = left ? boxX + 30.0f : boxX + 10.0f;
  UseBodyStyle(textX, top - 110.0f, half - 40.0f, 130.0f);
  DrawBodyText(GetDescription(), left ? boxX + 15.0f : boxX + 10.0f, top - 120.0f);
  // The small scale is set before measuring, since the left title is placed by its width to end at
  // the badge.
  TitleText().GetStyle().SetSizeScale(c_smallTitleScale);
  const float titleWidth = MeasureTitle(GetTitle());
  const float titleX = left ? badgeX - titleWidth : badgeX + c_badgeSize;
  TitleText().RenderImmediate(GetTitle().c_str(), mlVector2D(titleX, top - 83.0f), c_smallTitleScale);
}
