/*
 * Runs the choice of a robot for one loadout slot. LoadResources sorts the robots into one bit set
 * per slot; move-in passes the set of the slot named by gmUITempData to the room's gizmite
 * effects, which from then on answer a turn with the bit of the highlighted robot. ProcessInput
 * keeps that bit in m_selected and the one before it in m_previous, and Render describes one or
 * the other depending on whether the rings have settled. A robot is a single bit in a 64-bit set,
 * so membership is a plain AND. The sets must be built before move-in, which reads them.
 */
#include "game/ui/screens/GM_ScreenPrGRingGizmiteSelect.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/frontend/GM_UITempData.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"

namespace gmScreenPrGRingGizmiteSelectImpl {

constexpr int kChoicePlayer = 0;
constexpr float kNameScale = 1.3f;
constexpr float kSmallScale = 0.8f;
constexpr float kChoiceScreenWidth = 512.0f;
constexpr float kNameY = 128.0f;
constexpr float kDescriptionY = 64.0f;
constexpr float kStickClick = 0.5f;
// Icon and team given to the info panel when the highlighted bit has no robot record.
constexpr int kEmptyIcon = 12;
constexpr int kNoTeam = 5;
// The ring whose settling tells that the rings have dropped in.
constexpr int kSettlingRing = 2;

// Null without static data, so callers test the result before reading a field.
const gmMetaGameGizmiteStaticData* ChoiceRecord(std::uint64_t id) {
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  return data != nullptr ? data->GetGizmiteStaticData(id) : nullptr;
}

gmMetaGameHeliantData* ChoiceHero() {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData() : nullptr;
}

// The index is not checked here, so callers must pass a valid ring. The pointer leads into the
// ring effects' own array and is not the caller's to free.
gmMovingObjectState* ChoiceRing(int ring) {
  gmUIRingEffects* rings = gmUIRingEffects::GetInstance();
  return rings != nullptr ? &rings->m_Rings[ring] : nullptr;
}

// The width is the return value; size is filled because the call wants it and is then dropped. A
// missing font or an empty line measures 0.
float ChoiceMeasure(gxxText2D& text, const std::string& line) {
  if (text.GetFont() == nullptr || line.empty()) return 0.0f;
  mlVector2D size(0.0f, 0.0f);
  return text.GetLength(line.c_str(), &size);
}

// Guards like ChoiceMeasure, since the texts have no font before LoadResources and after
// UnloadResources.
void ChoiceDraw(gxxText2D& text, const std::string& line, float x, float y) {
  if (text.GetFont() == nullptr || line.empty()) return;
  text.RenderImmediate(line.c_str(), mlVector2D(x, y), 0.0f);
}

}  // namespace gmScreenPrGRingGizmiteSelectImpl

// The text objects live as long as the screen but start without a font, which they hold between
// LoadResources and UnloadResources.
gmScreenPrGRingGizmiteSelect::gmScreenPrGRingGizmiteSelect()
    : m_nameText(std::make_unique<gxxText2D>(nullptr)),
      m_nameStyle(std::make_unique<gxxText2DStyle>()),
      m_smallText(std::make_unique<gxxText2D>(nullptr)),
      m_smallStyle(std::make_unique<gxxText2DStyle>()) {}

gmScreenPrGRingGizmiteSelect::~gmScreenPrGRingGizmiteSelect() = default;

// A slot outside 0..3 gives the empty set, so a caller is offered nothing rather than another
// slot's robots.
std::uint64_t gmScreenPrGRingGizmiteSelect::GetSlotSet(int slot) const {
  switch (slot) {
    case 0:
      return m_slot0Gizmites;
    case 1:
      return m_slot1Gizmites;
    case 2:
      return m_slot2Gizmites;
    case 3:
      return m_slot3Gizmites;
    default:
      return 0;
  }
}

// Centres caption, gap and pips as one block. For cost 20 and a caption 100 wide: 2 pips take 80,
// the block is 15 + 100 + 80 = 195, and it starts at (512 - 195) / 2 = 158.5. A cost other than
// 10, 20 or 40 starts at 0.
float gmScreenPrGRingGizmiteSelect::PowerCaptionX(int cost, float captionWidth) {
  int pips = 0;
  if (cost == 10) pips = 1;
  if (cost == 20) pips = 2;
  if (cost == 40) pips = 4;
  if (pips == 0) return 0.0f;
  return (gmScreenPrGRingGizmiteSelectImpl::kChoiceScreenWidth -
          (c_pipGap + captionWidth + c_pipWidth * static_cast<float>(pips))) /
         2.0f;
}

