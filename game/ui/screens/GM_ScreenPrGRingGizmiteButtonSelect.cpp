/*
 * Lets the player see and edit which robots sit in the hero's four slots, and keeps them on the
 * screen while the load is over the hero's power limit. Move-in copies the loadout from the hero
 * data into m_attached; drawing, team links and the power sum all work from that copy, so a change
 * to one must be made to the other. Update polls the pad into flags, and ProcessInput acts on them
 * and clears them before it handles the directions, Select and Cancel. Filling a slot is left to
 * the robot choice screen, which is opened after the slot number has been put in gmUITempData.
 */
#include "game/ui/screens/GM_ScreenPrGRingGizmiteButtonSelect.h"

#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/frontend/GM_UITempData.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"

// Static, so it belongs to no single screen object. Cancel compares the hero's present set with it
// to decide whether the level has to be reloaded.
std::uint64_t gmScreenPrGRingGizmiteButtonSelect::m_MoveInEquippedSet = 0;

namespace gmScreenPrGRingGizmiteButtonSelectImpl {

constexpr int kLoadoutPlayer = 0;
// SetTeamLines gives this to a link that joins no matching pair. It is separate from the -1 that
// SlotTeam returns for a slot without a team.
constexpr int kNoTeam = 5;
constexpr float kLoadoutTextScale = 1.3f;
constexpr float kWarningTextScale = 1.5f;
constexpr gxColor kWarningColour(180.0f / 255.0f, 49.0f / 255.0f, 11.0f / 255.0f, 1.0f);
constexpr gxColor kEmptyColour(96.0f / 255.0f, 96.0f / 255.0f, 96.0f / 255.0f, 1.0f);
constexpr float kLoadoutScreenCentre = 256.0f;
constexpr float kRightColumnX = 60.0f;
constexpr float kLeftColumnEnd = 452.0f;
constexpr float kOverloadY = 55.0f;
constexpr float kLoadY = 109.0f;
// Where each slot's label sits (R1, R2, L1, L2); the left-hand labels end at kLeftColumnEnd.
constexpr float kLabelY[gmScreenPrGRingGizmiteButtonSelect::c_slotCount] = {305.0f, 241.0f, 433.0f, 369.0f};

// These numbers index m_attached and kLabelY and are what the hero data and the effects receive as
// the slot. They differ from the button order used by m_slotButtons, so go through kButtonSlot to
// get from one to the other.
enum Slot : int { R1 = 0, R2 = 1, L1 = 2, L2 = 3 };
// The slot of each slot button, in the order L1, L2, R1, R2.
constexpr int kButtonSlot[gmScreenPrGRingGizmiteButtonSelect::c_slotCount] = {L1, L2, R1, R2};

gmMetaGameHeliantData* HeroData() {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData() : nullptr;
}

// Null stands for no robot data: callers then count no power, no team and the empty icon or name.
const gmMetaGameGizmiteStaticData* GizmiteRecord(std::uint64_t id) {
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  return data != nullptr ? data->GetGizmiteStaticData(id) : nullptr;
}

// Measuring and drawing skip the same cases, a missing font or an empty line, so Render can run
// while the font is not loaded.
float LoadoutMeasure(gxxText2D& text, const std::string& line) {
  if (text.GetFont() == nullptr || line.empty()) return 0.0f;
  mlVector2D size(0.0f, 0.0f);
  return text.GetLength(line.c_str(), &size);
}

void LoadoutDraw(gxxText2D& text, const std::string& line, float x, float y) {
  if (text.GetFont() == nullptr || line.empty()) return;
  text.RenderImmediate(line.c_str(), mlVector2D(x, y), 0.0f);
}

}  // namespace gmScreenPrGRingGizmiteButtonSelectImpl

