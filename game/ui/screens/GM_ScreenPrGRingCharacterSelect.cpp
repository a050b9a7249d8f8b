/*
 * Runs the turntable on which the player looks through three heroes and picks one. The room's
 * character effects hold which hero faces the camera: move-in copies that number into the screen's
 * current, previous and entry heroes, and each turn starts from it and writes the new one back.
 * Input passes the info panel first, then becomes a turn, a choice or a cancel. Choosing and
 * cancelling both set the move-out rate and then ask for the main ring, but only choosing writes
 * the hero into the meta game data. The previous hero is kept so that the name drawn can lag
 * behind until the ring has settled.
 */
#include "game/ui/screens/GM_ScreenPrGRingCharacterSelect.h"

#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Vector2D.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/GM_MovingObjectState.h"
#include "game/ui/room/GM_UICharacterScreensEffects.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/room/GM_UIModelHandler.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundList.h"

#include <algorithm>

// The tables sized by c_heroCount here and below share one index, the hero number: 0 Valcor, 1
// Brisko, 2 Medrix. Reordering one means reordering them all, together with c_selectableHero.
const char* const gmScreenPrGRingCharacterSelect::c_theCharacterNameKeys[c_heroCount] = {
    "KEY_NAME_Valcor", "KEY_NAME_Brisko", "KEY_NAME_Medrix"};
const char* const gmScreenPrGRingCharacterSelect::c_characterSelectWayPoints[c_heroCount] = {
    "UICharacterSelectCamValcor", "UICharacterSelectCamBrisko", "UICharacterSelectCamMedrix"};
const char* const gmScreenPrGRingCharacterSelect::c_mainMenuWayPoints[c_heroCount] = {"UIMainMenuVlc", "UIMainMenuBK",
                                                                                      "UIMainMenuMX"};
// Positions matter here: the idles are taken by index 0 and 1, and Choose reaches the acknowledges
// as 2 plus a draw of 0 to 2, so index 4 is the last one it can ask for.
const char* const gmScreenPrGRingCharacterSelect::c_animationNames[c_animationCount] = {
    "UIIdle01", "UIIdle02", "UIAcknowledge01", "UIAcknowledge02", "UIAcknowledge03"};
const char* const gmScreenPrGRingCharacterSelect::c_statKeys[c_statCount] = {"KEY_POWER", "KEY_SPEED", "KEY_DEFENCE",
                                                                             "KEY_ATTACK"};

