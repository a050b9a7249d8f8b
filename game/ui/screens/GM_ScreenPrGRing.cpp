/*
 * Runs a main menu shaped as a ring of five faces, each leading to another screen. The ring
 * effects hold the face on show, while this class keeps the current and previous face to choose
 * the label and help text. The move-in lowers the title and label rings and reads the starting
 * face; ProcessInput turns the ring or opens the face's screen; the move-out raises the rings.
 * ExecTransition_Inactive then uses the last current face to set the camera and option screens for
 * what follows.
 */
#include "game/ui/screens/GM_ScreenPrGRing.h"

#include "foundation/maths/ML_Vector2D.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenPrGRingGizmiteButtonSelect.h"
#include "game/ui/GM_MovingObjectState.h"
#include "game/ui/room/GM_UICharacterScreensEffects.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/room/GM_UIOptionsScreensEffects.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"
#include "graphics/scene/GX_SceneNode.h"

// The face number indexes this table, the help texts, the target screens and the translated labels
// alike. Changing the order means changing all of them together with the face constants below.
const char* const gmScreenPrGRing::c_RingKeys[c_faceCount] = {"KEY_MAINMENU_EXIT", "KEY_MAINMENU_OPTIONS",
                                                              "KEY_MAINMENU_MISSIONS", "KEY_MAINMENU_GIZMITES",
                                                              "KEY_MAINMENU_HELIANTS"};
const char* const gmScreenPrGRing::c_RingHelpTextKeys[c_faceCount] = {
    "KEY_HELPTEXT_MAINMENU_EXIT", "KEY_HELPTEXT_MAINMENU_OPTIONS", "KEY_HELPTEXT_MAINMENU_MISSIONS",
    "KEY_HELPTEXT_MAINMENU_GIZMITES", "KEY_HELPTEXT_MAINMENU_HELIANTS"};
const char* const gmScreenPrGRing::c_RingScreens[c_faceCount] = {"ExitScreen", "OptionsScreen", "LevelSelectRing",
                                                                 "GizmiteButtonSelect", "CharacterSelectRing"};
// Indexed by the character number, 0 to 2, not by face.
const char* const gmScreenPrGRing::c_mainMenuWayPoints[3] = {"UIMainMenuVlc", "UIMainMenuBK", "UIMainMenuMX"};

namespace {

constexpr int kMainRingOptionsFace = 1;
constexpr int kMainRingExitFace = 0;
constexpr int kMainRingLoadoutFace = 3;
// Option-screen effects: 0 away, 1 gone without the camera, 2 shown.
constexpr int kMainRingOptionsAway = 0;
constexpr int kMainRingOptionsGone = 1;
constexpr int kMainRingOptionsShown = 2;

// Falls back to face 0 without ring effects. The value comes from outside and is not checked here,
// so callers test its range or wrap it before indexing a table.
int MainRingShownFace() {
  const gmUIRingEffects* rings = gmUIRingEffects::GetInstance();
  return rings != nullptr ? rings->m_MainMenuRingFace : 0;
}

void MainRingOptionsState(int state) {
  if (gmUIOptionsScreensEffects* options = gmUIOptionsScreensEffects::GetInstance()) options->SetState(state);
}

// The label ring at that scale, as node, motion and rest.
void MainRingLabelScale(float scale) {
  gmMovingObjectState* label = gmRingScreenControls::RingState(gmScreenPrGRing::c_labelRing);
  if (label == nullptr) return;
  if (label->m_Node != nullptr) label->m_Node->SetScale(scale);
  label->m_Scale = scale;
  label->m_RestScale = scale;
}

}  // namespace

gmScreenPrGRing::gmScreenPrGRing()
    : m_text(std::make_unique<gxxText2D>(nullptr)),
      m_style(std::make_unique<gxxText2DStyle>()),
      m_controls(std::make_unique<gmRingScreenControls>()) {
  m_text->SetStyle(*m_style);
}

gmScreenPrGRing::~gmScreenPrGRing() = default;