gmScreenPrGRingGizmiteButtonSelect::gmScreenPrGRingGizmiteButtonSelect()
    : m_text(std::make_unique<gxxText2D>(nullptr)),
      m_style(std::make_unique<gxxText2DStyle>()),
      m_warningText(std::make_unique<gxxText2D>(nullptr)),
      m_warningStyle(std::make_unique<gxxText2DStyle>()),
      m_emptyText(std::make_unique<gxxText2D>(nullptr)),
      m_emptyStyle(std::make_unique<gxxText2DStyle>()) {
  m_text->SetStyle(*m_style);
}

gmScreenPrGRingGizmiteButtonSelect::~gmScreenPrGRingGizmiteButtonSelect() = default;

// A slot without a record gives -1, which the team comparison in SetTeamLines refuses to match.
int gmScreenPrGRingGizmiteButtonSelect::SlotTeam(int slot) const {
  const gmMetaGameGizmiteStaticData* record = gmScreenPrGRingGizmiteButtonSelectImpl::GizmiteRecord(m_attached[slot]);
  return record != nullptr ? record->m_team : -1;
}

// Summed afresh from m_attached on each call, so m_attached has to be up to date first. Slots
// without a record add nothing.
int gmScreenPrGRingGizmiteButtonSelect::TotalPower() const {
  int total = 0;
  for (std::uint64_t id : m_attached) {
    if (const gmMetaGameGizmiteStaticData* record = gmScreenPrGRingGizmiteButtonSelectImpl::GizmiteRecord(id)) {
      total += record->m_powerCost;
    }
  }
  return total;
}

// The result becomes m_overPower, which shows the warning and blocks Cancel. When the effects
// exist they set the gauge and give the answer; otherwise it is worked out here, where a total
// equal to the limit is not over it and a hero with no gauge bars is never over.
bool gmScreenPrGRingGizmiteButtonSelect::LightGauge(int total) const {
  const gmMetaGameHeliantData* hero = gmScreenPrGRingGizmiteButtonSelectImpl::HeroData();
  const std::uint16_t heliant = hero != nullptr ? hero->GetHeliant() : gmMetaGameHeliantData::c_noHeliant;
  if (gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance()) {
    return effects->SetButtonSelectHeliantPower(heliant, total);
  }
  return gmUIGizmiteEffects::GaugeBarCount(heliant) > 0 && total > gmUIGizmiteEffects::GaugeLimit(heliant);
}

// The starting values describe an empty slot, so an id without a record resets whatever the slot
// showed before. The cost is added to total even when there are no effects, so the caller's sum
// does not depend on them.
void gmScreenPrGRingGizmiteButtonSelect::ShowSlot(int slot, std::uint64_t id, int& total) {
  int power = 0;
  int team = -1;
  int icon = c_emptyIcon;
  if (const gmMetaGameGizmiteStaticData* record = gmScreenPrGRingGizmiteButtonSelectImpl::GizmiteRecord(id)) {
    power = record->m_powerCost;
    team = record->m_team;
    icon = record->m_icon;
    total += power;
  }
  if (gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance()) {
    effects->SetButtonSelectSlotPower(slot, power);
    effects->SetButtonSelectTeamColor(slot, team);
    effects->SetButtonSelectIcon(slot, icon);
  }
}

void gmScreenPrGRingGizmiteButtonSelect::ExecTransition_MoveIn() {
  m_teamLineTimer = c_teamLineDelay;
  const gmMetaGameHeliantData* hero = gmScreenPrGRingGizmiteButtonSelectImpl::HeroData();
  int total = 0;
  for (int slot = 0; slot < c_slotCount; ++slot) {
    // Read again on each move-in, so a loadout changed on another screen is picked up. Without
    // hero data the slots count as empty (0).
    m_attached[slot] = hero != nullptr ? hero->GetAttachedGizmiteUI(slot) : 0;
    ShowSlot(slot, m_attached[slot], total);
  }
  // Has to follow the loop, as total is complete only after the last slot.
  m_overPower = LightGauge(total);
  if (gmUICameraHandler* cameras = gmUICameraHandler::GetInstance()) {
    gmUICameraWayPoint* wayPoint = cameras->FindWayPoint(UIGizmiteButtonSelectCam);
    if (wayPoint != nullptr && cameras->GetCurrentCamera() != nullptr) cameras->GetCurrentCamera()->SetTargetNode(wayPoint);
  }
  if (gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance()) {
    effects->SetButtonsState(0);
    // m_selectedSlot is not reset on move-in, so the highlight returns to the slot used last.
    effects->SetButtonSelectSelection(m_selectedSlot);
  }
  // Presses noted before the screen moved in are dropped; otherwise the first ProcessInput would
  // act on them.
  for (bool& pressed : m_slotButtons) pressed = false;
  m_controls.ClearInfoRequest();
  m_clearRequest = false;
  gmScreen::ExecTransition_MoveIn();
}