namespace {

constexpr char kCharRingHelpFirst[] = "KEY_HELPTEXT_HELIANTSELECT";
constexpr char kCharRingHelpDisabled[] = "KEY_HELPTEXT_HELIANTSELECT_DISABLED";
constexpr char kCharRingHelpSecond[] = "KEY_HELPTEXT_HELIANTSELECT2";
constexpr const char* kCharRingModels[gmScreenPrGRingCharacterSelect::c_heroCount] = {"Char_Valcor", "Char_Brisko",
                                                                                      "Char_Medrix"};
constexpr gmSoundID kCharRingStings[gmScreenPrGRingCharacterSelect::c_heroCount] = {
    gmSoundID_VC_Quip_Selected, gmSoundID_BK_Quip_Selected, gmSoundID_MX_Quip_Selected};
constexpr int kCharRingIdleFirst = 0;
constexpr int kCharRingIdleSecond = 1;

// Both pointers are followed without a test, so the episode data and its hero data must exist
// before the screen is constructed, as the constructor already reads them.
gmMetaGameHeliantData& CharRingData() {
  return *gmMetaGame::GetEpisodeData()->GetHeliantData();
}

gmUICharacterScreensEffects* CharRingEffects() {
  return gmUICharacterScreensEffects::GetInstance();
}

// Without the effects object this answers hero 0, so callers get a usable number either way. The
// value is passed on as the effects hold it; callers that index a table with it check or wrap it
// first.
unsigned short CharRingFacingCamera() {
  const gmUICharacterScreensEffects* effects = CharRingEffects();
  return effects != nullptr ? effects->m_Character : 0;
}

// Gives null for a hero number of 3 or more, which would run past the model table, and when there
// is no model handler. Callers test for null and leave out the animation.
anAnimationController* CharRingController(unsigned short hero, const char* animation) {
  const gmUIModelHandler* models = gmUIModelHandler::GetInstance();
  if (models == nullptr || hero >= gmScreenPrGRingCharacterSelect::c_heroCount) return nullptr;
  return models->GetModelAnimController(kCharRingModels[hero], animation);
}

// The hero's model blends to that animation and out of every other one it plays.
void CharRingGoTo(unsigned short hero, int animation) {
  for (int i = 0; i < gmScreenPrGRingCharacterSelect::c_animationCount; ++i) {
    anAnimationController* controller = CharRingController(hero, gmScreenPrGRingCharacterSelect::c_animationNames[i]);
    if (controller == nullptr) continue;
    if (i == animation) {
      // An animation that is already playing is left alone, so asking for the same one again does
      // not restart its blend.
      if (!controller->IsPlaying()) {
        controller->StartTween(anAnimationTweenType_Smooth, 1.0f, gmScreenPrGRingCharacterSelect::c_blendSeconds);
      }
    } else if (controller->IsPlaying()) {
      controller->StartTween(anAnimationTweenType_Smooth, 0.0f, gmScreenPrGRingCharacterSelect::c_blendSeconds);
    }
  }
}

// The acknowledge drawn from the program's shared random generator: 0, 1 or 2.
int CharRingAcknowledgeDraw() {
  // The top 16 bits are scaled instead of taking a remainder: draws 0 to 21845 give 0, 21846 to
  // 43690 give 1 and 43691 to 65535 give 2, since 65535 * 3 / 65536 rounds down to 2.
  const std::uint32_t draw = StepRandomSeed() >> 16;
  return static_cast<int>((draw * gmScreenPrGRingCharacterSelect::c_acknowledgeCount) / 65536u);
}

// A sting still sounding is stopped before the new one starts. With no music manager nothing
// happens.
void CharRingSting(gmSoundID sting) {
  if (gmMusicManager* music = gmMusicManager::Instance()) {
    music->StopSting(false);
    music->PlaySting(sting, false);
  }
}

void CharRingText(gxxText2D& text, const std::string& line, float x, float y) {
  text.RenderImmediate(line.c_str(), mlVector2D(x, y), 0.0f);
}

}  // namespace

gmScreenPrGRingCharacterSelect::gmScreenPrGRingCharacterSelect()
    : m_statsText(std::make_unique<gxxText2D>(nullptr)),
      m_statsStyle(std::make_unique<gxxText2DStyle>()),
      m_nameText(std::make_unique<gxxText2D>(nullptr)),
      m_nameStyle(std::make_unique<gxxText2DStyle>()),
      m_controls(std::make_unique<gmRingScreenControls>()) {
  m_statsText->SetStyle(*m_statsStyle);
  m_nameText->SetStyle(*m_nameStyle);
  const unsigned short hero = CharRingData().GetHeliant();
  m_current = m_onEntry = hero;
}

gmScreenPrGRingCharacterSelect::~gmScreenPrGRingCharacterSelect() = default;

// A null argument is ignored, which keeps m_controls set for the methods that use it untested. The
// old controls stop their rotation sound first, because the assignment destroys them.
void gmScreenPrGRingCharacterSelect::ReplaceRingControls(std::unique_ptr<gmRingScreenControls> controls) {
  if (controls == nullptr) return;
  m_controls->StopRotationSound();
  m_controls = std::move(controls);
}

