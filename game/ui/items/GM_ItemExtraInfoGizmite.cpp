#include "game/ui/items/GM_ItemExtraInfoGizmite.h"

#include "game/ui/system/GM_StringTable.h"
#include "game/ui/system/GM_TextFormat.h"

#include <algorithm>

const char* const gmItemExtraInfoGizmite::c_labelKeys[c_rowCount] = {
    "KEY_MI_RANGE", "KEY_MI_DAMAGE", "KEY_MI_ROUNDS", "KEY_MI_DEFENCE", "KEY_MI_RECHARGE", "KEY_MI_DURATION"};
const char* const gmItemExtraInfoGizmite::c_valueFormats[c_rowCount] = {"%0.3f", "%0.3f", "%0.3f",
                                                                        "%0.3f", "%0.3f", "%0.3f sec"};

namespace {

const float kInfoGizmiteRowDrops[gmItemExtraInfoGizmite::c_rowCount] = {83.0f, 106.0f, 129.0f, 152.0f, 175.0f, 198.0f};
constexpr float kInfoGizmiteSubtitleMargin = 10.0f;
constexpr float kInfoGizmiteSubtitleRoom = 300.0f - 2.0f * kInfoGizmiteSubtitleMargin;
constexpr float kInfoGizmiteLabelGap = 6.0f;

}  // namespace

void gmItemExtraInfoGizmite::SetInfo(const std::string& name, int icon, int team, bool flag, std::uint64_t gizmite) {
  gmItemExtraInfo::SetInfo(name, icon, team, flag, gizmite);
  // No field of the companion robot's record feeds the rows yet: every row shows zero.
  for (int row = 0; row < c_rowCount; ++row) {
    m_labels[row] = gmStringTable::Translate(c_labelKeys[row]);
    m_values[row] = gmTextFormat::Format(c_valueFormats[row], gmStringTable::Translate(c_valueFormats[row]), {0.0});
    m_valueWidths[row] = MeasureBody(m_values[row]);
  }
}

void gmItemExtraInfoGizmite::Render() {
  if (GetSlideState() == Slide_Hidden) return;
  const float x = -GetSlideOffset();
  const float top = GetPanelTop();
  RenderTabAndBadge(x, top);
  RenderBox(mlVector2D(x, top - 60.0f), mlVector2D(300.0f, 170.0f), Box_LeftOpen);
  // The rows' box runs to the screen's right edge.
  const float w = GetDisplayWidth();
  RenderBox(mlVector2D(x + 300.0f, top - 60.0f), mlVector2D(w - 300.0f, 170.0f), Box_Closed);
  RenderTitle(x, top);
  // The subtitle ends 10 pixels inside the description box; a wider one than the box less both margins is drawn
  // smaller, so that it never runs off the box's (and the screen's) left edge.
  const float subtitleWidth = std::min(GetSubtitleWidth(), kInfoGizmiteSubtitleRoom);
  DrawTitleLineFitted(GetSubtitle(), x + 300.0f - subtitleWidth - kInfoGizmiteSubtitleMargin, top - 70.0f,
                      kInfoGizmiteSubtitleRoom);
  UseBodyStyle(x + 30.0f, top - 60.0f, 260.0f, 170.0f);
  DrawBodyText(GetDescription(), x + 30.0f, top - 90.0f);
  UseLineStyle();
  for (int row = 0; row < c_rowCount; ++row) {
    // A label keeps a gap before its value.
    const float valueX = x + w - 10.0f - m_valueWidths[row];
    DrawBodyLineFitted(m_labels[row], x + 310.0f, top - kInfoGizmiteRowDrops[row],
                       valueX - kInfoGizmiteLabelGap - (x + 310.0f));
    DrawBodyText(m_values[row], valueX, top - kInfoGizmiteRowDrops[row]);
  }
}