void gmScreenPrGRingGizmiteButtonSelect::ExecTransition_MoveOut() {
  if (gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance()) effects->SetButtonsState(1);
}

void gmScreenPrGRingGizmiteButtonSelect::LoadResources() {
  using namespace gmScreenPrGRingGizmiteButtonSelectImpl;
  // The three texts share this one load, which is why UnloadResources unloads the font once and
  // then clears it from all three.
  m_font = gxxFontManager::LoadFont(c_fontName);
  m_text->SetFont(m_font);
  m_warningText->SetFont(m_font);
  m_emptyText->SetFont(m_font);
  m_style->SetColor(gxColorWhite);
  m_style->SetSizeScale(kLoadoutTextScale);
  m_warningStyle->SetColor(kWarningColour);
  m_warningStyle->SetSizeScale(kWarningTextScale);
  m_emptyStyle->SetColor(kEmptyColour);
  m_emptyStyle->SetSizeScale(kLoadoutTextScale);
  m_text->SetStyle(*m_style);
  m_warningText->SetStyle(*m_warningStyle);
  m_emptyText->SetStyle(*m_emptyStyle);
  feScreen::LoadResources();
}

void gmScreenPrGRingGizmiteButtonSelect::UnloadResources() {
  feScreen::UnloadResources();
  if (m_font != nullptr) gxxFontManager::UnloadFont(c_fontName);
  m_font = nullptr;
  m_text->SetFont(nullptr);
  m_warningText->SetFont(nullptr);
  m_emptyText->SetFont(nullptr);
}

void gmScreenPrGRingGizmiteButtonSelect::Update(float dt) {
  if (m_teamLineTimer >= 0.0f) m_teamLineTimer -= dt;
  // Makes the links light once, after the delay. With 0.02 s left and a step of 0.033 s the timer
  // reaches -0.013, the links are set and the timer is parked at -10, which fails both tests until
  // the next move-in sets it again.
  if (m_teamLineTimer < 0.0f && m_teamLineTimer > -9.0f) {
    SetTeamLines();
    m_teamLineTimer = -10.0f;
  }
  if (GetTransitionState() == feTransition_Active) {
    using gmScreenPrGRingGizmiteButtonSelectImpl::kLoadoutPlayer;
    const gmInputManager* input = gmInputManager::GetInstance();
    const auto pressed = [input](int command) { return input != nullptr && input->WasPressed(kLoadoutPlayer, command); };
    // Listed in the same order as kButtonSlot (L1, L2, R1, R2); change the two together, or a
    // button will pick another button's slot.
    const int buttons[c_slotCount] = {c_commandL1, c_commandL2, c_commandR1, c_commandR2};
    // Each active Update overwrites the flags, so a press that ProcessInput has not taken by the
    // next Update is lost.
    for (int b = 0; b < c_slotCount; ++b) m_slotButtons[b] = pressed(buttons[b]);
    m_clearRequest = pressed(c_commandClear);
  }
  m_controls.NoteInfoRequest(GetTransitionState());
  feScreen::Update(dt);
}