// Turns seconds into a fraction per second. An acknowledge of 1.35 s leaves 1.0 s after the 0.35 s
// blend, so the rate is 1 / 1.033, about 0.97; any length up to 0.35 s, including 0, gives 1 /
// 0.033, about 30.
float gmScreenPrGRingCharacterSelect::AcknowledgeMoveOutRate(float length) {
  // A short acknowledge would leave nothing (or less) to move out over: the move-out still takes its frame.
  return 1.0f / (c_acknowledgeFrame + std::max(length - c_blendSeconds, 0.0f));
}

void gmScreenPrGRingCharacterSelect::LoadResources() {
  gmRingScreenControls::RequireHelpText(*this);
  gmRingScreenControls::RequireExtraInfoAs<gmItemExtraInfoHeliant>(*this);
  m_font = gxxFontManager::LoadFont(c_fontName);
  m_statsText->SetFont(m_font);
  m_nameText->SetFont(m_font);
  m_statsStyle->SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_statsStyle->SetSizeScale(c_statsSizeScale);
  m_statsText->SetStyle(*m_statsStyle);
  m_nameStyle->SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_nameStyle->SetSizeScale(c_nameSizeScale);
  m_nameText->SetStyle(*m_nameStyle);
  // The meta game hero is written first and read back, so the three hero fields, the turntable and
  // the player's character all start on the same number.
  CharRingData().SetHeliant(c_selectableHero);
  m_current = m_previous = m_onEntry = CharRingData().GetHeliant();
  if (gmUICharacterScreensEffects* effects = CharRingEffects()) effects->SetCharacterFacingCameraInstant(m_current);
  m_controls->ClearStickLatch();
  feScreen::LoadResources();
}

void gmScreenPrGRingCharacterSelect::UnloadResources() {
  // The null test pairs one unload with one load if this is called twice. Both texts drop the font
  // too, so neither keeps a pointer to it, and Render then draws just the items.
  if (m_font != nullptr) {
    gxxFontManager::UnloadFont(c_fontName);
    m_font = nullptr;
    m_statsText->SetFont(nullptr);
    m_nameText->SetFont(nullptr);
  }
  feScreen::UnloadResources();
  m_controls->StopRotationSound();
}

void gmScreenPrGRingCharacterSelect::ExecTransition_MoveIn() {
  m_controls->ClearInfoRequest();
  if (gmMovingObjectState* ring = gmRingScreenControls::RingState(c_characterRing)) ring->DropStopSpin(c_ringDropPause);
  // This replaces what LoadResources set, as the turntable may have been turned since. The entry
  // hero recorded here is the one Leave turns back to.
  m_current = m_previous = m_onEntry = CharRingFacingCamera();
  if (gmUICharacterScreensEffects* effects = CharRingEffects()) effects->SetCharacterFacingCamera(m_current);
  if (m_current < c_heroCount) gmRingScreenControls::MoveCamera(c_characterSelectWayPoints[m_current]);
  CharRingGoTo(m_current, kCharRingIdleFirst);
  gmRingScreenControls::RequireHelpText(*this).FadeToNewHelpText(kCharRingHelpFirst, kCharRingHelpSecond);
}

void gmScreenPrGRingCharacterSelect::ExecTransition_MoveOut() {
  if (gmMovingObjectState* ring = gmRingScreenControls::RingState(c_characterRing)) {
    ring->FadeAndGrowOutThenSlideUp(c_ringGrowOutScale);
  }
}

// Choose and Leave have already settled m_current by now, so after a cancel it is the entry hero
// that gets the second idle. The blend also takes out the first idle or an acknowledge that is
// still playing.
void gmScreenPrGRingCharacterSelect::ExecTransition_Inactive() {
  CharRingGoTo(m_current, kCharRingIdleSecond);
}

void gmScreenPrGRingCharacterSelect::Update(float dt) {
  // Stopping at zero lets Turn test for a remaining wait with a plain comparison.
  m_turnDelay = std::max(m_turnDelay - dt, 0.0f);
  m_controls->NoteInfoRequest(GetTransitionState());
  feScreen::Update(dt);
}

