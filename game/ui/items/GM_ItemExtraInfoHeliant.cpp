/*
 * Turns a character number into nine translated lines and draws them beside the description. Two
 * tables drive this: one gives each character its keys and prefix, the other gives the lines in
 * drawing order. SetInfoHeliant stores finished text in m_lines, so Render only places it and
 * looks nothing up.
 */
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"

#include "game/ui/system/GM_StringTable.h"

namespace {

struct InfoHeliantKeys {
  const char* name;
  const char* description;
  const char* prefix;
};
// The row index is the character number passed to SetInfoHeliant, so the order of the rows
// matters.
const InfoHeliantKeys kInfoHeliants[gmItemExtraInfoHeliant::c_heliantCount] = {
    {"KEY_VALCOR", "KEY_VALCOR_DESC", "KEY_MI_VC_"},
    {"KEY_BRISKO", "KEY_BRISKO_DESC", "KEY_MI_BK_"},
    {"KEY_MEDRIX", "KEY_MEDRIX_DESC", "KEY_MI_MX_"},
};

// The nine lines: a suffix after the character's prefix, or a heading key of its own.
struct InfoHeliantLineKey {
  const char* key;
  // True puts the character's prefix before the key; false uses the key whole, the same for all
  // characters.
  bool prefixed;
};
const InfoHeliantLineKey kInfoHeliantLines[gmItemExtraInfoHeliant::c_lineCount] = {{"MASS", true},
                                                                                   {"KEY_MI_ROBOTMODE", false},
                                                                                   {"RM_HEIGHT", true},
                                                                                   {"RM_SPEED", true},
                                                                                   {"KEY_MI_VC_VEHICLEMODE", false},
                                                                                   {"VM_TYPE", true},
                                                                                   {"VM_HEIGHT", true},
                                                                                   {"VM_SPEED", true},
                                                                                   {"VM_POWER", true}};

// Line drops below the panel top; the two headings stand further apart.
const float kInfoHeliantLineDrops[gmItemExtraInfoHeliant::c_lineCount] = {70.0f,  103.0f, 126.0f, 149.0f, 182.0f,
                                                                          205.0f, 228.0f, 251.0f, 274.0f};

}  // namespace

void gmItemExtraInfoHeliant::SetInfoHeliant(unsigned short character) {
  std::string prefix;
  // The number is unsigned, so this one test covers the whole range. Past the table the prefix
  // stays empty.
  if (character < c_heliantCount) {
    const InfoHeliantKeys& keys = kInfoHeliants[character];
    SetInfoNonGizmite(keys.name, keys.description, keys.name, Icon_Heliant, false);
    prefix = keys.prefix;
  }
  // For character 1 the first line's key is KEY_MI_BK_MASS, while the second stays
  // KEY_MI_ROBOTMODE.
  for (int i = 0; i < c_lineCount; ++i) {
    m_lines[i] = gmStringTable::Translate(kInfoHeliantLines[i].prefixed ? prefix + kInfoHeliantLines[i].key
                                                                        : std::string(kInfoHeliantLines[i].key));
  }
}

void gmItemExtraInfoHeliant::Render() {
  if (GetSlideState() == Slide_Hidden) return;
  const float x = -GetSlideOffset();
  const float top = GetPanelTop();
  const float w = GetDisplayWidth();
  RenderTabAndBadge(x, top);
  RenderBox(mlVector2D(x, top - 60.0f), mlVector2D(250.0f, 250.0f), Box_LeftOpen);
  // The two boxes share the width: at 640 the first takes 250 and this one the other 390.
  RenderBox(mlVector2D(x + 250.0f, top - 60.0f), mlVector2D(w - 250.0f, 250.0f), Box_Closed);
  RenderTitle(x, top);
  UseBodyStyle(x + 30.0f, top - 70.0f, 210.0f, 250.0f);
  DrawBodyText(GetDescription(), x + 30.0f, top - 70.0f);
  UseLineStyle();
  // Lines are 23 apart, but 33 before a heading, as from 70 to 103 and from 149 to 182.
  for (int i = 0; i < c_lineCount; ++i) DrawBodyText(m_lines[i], x + 260.0f, top - kInfoHeliantLineDrops[i]);
}