// Resets all links, then lights the first pattern that fits. Four of a team is tested first
// because it also fits the patterns below it. Two pairs and threes must come before the single
// pairs: with R1, R2 and L1 on one team, a single-pair test would light one link where two are
// due.
void gmScreenPrGRingGizmiteButtonSelect::SetTeamLines() {
  using namespace gmScreenPrGRingGizmiteButtonSelectImpl;
  gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance();
  if (effects == nullptr) return;
  using FX = gmUIGizmiteEffects::GizmiteFX;
  // Counts through the link constants, so they must stay consecutive from c_linkL1L2 to
  // c_linkL2R1; a link outside that range would keep its old team.
  for (int line = gmUIGizmiteEffects::c_linkL1L2; line <= gmUIGizmiteEffects::c_linkL2R1; ++line) {
    effects->SetTeamPowerLines(static_cast<FX>(line), kNoTeam);
  }
  const int t[c_slotCount] = {SlotTeam(R1), SlotTeam(R2), SlotTeam(L1), SlotTeam(L2)};
  // The -1 test keeps two empty slots from counting as a team. Testing one side is enough, since
  // the other has to be equal to it.
  const auto same = [&t](int a, int b) { return t[a] != -1 && t[a] == t[b]; };
  const auto light = [effects](FX line, int team) { effects->SetTeamPowerLines(line, team); };
  if (same(R1, R2) && same(R1, L1) && same(R1, L2)) {
    // A full team lights the four sides of the square and leaves the two diagonals, L1-R2 and
    // L2-R1, unlit.
    for (FX line : {gmUIGizmiteEffects::c_linkL1L2, gmUIGizmiteEffects::c_linkL2R2, gmUIGizmiteEffects::c_linkR1R2,
                    gmUIGizmiteEffects::c_linkL1R1}) {
      light(line, t[R1]);
    }
  } else if (same(R1, L1) && same(R2, L2)) {
    light(gmUIGizmiteEffects::c_linkL1R1, t[R1]);
    light(gmUIGizmiteEffects::c_linkL2R2, t[R2]);
  } else if (same(R1, R2) && same(L1, L2)) {
    light(gmUIGizmiteEffects::c_linkR1R2, t[R1]);
    light(gmUIGizmiteEffects::c_linkL1L2, t[L1]);
  } else if (same(R1, L2) && same(L1, R2)) {
    // Crossed pairs light both diagonals, each in its own team: R1 and L2 on team 1 with L1 and R2
    // on team 2 gives L2-R1 team 1 and L1-R2 team 2.
    light(gmUIGizmiteEffects::c_linkL2R1, t[R1]);
    light(gmUIGizmiteEffects::c_linkL1R2, t[L1]);
  } else if (same(R1, R2) && same(R1, L1)) {
    // Three of a team light the two sides that meet at the middle slot, here R1, and not the
    // diagonal between the other two. The next three cases do the same around R2, L1 and L2.
    light(gmUIGizmiteEffects::c_linkR1R2, t[R1]);
    light(gmUIGizmiteEffects::c_linkL1R1, t[R1]);
  } else if (same(R1, R2) && same(R1, L2)) {
    light(gmUIGizmiteEffects::c_linkR1R2, t[R1]);
    light(gmUIGizmiteEffects::c_linkL2R2, t[R1]);
  } else if (same(L1, L2) && same(L1, R1)) {
    light(gmUIGizmiteEffects::c_linkL1L2, t[L1]);
    light(gmUIGizmiteEffects::c_linkL1R1, t[L1]);
  } else if (same(L1, L2) && same(L1, R2)) {
    light(gmUIGizmiteEffects::c_linkL1L2, t[L1]);
    light(gmUIGizmiteEffects::c_linkL2R2, t[L1]);
  } else if (same(L1, L2)) {
    // From here on at most one pair can share a team, so the order of these last six tests does
    // not matter.
    light(gmUIGizmiteEffects::c_linkL1L2, t[L1]);
  } else if (same(L1, R1)) {
    light(gmUIGizmiteEffects::c_linkL1R1, t[L1]);
  } else if (same(L1, R2)) {
    light(gmUIGizmiteEffects::c_linkL1R2, t[L1]);
  } else if (same(L2, R1)) {
    light(gmUIGizmiteEffects::c_linkL2R1, t[L2]);
  } else if (same(L2, R2)) {
    light(gmUIGizmiteEffects::c_linkL2R2, t[L2]);
  } else if (same(R1, R2)) {
    light(gmUIGizmiteEffects::c_linkR1R2, t[R1]);
  }
}