// Works by thresholds: 10 gives one pip, 20 gives two, 40 gives four, and zero or less gives none.
// No cost gives three.
int gmScreenPrGRingGizmiteSelect::PowerPipCount(int cost) {
  if (cost > 20) return 4;
  if (cost > 10) return 2;
  return cost > 0 ? 1 : 0;
}

void gmScreenPrGRingGizmiteSelect::LoadResources() {
  using namespace gmScreenPrGRingGizmiteSelectImpl;
  m_font = gxxFontManager::LoadFont(c_fontName);
  m_nameText->SetFont(m_font);
  m_smallText->SetFont(m_font);
  m_nameStyle->SetColor(gxColorWhite);
  m_nameStyle->SetSizeScale(kNameScale);
  m_smallStyle->SetColor(gxColorWhite);
  m_smallStyle->SetSizeScale(kSmallScale);
  m_nameText->SetStyle(*m_nameStyle);
  m_smallText->SetStyle(*m_smallStyle);
  // The robots the headquarters can fit, by the slot they suit.
  m_slot0Gizmites = m_slot1Gizmites = m_slot2Gizmites = m_slot3Gizmites = m_slot3FreeGizmites = 0;
  // The loop only ORs bits in, which is why the sets are zeroed first; a second load would
  // otherwise keep old members. Bit b stands for one robot, so b = 3 gives id 8.
  for (int b = 0; b < gmMetaGameStaticData::c_gizmiteCount; ++b) {
    const std::uint64_t id = std::uint64_t{1} << b;
    const gmMetaGameGizmiteStaticData* record = ChoiceRecord(id);
    // A robot without a record, or one not marked for the headquarters, enters no set and so is
    // not offered for a slot.
    if (record == nullptr || !record->m_equipInHQ) continue;
    switch (record->m_slot) {
      case 0:
        m_slot0Gizmites |= id;
        break;
      case 1:
        m_slot1Gizmites |= id;
        break;
      case 2:
        m_slot2Gizmites |= id;
        break;
      case 3:
        m_slot3Gizmites |= id;
        // The free robots are a subset of the slot 3 set. Move-in offers them a second time, on
        // the other ring, when slot 1 is being filled.
        if (record->m_restrictToButton != 1) m_slot3FreeGizmites |= id;
        break;
      default:
        break;
    }
  }
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  m_pipTexture = archive != nullptr ? archive->GetTexture(c_pipTextureName) : nullptr;
  m_stickLatch = false;
  feScreen::LoadResources();
}

void gmScreenPrGRingGizmiteSelect::UnloadResources() {
  // The font is released by name and only if it was loaded, so unloading without a load releases
  // nothing.
  if (m_font != nullptr) gxxFontManager::UnloadFont(c_fontName);
  m_font = nullptr;
  // The texts drop their pointer too, so neither refers to a font this screen has given back.
  m_nameText->SetFont(nullptr);
  m_smallText->SetFont(nullptr);
  // Select and Cancel stop this sound as well; here it covers an unload that comes without either.
  m_controls.StopRotationSound();
  feScreen::UnloadResources();
}

// Overwrites each ring's spin speed with the one this screen uses. ExecTransition_MoveOut must put
// the rings' own speeds back.
void gmScreenPrGRingGizmiteSelect::DropRingsIn() {
  for (int ring = 0; ring < c_ringCount; ++ring) {
    gmMovingObjectState* state = gmScreenPrGRingGizmiteSelectImpl::ChoiceRing(ring);
    if (state == nullptr) continue;
    state->m_SpinSpeed = c_ringSpinSpeed;
    state->DropStopSpin(c_ringSpinPause);
  }
}