const char* gmScreenPrGRingCharacterSelect::OwnHelpFirst() const {
  return m_current == c_selectableHero ? kCharRingHelpFirst : kCharRingHelpDisabled;
}

void gmScreenPrGRingCharacterSelect::ApplyOwnHelp() {
  gmRingScreenControls::RequireHelpText(*this).FadeToNewHelpText(OwnHelpFirst(), kCharRingHelpSecond);
}

// A turn asked for during the 0.8 s wait is dropped, not queued. The old hero goes into m_previous
// before m_current changes, because GetShownName shows it until the ring settles.
void gmScreenPrGRingCharacterSelect::Turn(int step, bool button) {
  if (m_turnDelay > 0.0f) return;
  m_turnDelay = c_turnDelay;
  m_previous = m_current;
  const int facing = CharRingFacingCamera() % c_heroCount;
  // Adding c_heroCount keeps the sum from going negative: left from hero 0 is (0 - 1 + 3) % 3 = 2,
  // and right from hero 2 is (2 + 1 + 3) % 3 = 0.
  const auto hero = static_cast<unsigned short>((facing + step + c_heroCount) % c_heroCount);
  if (gmUICharacterScreensEffects* effects = CharRingEffects()) effects->SetCharacterFacingCamera(hero);
  m_current = hero;
  if (gmMovingObjectState* ring = gmRingScreenControls::RingState(c_characterRing)) ring->FadeAndGrowOutThenDropIn();
  ApplyOwnHelp();
  gmRingScreenControls::MoveCamera(c_characterSelectWayPoints[m_current]);
  // The click depends on what ReadButtonsAndStick returned for this input, so a turn taken with a
  // false result is silent.
  if (button) gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
}

void gmScreenPrGRingCharacterSelect::Choose() {
  if (m_current != c_selectableHero) {
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Dead);
    return;
  }
  gmMetaGameHeliantData& hero = CharRingData();
  // The comparison has to come before SetHeliant; afterwards the two would be equal and a change
  // of hero would not ask for the level to be reloaded.
  if (m_current != hero.GetHeliant()) gmUIPreGame::s_ReloadLevel = true;
  hero.SetHeliant(m_current);
  // The acknowledge: drawn at random, blended in from its start over the first idle.
  const int acknowledge = c_firstAcknowledge + CharRingAcknowledgeDraw();
  anAnimationController* chosen = CharRingController(m_current, c_animationNames[acknowledge]);
  // With no controller the length counts as 0, which makes the move-out last the single 0.033 s
  // frame.
  const float length = chosen != nullptr ? chosen->GetLength() : 0.0f;
  SetSpeeds(GetMoveInSpeed(), AcknowledgeMoveOutRate(length));
  if (feSystem* system = GetParentSystem()) system->GoToScreen("MainMenuRing", true);
  if (gmUICharacterScreensEffects* effects = CharRingEffects()) effects->SetState(c_barsHidden);
  // With both fields equal, the name drawn stays the chosen hero's whether or not the ring has
  // settled while it moves out.
  m_previous = m_current;
  gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
  CharRingSting(kCharRingStings[m_current]);
  if (chosen != nullptr) {
    chosen->SetPlaying(false);
    chosen->StartTween(anAnimationTweenType_Smooth, 1.0f, c_blendSeconds);
  }
  if (anAnimationController* idle = CharRingController(m_current, c_animationNames[kCharRingIdleFirst])) {
    idle->StartTween(anAnimationTweenType_Smooth, 0.0f, c_blendSeconds);
  }
  m_controls->StopRotationSound();
  gmRingScreenControls::MoveCamera(c_mainMenuWayPoints[m_current]);
}