void gmScreenPrGRing::ReplaceRingControls(std::unique_ptr<gmRingScreenControls> controls) {
  // A null argument is refused because the other methods use m_controls without a test. The old
  // controls stop their sound before the move destroys them.
  if (controls == nullptr) return;
  m_controls->StopRotationSound();
  m_controls = std::move(controls);
}

void gmScreenPrGRing::LoadResources() {
  gmRingScreenControls::RequireHelpText(*this);
  m_font = gxxFontManager::LoadFont(c_fontName);
  m_text->SetFont(m_font);
  m_style->SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_style->SetSizeScale(c_labelSizeScale);
  m_text->SetStyle(*m_style);
  // The labels are translated once here and drawn from this cache; m_currentFace and
  // m_previousFace only pick an entry.
  for (int face = 0; face < c_faceCount; ++face) m_faceLabels[face] = gmStringTable::Translate(c_RingKeys[face]);
  feScreen::LoadResources();
  m_controls->ClearStickLatch();
}

void gmScreenPrGRing::UnloadResources() {
  // A set m_font means one load is outstanding. Clearing it, and the text's pointer with it, keeps
  // a second unload from releasing the font twice.
  if (m_font != nullptr) {
    gxxFontManager::UnloadFont(c_fontName);
    m_font = nullptr;
    m_text->SetFont(nullptr);
  }
  feScreen::UnloadResources();
  m_controls->StopRotationSound();
}

void gmScreenPrGRing::ExecTransition_MoveIn() {
  const gmUICharacterScreensEffects* characters = gmUICharacterScreensEffects::GetInstance();
  const unsigned short character = characters != nullptr ? characters->m_Character : 0;
  // The number is unsigned, so this one test keeps it inside both tables of three. For a higher
  // number the camera and the drop heights stay as they are; without character effects number 0 is
  // used.
  if (character <= 2) {
    for (const char* ring : {c_titleRing, c_labelRing}) {
      if (gmMovingObjectState* state = gmRingScreenControls::RingState(ring)) {
        state->m_ExtraDropHeight = c_extraDropHeights[character];
      }
    }
    gmRingScreenControls::MoveCamera(c_mainMenuWayPoints[character]);
  }
  if (gmMovingObjectState* title = gmRingScreenControls::RingState(c_titleRing)) title->SlideRingDown(0.0f);
  MainRingLabelScale(c_labelRingScale);
  if (gmMovingObjectState* label = gmRingScreenControls::RingState(c_labelRing)) {
    label->DropStopSpin(c_labelRingDropPause);
  }
  MainRingOptionsState(kMainRingOptionsAway);
  // Both faces start equal, so GetShownLabel gives the same label whether or not the label ring
  // has settled.
  m_currentFace = m_previousFace = MainRingShownFace();
  if (m_currentFace >= 0 && m_currentFace < c_faceCount) {
    gmRingScreenControls::RequireHelpText(*this).FadeToNewHelpText(c_RingHelpTextKeys[m_currentFace], "");
  }
}

void gmScreenPrGRing::ExecTransition_MoveOut() {
  for (const char* ring : {c_titleRing, c_labelRing}) {
    if (gmMovingObjectState* state = gmRingScreenControls::RingState(ring)) {
      // Undoes the height set at move-in, so that it does not stay behind in ring state that is
      // looked up by name and outlives this transition.
      state->m_ExtraDropHeight = 0.0f;
      state->SlideRingUp(0.0f);
    }
  }
}

void gmScreenPrGRing::ExecTransition_Inactive() {
  // The options and exit faces both show the option screens, from different way points; other
  // faces leave the camera alone. This relies on m_currentFace still being the face that was
  // chosen.
  if (m_currentFace == kMainRingOptionsFace) {
    gmRingScreenControls::MoveCamera("UIOptionsScreen1");
    MainRingOptionsState(kMainRingOptionsShown);
  } else if (m_currentFace == kMainRingExitFace) {
    gmRingScreenControls::MoveCamera("UIOptionsScreen2");
    MainRingOptionsState(kMainRingOptionsShown);
  } else {
    MainRingOptionsState(kMainRingOptionsGone);
  }
  // Restores the scale that the move-in changed; the move-out leaves it as it is.
  MainRingLabelScale(1.0f);
}