// Leaves the spin speed alone, because DropRingsIn has already set it for the whole stay on this
// screen.
void gmScreenPrGRingGizmiteSelect::RestartRings() {
  for (int ring = 0; ring < c_ringCount; ++ring) {
    if (gmMovingObjectState* state = gmScreenPrGRingGizmiteSelectImpl::ChoiceRing(ring)) state->FadeAndGrowOutThenDropIn();
  }
}

// The order matters: the slot is read and checked first, then the found and attached robots, and
// the effects are filled from all three.
void gmScreenPrGRingGizmiteSelect::ExecTransition_MoveIn() {
  using namespace gmScreenPrGRingGizmiteSelectImpl;
  // Drops a request noted earlier, so that it cannot open the panel on the first input here.
  m_controls.ClearInfoRequest();
  m_slot = gmUITempData::m_Slot;
  // The slot indexes the robot sets: without one chosen by the loadout there is nothing to offer.
  if (m_slot < 0 || m_slot >= c_slotCount) {
    const std::string* name = GetName();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmScreenPrGRingGizmiteSelect: screen \"%s\" entered without a companion-robot slot (slot %d)\n",
        name != nullptr ? name->c_str() : "", m_slot));
    qorFatalErrorMinimal();
  }
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  // Without progress data nothing counts as found, and Select then refuses whatever is
  // highlighted.
  m_found = progress != nullptr ? progress->GetUnlockedGizmites() : 0;
  const gmMetaGameHeliantData* hero = ChoiceHero();
  m_attached = hero != nullptr ? hero->GetAttachedGizmiteUI(m_slot) : 0;
  gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance();
  if (effects != nullptr) {
    // The effects answer with the robot to highlight first. Both fields take it, so no move seems
    // to be under way: the stick click in ProcessInput depends on the two being different.
    m_selected = m_previous = effects->SetGizmiteSelectSymbolsState(0, GetSlotSet(m_slot), m_found, m_attached, 0);
    // Fills the second ring, chosen by the last argument. Its result is ignored, so the highlight
    // starts from the answer for the slot's own set.
    if (m_slot == 1) effects->SetGizmiteSelectSymbolsState(0, m_slot3FreeGizmites, m_found, m_attached, 1);
  } else {
    m_selected = m_previous = 0;
  }
  DropRingsIn();
  if (gmUICameraHandler* cameras = gmUICameraHandler::GetInstance()) {
    gmUICameraWayPoint* wayPoint = cameras->FindWayPoint(UIGizmiteSetupCam);
    if (wayPoint != nullptr && cameras->GetCurrentCamera() != nullptr) cameras->GetCurrentCamera()->SetTargetNode(wayPoint);
  }
}

void gmScreenPrGRingGizmiteSelect::ExecTransition_MoveOut() {
  if (gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance()) effects->SetGizmiteSelectSymbolsState(1, 0, 0, 0, 0);
  for (int ring = 0; ring < c_ringCount; ++ring) {
    gmMovingObjectState* state = gmScreenPrGRingGizmiteSelectImpl::ChoiceRing(ring);
    if (state == nullptr) continue;
    state->SlideRingUp(0.0f);
    // Undoes the speed set by DropRingsIn; without this the rings would carry this screen's spin
    // into the next one.
    state->m_SpinSpeed = gmUIRingEffects::GetRingSpinningSpeed(ring);
  }
}

void gmScreenPrGRingGizmiteSelect::Update(float dt) {
  using namespace gmScreenPrGRingGizmiteSelectImpl;
  // The info button is noted here and answered in ProcessInput, which clears the request.
  m_controls.NoteInfoRequest(GetTransitionState());
  // A new robot keeps its mark until the rings have dropped in and spin again with it highlighted.
  gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  const gmMovingObjectState* ring = ChoiceRing(kSettlingRing);
  // Tests the highlighted robot's bit, so one passed over before the rings settle keeps its mark.
  // With nothing highlighted the AND is 0 and no mark is touched.
  if (progress != nullptr && ring != nullptr && (progress->GetNewlyUnlockedGizmites() & m_selected) != 0 &&
      ring->m_Settled && ring->m_Spinning && ring->m_SpinPause <= 0.0f) {
    progress->RemoveNewlyUnlockedGizmite(m_selected);
  }
  feScreen::Update(dt);
}

