// What every ring screen of the front end does the same way: the click of the stick once a deflection, the
// loop that sounds while a ring still has far to turn, the information panel's toggle with its help line,
// and the items "HelpText" and "ExtraInfo" that the screens cannot do without. A ring screen owns one.
#pragma once
#include "game/ui/framework/FE_Item.h"
#include "game/ui/framework/FE_Screen.h"
#include "sound/game/GM_SoundID.h"

#include <string>

class feScreen;
class gmItemExtraInfo;
class gmMovingObjectState;
class gmItemHelpText;

class gmRingScreenControls {
 public:
  // Game input commands, read for player 0.
  static constexpr int c_commandLeft = 19;
  static constexpr int c_commandRight = 20;
  static constexpr int c_commandInfo = 26;
  static constexpr int c_commandAxisX = 27;
  // The stick clicks beyond this and is free again within it.
  static constexpr float c_stickClick = 0.5f;
  // The rotation loop starts above the first share of a half turn still to go and stops below the second.
  static constexpr float c_rotationStart = 0.3f;
  static constexpr float c_rotationStop = 0.2f;
  static constexpr char c_helpTextItem[] = "HelpText";
  static constexpr char c_extraInfoItem[] = "ExtraInfo";
  static constexpr char c_extraInfoHelp[] = "KEY_HELPTEXT_EXTRAINFO";

  virtual ~gmRingScreenControls() = default;

  // A frame's start: true when the left or right button was pressed this frame; a new deflection of the
  // stick plays "UI_Scroll" once, however long the repeat runs.
  bool ReadButtonsAndStick();
  void ClearStickLatch() { m_stickLatch = false; }
  bool IsStickLatched() const { return m_stickLatch; }

  // The rotation loop by how much of a half turn the ring still has to go (0 to 1): one voice at most.
  void UpdateRotationSound(float rotationToGo, gmSoundID loop);
  // The voice stopped and forgotten.
  void StopRotationSound();
  unsigned int GetRotationVoice() const { return m_rotationVoice; }

  // While the screen is active, whether the info command was pressed this frame (kept otherwise).
  void NoteInfoRequest(feTransition screenMode);
  void ClearInfoRequest() { m_infoRequest = false; }
  bool IsInfoRequested() const { return m_infoRequest; }
  // After the panel was filled: a hidden panel slides in with the panel's help line, a shown one slides out
  // and the screen's own help line comes back; one still sliding only keeps its new texts.
  void TogglePanel(gmItemExtraInfo& panel, gmItemHelpText& help, const std::string& ownFirst,
                   const std::string& ownSecond) const;
  // While the panel is not hidden it holds every input: Cancel hides it, restores the screen's help line and
  // plays "UI_Cancel". True when the panel held the input.
  bool PanelHoldsInput(feInput input, gmItemExtraInfo& panel, gmItemHelpText& help, const std::string& ownFirst,
                       const std::string& ownSecond) const;

  // The front-end camera glides to the way point of that name; nothing without a camera or such a way point.
  static void MoveCamera(const char* wayPoint);
  // The moving-object state of the room ring of that name; null without the ring effects or such a ring.
  static gmMovingObjectState* RingState(const char* ring);

  // The screen's items; a screen without them cannot run: fatal, naming the screen and the item.
  static gmItemHelpText& RequireHelpText(const feScreen& screen);
  static gmItemExtraInfo& RequireExtraInfo(const feScreen& screen);
  // The panel as the screen's own kind of panel; another kind is as fatal as none.
  template <class Panel>
  static Panel& RequireExtraInfoAs(const feScreen& screen) {
    auto* panel = dynamic_cast<Panel*>(screen.GetItem(c_extraInfoItem));
    if (panel == nullptr) MissingItem(screen, c_extraInfoItem, Panel::Type);
    return *panel;
  }
  // Fatal: the screen lacks the item of that kind.
  [[noreturn]] static void MissingItem(const feScreen& screen, const char* item, const char* kind);

 protected:
  // The looping voice (immediate, non-positional, pan 0): its unique ID, 0 when none started.
  virtual unsigned int StartLoop(gmSoundID loop);
  virtual void StopLoop(unsigned int voice);

 private:
  bool m_stickLatch = false;
  unsigned int m_rotationVoice = 0;
  bool m_infoRequest = false;
};