// Cancelling leaves the meta game hero as it was and turns the table back to the hero seen on
// entry. The rate of 4 per second makes the move-out last a quarter of a second.
void gmScreenPrGRingCharacterSelect::Leave() {
  if (gmUICharacterScreensEffects* effects = CharRingEffects()) effects->SetCharacterFacingCamera(m_onEntry);
  SetSpeeds(GetMoveInSpeed(), c_cancelMoveOutRate);
  if (feSystem* system = GetParentSystem()) system->GoToScreen("MainMenuRing", true);
  if (gmUICharacterScreensEffects* effects = CharRingEffects()) effects->SetState(c_barsHidden);
  // The hero just looked at becomes the previous one, so its name stays up until the ring settles
  // and does not jump to the entry hero at once.
  m_previous = m_current;
  m_current = m_onEntry;
  gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
  m_controls->StopRotationSound();
}

const char* gmScreenPrGRingCharacterSelect::ProcessInput(feInput input, fePlayer player) {
  const bool button = m_controls->ReadButtonsAndStick();
  if (gmUICharacterScreensEffects* effects = CharRingEffects()) {
    m_controls->UpdateRotationSound(effects->m_HubState.GetRotationToGo(), gmSoundID_UI_HUB_Rotate);
  }
  auto& panel = gmRingScreenControls::RequireExtraInfoAs<gmItemExtraInfoHeliant>(*this);
  gmItemHelpText& help = gmRingScreenControls::RequireHelpText(*this);
  // While the panel holds the input, the hero can't be turned, chosen or left. The info request
  // below is outside this test, so it can still toggle the panel.
  if (!m_controls->PanelHoldsInput(input, panel, help, OwnHelpFirst(), kCharRingHelpSecond)) {
    switch (input) {
      case feInput_Left:
        Turn(-1, button);
        break;
      case feInput_Right:
        Turn(1, button);
        break;
      case feInput_Select:
        Choose();
        break;
      case feInput_Cancel:
        Leave();
        break;
      default:
        break;
    }
  }
  if (m_controls->IsInfoRequested()) {
    // One toggle a press, however many inputs the frame brings.
    m_controls->ClearInfoRequest();
    // The panel is filled before it is toggled. Both this and OwnHelpFirst read m_current after
    // the switch, so a turn taken by the same call is already counted.
    panel.SetInfoHeliant(m_current);
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
    m_controls->TogglePanel(panel, help, OwnHelpFirst(), kCharRingHelpSecond);
  }
  return feScreen::ProcessInput(input, player);
}

// While the ring is unsettled the previous hero's name is given, so the text changes once the ring
// has come to rest. With no ring the current hero is used at once, and a number of 3 or more gives
// an empty string, which Render skips.
std::string gmScreenPrGRingCharacterSelect::GetShownName() const {
  const gmMovingObjectState* ring = gmRingScreenControls::RingState(c_characterRing);
  const unsigned short hero = ring == nullptr || ring->m_Settled ? m_current : m_previous;
  return hero < c_heroCount ? gmStringTable::Translate(c_theCharacterNameKeys[hero]) : std::string();
}

void gmScreenPrGRingCharacterSelect::Render() {
  if (m_font != nullptr) {
    const std::string name = GetShownName();
    if (!name.empty()) CharRingText(*m_nameText, name, c_nameX, c_nameY);
    for (int stat = 0; stat < c_statCount; ++stat) {
      const std::string caption = gmStringTable::Translate(c_statKeys[stat]);
      mlVector2D size(0.0f, 0.0f);
      const float width = m_statsText->GetLength(caption.c_str(), &size);
      // Centres each caption on x 256 by its measured width: one 100 wide starts at 256 - 50 =
      // 206.
      CharRingText(*m_statsText, caption, c_layoutWidth / 2.0f - width / 2.0f, c_statYs[stat]);
    }
  }
  gmScreen::Render();
}

void AddFactoryMethod_gmScreenPrGRingCharacterSelect(feFactory<feScreen>& factory) {
  factory.Register<gmScreenPrGRingCharacterSelect>();
}