const char* gmScreenPrGRing::ProcessInput(feInput input, fePlayer player) {
  // Read on every call, whatever the input. The result only decides whether a turn plays the
  // scroll sound; the ring turns either way.
  const bool button = m_controls->ReadButtonsAndStick();
  if (const gmMovingObjectState* title = gmRingScreenControls::RingState(c_titleRing)) {
    m_controls->UpdateRotationSound(title->GetRotationToGo(), gmSoundID_UI_Menu_Rotate);
  }
  gmUIRingEffects* rings = gmUIRingEffects::GetInstance();
  if (input == feInput_Left || input == feInput_Right) {
    // Saved before the new face is set, since GetShownLabel needs the old one while the label ring
    // is still moving.
    m_previousFace = m_currentFace;
    const int shown = MainRingShownFace();
    const int step = input == feInput_Right ? c_faceCount - 1 : 1;
    // Adding 4 modulo 5 steps back by one, so right from face 0 gives 4, and left from face 4
    // gives (4 + 1) % 5 = 0. The inner part brings a negative face into range first: -1 becomes 4.
    // The step starts from the ring's own face, not from m_currentFace.
    m_currentFace = ((shown % c_faceCount + c_faceCount) % c_faceCount + step) % c_faceCount;
    if (rings != nullptr) rings->SpinMainMenuRing(m_currentFace);
    if (gmMovingObjectState* label = gmRingScreenControls::RingState(c_labelRing)) label->FadeAndGrowOutThenDropIn();
    gmRingScreenControls::RequireHelpText(*this).FadeToNewHelpText(c_RingHelpTextKeys[m_currentFace], "");
    if (button) gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
  } else if (input == feInput_Select) {
    const int face = MainRingShownFace();
    if (face == kMainRingLoadoutFace) {
      // The loadout compares against this on its way out to decide whether the level needs reloading.
      gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
      const gmMetaGameHeliantData* hero = episode != nullptr ? episode->GetHeliantData() : nullptr;
      // Taken before GoToScreen below, so the set is in place when the next screen starts. Without
      // an episode or hero the earlier value stays.
      if (hero != nullptr) gmScreenPrGRingGizmiteButtonSelect::m_MoveInEquippedSet = hero->GetAttachedGizmites();
    }
    // A face outside the table opens nothing, yet the select sound still plays and the rotation
    // sound still stops.
    if (face >= 0 && face < c_faceCount) {
      if (feSystem* system = GetParentSystem()) system->GoToScreen(c_RingScreens[face], true);
    }
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
    m_controls->StopRotationSound();
  }
  return feScreen::ProcessInput(input, player);
}

const std::string& gmScreenPrGRing::GetShownLabel() const {
  const gmMovingObjectState* label = gmRingScreenControls::RingState(c_labelRing);
  // After a turn from face 2 to 3, face 2's label is returned until the label ring has settled,
  // then face 3's. Without a label ring the current face counts at once.
  const int face = label == nullptr || label->m_Settled ? m_currentFace : m_previousFace;
  // Static because the function returns a reference, which has to outlive the call.
  static const std::string kNoLabel;
  return face >= 0 && face < c_faceCount ? m_faceLabels[face] : kNoLabel;
}

void gmScreenPrGRing::Render() {
  const std::string& label = GetShownLabel();
  if (m_font != nullptr && !label.empty()) {
    mlVector2D size(0.0f, 0.0f);
    const float width = m_text->GetLength(label.c_str(), &size);
    // Half the measured width is taken off the layout's centre, so a label 100 wide starts 50 left
    // of it.
    m_text->RenderImmediate(label.c_str(), mlVector2D(c_layoutWidth / 2.0f - width / 2.0f, 0.0f), 0.0f);
  }
  gmScreen::Render();
}

// Makes the screen known to the factory, which has to happen before the factory is asked to create
// one.
void AddFactoryMethod_gmScreenPrGRing(feFactory<feScreen>& factory) {
  factory.Register<gmScreenPrGRing>();
}
