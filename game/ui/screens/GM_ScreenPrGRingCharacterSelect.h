// The character face of the main ring: the three heroes stand on a turntable in the room; left and right
// turn the next one to the camera, the screen writes the hero's name and the captions of the four stat bars,
// and Select makes the hero facing the camera the player's character. Only Brisko (1) can be chosen: the
// others can be looked at, their help line reads as disabled and Select refuses them. The chosen hero plays
// one of three acknowledge animations and its voice sting while the screen moves back to the main ring.
#pragma once
#include "game/ui/screens/GM_RingScreenControls.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/framework/FE_Factory.h"

#include <memory>
#include <string>

class anAnimationController;
class gxxFont;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmScreenPrGRingCharacterSelect : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenPrGRingCharacterSelect";
  static constexpr int c_heroCount = 3;
  // The one hero that can be chosen.
  static constexpr unsigned short c_selectableHero = 1;
  static const char* const c_theCharacterNameKeys[c_heroCount];
  static const char* const c_characterSelectWayPoints[c_heroCount];
  static const char* const c_mainMenuWayPoints[c_heroCount];
  static constexpr int c_animationCount = 5;
  // "UIIdle01", "UIIdle02", then the three acknowledges.
  static const char* const c_animationNames[c_animationCount];
  static constexpr int c_firstAcknowledge = 2;
  static constexpr int c_acknowledgeCount = 3;
  static constexpr float c_blendSeconds = 0.35f;
  // Seconds before the next turn is taken.
  static constexpr float c_turnDelay = 0.8f;
  // The move-out after a choice lasts the acknowledge past its blend, plus this one frame; never less than it.
  static constexpr float c_acknowledgeFrame = 0.033f;
  // Cancel's move-out rate (fraction per second).
  static constexpr float c_cancelMoveOutRate = 4.0f;
  static constexpr char c_fontName[] = "6mill_col";
  static constexpr float c_statsSizeScale = 1.4f;
  static constexpr float c_nameSizeScale = 1.2f;
  static constexpr char c_characterRing[] = "A_Ring_CHAR";
  static constexpr float c_ringDropPause = 2.3f;
  static constexpr float c_ringGrowOutScale = 4.0f;
  static constexpr float c_layoutWidth = 512.0f;
  static constexpr float c_nameX = 0.0f;
  static constexpr float c_nameY = 64.0f;
  // Stat captions by row: power, speed, defence, attack.
  static constexpr int c_statCount = 4;
  static const char* const c_statKeys[c_statCount];
  static constexpr float c_statYs[c_statCount] = {248.0f, 312.0f, 376.0f, 440.0f};
  // Bar state the character effects take when the screen leaves.
  static constexpr int c_barsHidden = 2;

  gmScreenPrGRingCharacterSelect();
  ~gmScreenPrGRingCharacterSelect() override;
  const char* GetType() const override { return Type; }

  // Takes the hero the turntable shows, drops the character ring, moves the camera to the hero and blends
  // the hero to its first idle.
  void ExecTransition_MoveIn() override;
  // The character ring fades and grows out, then slides up.
  void ExecTransition_MoveOut() override;
  // The hero goes to its second idle.
  void ExecTransition_Inactive() override;
  // The fonts; the player's character becomes Brisko and the turntable shows him at once. The screen's
  // "HelpText" and "ExtraInfo" must be there.
  void LoadResources() override;
  void UnloadResources() override;
  void Update(float dt) override;
  // The hero's name and the stat captions, then the items.
  void Render() override;
  const char* ProcessInput(feInput input, fePlayer player) override;

  // The move-out rate after choosing a hero whose acknowledge lasts `length` seconds.
  static float AcknowledgeMoveOutRate(float length);

  unsigned short GetCurrent() const { return m_current; }
  unsigned short GetPrevious() const { return m_previous; }
  unsigned short GetOnEntry() const { return m_onEntry; }
  float GetTurnDelay() const { return m_turnDelay; }
  // The name that Render draws now (empty for a hero out of range).
  std::string GetShownName() const;
  gmRingScreenControls& GetRingControls() { return *m_controls; }
  // Another source of the rotation loop's voice.
  void ReplaceRingControls(std::unique_ptr<gmRingScreenControls> controls);

 private:
  // Help line by the current hero: disabled for any hero but Brisko.
  void ApplyOwnHelp();
  const char* OwnHelpFirst() const;
  // Left (-1) or right (+1) on the turntable.
  void Turn(int step, bool button);
  void Choose();
  void Leave();

  unsigned short m_current = 0;
  unsigned short m_previous = 0;
  unsigned short m_onEntry = 0;
  std::unique_ptr<gxxText2D> m_statsText;
  gxxFont* m_font = nullptr;
  std::unique_ptr<gxxText2DStyle> m_statsStyle;
  std::unique_ptr<gxxText2D> m_nameText;
  std::unique_ptr<gxxText2DStyle> m_nameStyle;
  float m_turnDelay = 0.0f;
  std::unique_ptr<gmRingScreenControls> m_controls;
};

using gmScreenPrGRingCharacterSelectFactoryMethod = feFactoryMethod<gmScreenPrGRingCharacterSelect, feScreen>;

void AddFactoryMethod_gmScreenPrGRingCharacterSelect(feFactory<feScreen>& factory);