// Works in a fixed order: rotation sound, then the panel's claim on the input, then the ring
// commands, the info request and the stick click. The base class gets the input in every case.
const char* gmScreenPrGRingGizmiteSelect::ProcessInput(feInput input, fePlayer player) {
  using namespace gmScreenPrGRingGizmiteSelectImpl;
  const gmInputManager* pad = gmInputManager::GetInstance();
  // Tells a direction button from the stick. The scroll sound in the cases below is for buttons;
  // the stick has its own latched click near the end.
  const bool buttonPress = pad != nullptr && (pad->WasPressed(kChoicePlayer, gmRingScreenControls::c_commandLeft) ||
                                              pad->WasPressed(kChoicePlayer, gmRingScreenControls::c_commandRight));
  gmUIGizmiteEffects* effects = gmUIGizmiteEffects::GetInstance();
  if (effects != nullptr) m_controls.UpdateRotationSound(effects->m_Ring1.m_Roots[0].GetRotationToGo(), gmSoundID_UI_Menu_Rotate);
  gmItemExtraInfo& panel = gmRingScreenControls::RequireExtraInfo(*this);
  gmItemHelpText& help = gmRingScreenControls::RequireHelpText(*this);
  feSystem* system = GetParentSystem();
  // While the panel holds the input none of these cases runs, so the ring cannot turn behind it.
  if (!m_controls.PanelHoldsInput(input, panel, help, c_helpKey, "")) {
    switch (input) {
      case feInput_Left:
      case feInput_Right: {
        // The old robot is kept before the turn, because ShownGizmite describes it until the rings
        // have settled.
        m_previous = m_selected;
        m_selected = effects != nullptr ? effects->SetGizmiteSelectSymbolsSelection(input == feInput_Right, false) : 0;
        // The same bit coming back means the highlight did not move, so the rings stay as they are
        // and the dead sound plays.
        if (m_selected != m_previous) {
          RestartRings();
          if (buttonPress) gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
        } else {
          gmUIFrontEnd::PlaySound(gmSoundID_UI_Dead);
        }
        break;
      }
      case feInput_Up:
      case feInput_Down:
        // Only slot 1 has a second ring to change to.
        if (m_slot != 1) break;
        m_previous = m_selected;
        m_selected = effects != nullptr ? effects->SetGizmiteSelectSymbolsSelection(false, true) : 0;
        RestartRings();
        if (buttonPress) gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
        break;
      case feInput_Select:
        // Also refuses an empty highlight, since 0 shares no bit with the found set.
        if ((m_selected & m_found) != 0) {
          if (gmMetaGameHeliantData* hero = ChoiceHero()) {
            // Attaches first, then empties the other slot if it holds the same robot. Choosing
            // robot 8 for slot 1 while slot 3 has it leaves slot 3 empty; a different robot there
            // stays.
            hero->AttachGizmite(m_slot, m_selected);
            // R2 and L2 share the free L2 robots: one robot sits on one of them only.
            if (m_slot == 3 && hero->GetAttachedGizmiteUI(1) == m_selected) hero->DettachGizmite(1);
            if (m_slot == 1 && hero->GetAttachedGizmiteUI(3) == m_selected) hero->DettachGizmite(3);
          }
          if (effects != nullptr) {
            effects->SetState(0, -1);
            effects->SetModelState(-1, 0, 0);
          }
          if (system != nullptr) system->GoToScreen(c_loadoutScreen, true);
          gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
        } else {
          gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
        }
        m_controls.StopRotationSound();
        break;
      case feInput_Cancel:
        // Leaves the slot as it was, since attaching happens under Select alone.
        if (system != nullptr) system->GoToScreen(c_loadoutScreen, true);
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
        m_controls.StopRotationSound();
        break;
      default:
        break;
    }
  }
  // Handled after the switch, so the panel describes the robot highlighted by this very input. The
  // request is cleared first, so one press toggles the panel once.
  if (m_controls.IsInfoRequested()) {
    m_controls.ClearInfoRequest();
    if (const gmMetaGameGizmiteStaticData* record = ChoiceRecord(m_selected)) {
      panel.SetInfo(record->GetNameKey().c_str(), record->m_icon, record->m_team, true, m_selected);
    } else {
      panel.SetInfo(c_nullKey, kEmptyIcon, kNoTeam, true, m_selected);
    }
    m_controls.TogglePanel(panel, help, c_helpKey, "");
  }
  // The stick clicks once a deflection, and only when it moved the highlight.
  const float x = pad != nullptr ? pad->GetAxis(kChoicePlayer, gmRingScreenControls::c_commandAxisX) : 0.0f;
  // With the highlight moved, deflections of 0.7, 0.8, 0.3 and 0.6 give a click, silence, a
  // release of the latch and a new click.
  if ((x > kStickClick || x < -kStickClick) && m_selected != m_previous) {
    if (!m_stickLatch) gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
    m_stickLatch = true;
  } else {
    m_stickLatch = false;
  }
  return feScreen::ProcessInput(input, player);
}