const char* gmScreenPrGRingGizmiteButtonSelect::ProcessInput(feInput input, fePlayer player) {
  using namespace gmScreenPrGRingGizmiteButtonSelectImpl;
  gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance();
  // 1. The slot buttons: one pressed alone picks its slot; any press clicks.
  int pressedCount = 0;
  int pressedSlot = m_selectedSlot;
  for (int b = 0; b < c_slotCount; ++b) {
    if (!m_slotButtons[b]) continue;
    ++pressedCount;
    // b counts buttons, not slots: b = 3 is the R2 button and gives slot 1. With two buttons down
    // the value is thrown away below and the selection stays where it was.
    pressedSlot = kButtonSlot[b];
  }
  if (pressedCount > 0) {
    if (pressedCount == 1) m_selectedSlot = pressedSlot;
    if (effects != nullptr) effects->SetButtonSelectSelection(m_selectedSlot);
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
  }
  // Cleared here so that another ProcessInput before the next Update does not take the same press
  // again.
  for (bool& pressed : m_slotButtons) pressed = false;
  // 2. Clearing the slot; slot 0 always keeps the first robot.
  gmMetaGameHeliantData* hero = HeroData();
  if (m_clearRequest) {
    m_clearRequest = false;
    const int slot = m_selectedSlot;
    const bool first = slot == R1;
    // Without a hero there is no loadout to change, so just the screen's own copy and the display
    // are updated.
    if (hero != nullptr && hero->GetHeliant() != gmMetaGameHeliantData::c_noHeliant) {
      hero->DettachGizmite(slot);
      if (first) hero->AttachGizmite(R1, c_defaultGizmite);
    }
    // Keeps the copy in step with the hero data. It must come before TotalPower and SetTeamLines
    // below, which both read it.
    m_attached[slot] = first ? c_defaultGizmite : 0;
    if (effects != nullptr) {
      effects->SetButtonSelectTeamColor(slot, -1);
      effects->SetButtonSelectIcon(slot, first ? c_defaultIcon : c_emptyIcon);
      effects->SetButtonSelectSlotPower(slot, 0);
    }
    // Works out the overload again straight away, so clearing a costly robot can unblock Cancel
    // within the same call.
    m_overPower = LightGauge(TotalPower());
    SetTeamLines();
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
  }
  gmItemExtraInfo& panel = gmRingScreenControls::RequireExtraInfo(*this);
  gmItemHelpText& help = gmRingScreenControls::RequireHelpText(*this);
  feSystem* system = GetParentSystem();
  // 3, 4. The directions, Select and Cancel, or the panel's Cancel while it shows.
  if (input != feInput_None && !m_controls.PanelHoldsInput(input, panel, help, c_helpKey, c_helpKey2)) {
    const int before = m_selectedSlot;
    switch (input) {
      case feInput_Select:
        // Stored before the screen change is asked for, so the slot is already in place when the
        // robot choice screen comes in.
        gmUITempData::m_Slot = m_selectedSlot;
        if (system != nullptr) system->GoToScreen(c_robotChoiceScreen, true);
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
        break;
      case feInput_Cancel:
        // An overloaded hero can't leave for the main menu. Select still works, so the player can
        // swap a robot, and the clear button can empty a slot.
        if (m_overPower) {
          gmUIFrontEnd::PlaySound(gmSoundID_UI_Dead);
          break;
        }
        if (system != nullptr) system->GoToScreen(c_mainMenuScreen, true);
        // Asks for a reload when the robots differ from the stored set. The flag is not cleared
        // here when they match, so a reload asked for elsewhere stands.
        if (hero != nullptr && m_MoveInEquippedSet != hero->GetAttachedGizmites()) gmUIPreGame::s_ReloadLevel = true;
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
        break;
      case feInput_Up:
      case feInput_Down:
      case feInput_Left:
      case feInput_Right: {
        // Treats the slots as a two by two grid with R1 and L1 as the top row. Right from L2 has
        // right and top both false, so it goes to R2. Both flags are taken before the move, and a
        // direction pointing off the grid changes nothing and makes no sound.
        const bool right = m_selectedSlot == R1 || m_selectedSlot == R2;
        const bool top = m_selectedSlot == R1 || m_selectedSlot == L1;
        if (input == feInput_Up && !top) m_selectedSlot = right ? R1 : L1;
        if (input == feInput_Down && top) m_selectedSlot = right ? R2 : L2;
        if (input == feInput_Left && right) m_selectedSlot = top ? L1 : L2;
        if (input == feInput_Right && !right) m_selectedSlot = top ? R1 : R2;
        if (m_selectedSlot != before) gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
        if (effects != nullptr) effects->SetButtonSelectSelection(m_selectedSlot);
        break;
      }
      default:
        break;
    }
  }
  // 5. The info panel.
  if (m_controls.IsInfoRequested()) {
    m_controls.ClearInfoRequest();
    panel.SetInfoNonGizmite("KEY_GIZM_BS_MI_BAR", "KEY_GIZMITE_BUTTONSELECT_DESC", "KEY_GIZM_BS_MI_BOXHEAD",
                            gmItemExtraInfo::Icon_Gizmite, false);
    m_controls.TogglePanel(panel, help, c_helpKey, c_helpKey2);
  }
  return feScreen::ProcessInput(input, player);
}