// A missing ring counts as settled, so the texts then follow the selection at once.
std::uint64_t gmScreenPrGRingGizmiteSelect::ShownGizmite() const {
  const gmMovingObjectState* ring = gmScreenPrGRingGizmiteSelectImpl::ChoiceRing(gmScreenPrGRingGizmiteSelectImpl::kSettlingRing);
  return ring == nullptr || ring->m_Settled ? m_selected : m_previous;
}

// Draws nothing for a robot without a record or with no cost.
void gmScreenPrGRingGizmiteSelect::RenderPower(std::uint64_t gizmite) {
  using namespace gmScreenPrGRingGizmiteSelectImpl;
  const gmMetaGameGizmiteStaticData* record = ChoiceRecord(gizmite);
  const int cost = record != nullptr ? record->m_powerCost : 0;
  if (cost == 0) return;
  const std::string caption = gmStringTable::Translate(c_powerKey);
  const float width = ChoiceMeasure(*m_smallText, caption);
  const float x = PowerCaptionX(cost, width);
  ChoiceDraw(*m_smallText, caption, x, 0.0f);
  gxImmediate::SetTexture(m_pipTexture);
  gxImmediate::SetBlendMode(c_pipBlendMode);
  const int pips = PowerPipCount(cost);
  for (int p = 0; p < pips; ++p) {
    // Continues the example of PowerCaptionX: from x = 158.5 and width 100 the pips start at 273.5
    // and 313.5 and end at 353.5, which leaves 158.5 free on the right as well.
    const float left = x + c_pipGap + width + c_pipWidth * static_cast<float>(p);
    // The pip reaches from -18 up to 0, the caption's own y, and the texture's v runs against y.
    gxImmediate::RenderRect(gxScreenVertex{left, -c_pipHeight, c_pipColour, 0.0f, 1.0f},
                            gxScreenVertex{left + c_pipWidth, 0.0f, c_pipColour, 1.0f, 0.0f});
  }
}

void gmScreenPrGRingGizmiteSelect::Render() {
  using namespace gmScreenPrGRingGizmiteSelectImpl;
  const std::uint64_t shown = ShownGizmite();
  const gmMetaGameGizmiteStaticData* record = ChoiceRecord(shown);
  // These keys stand when no robot is highlighted or its record is missing; otherwise both are
  // built from the record's name key.
  std::string nameKey = c_noGizmiteKey;
  std::string descriptionKey = c_nullKey;
  if (shown != 0 && record != nullptr) {
    nameKey = std::string(c_namePrefix) + record->GetNameKey().c_str();
    descriptionKey = std::string(c_descriptionPrefix) + record->GetNameKey().c_str();
  }
  const std::string name = gmStringTable::Translate(nameKey);
  const std::string description = gmStringTable::Translate(descriptionKey);
  // Centred on 256: a name 200 wide starts at 156.
  ChoiceDraw(*m_nameText, name, kChoiceScreenWidth / 2.0f - ChoiceMeasure(*m_nameText, name) / 2.0f, kNameY);
  ChoiceDraw(*m_smallText, description, kChoiceScreenWidth / 2.0f - ChoiceMeasure(*m_smallText, description) / 2.0f,
             kDescriptionY);
  RenderPower(shown);
  gmScreen::Render();
}

void AddFactoryMethod_gmScreenPrGRingGizmiteSelect(feFactory<feScreen>& factory) {
  factory.Register<gmScreenPrGRingGizmiteSelect>();
}