void gmScreenPrGRingGizmiteButtonSelect::DrawCentred(gxxText2D& text, const std::string& line, float y) {
  using namespace gmScreenPrGRingGizmiteButtonSelectImpl;
  LoadoutDraw(text, line, kLoadoutScreenCentre - LoadoutMeasure(text, line) / 2.0f, y);
}

void gmScreenPrGRingGizmiteButtonSelect::Render() {
  using namespace gmScreenPrGRingGizmiteButtonSelectImpl;
  for (int slot = 0; slot < c_slotCount; ++slot) {
    const gmMetaGameGizmiteStaticData* record = m_attached[slot] != 0 ? GizmiteRecord(m_attached[slot]) : nullptr;
    const bool empty = m_attached[slot] == 0;
    // The empty name stands unless the slot has an id with a record. An id without a record
    // therefore also reads as empty, but in the normal text, since the grey one is chosen by id 0
    // alone.
    std::string key = c_emptyNameKey;
    if (!empty && record != nullptr) key = std::string(c_namePrefix) + record->GetNameKey().c_str();
    gxxText2D& text = empty ? *m_emptyText : *m_text;
    const std::string label = gmStringTable::Translate(key);
    const bool leftColumn = slot == L1 || slot == L2;
    // Left-hand labels are aligned by their end, so x depends on the translated width: a label 100
    // wide starts at 452 - 100 = 352. Right-hand labels start at 60 whatever their width.
    const float x = leftColumn ? kLeftColumnEnd - LoadoutMeasure(text, label) : kRightColumnX;
    LoadoutDraw(text, label, x, kLabelY[slot]);
  }
  if (m_overPower) DrawCentred(*m_warningText, gmStringTable::Translate(c_overloadKey), kOverloadY);
  DrawCentred(*m_text, gmStringTable::Translate(c_loadKey), kLoadY);
  gmScreen::Render();
}

void AddFactoryMethod_gmScreenPrGRingGizmiteButtonSelect(feFactory<feScreen>& factory) {
  factory.Register<gmScreenPrGRingGizmiteButtonSelect>();
}
