// The menu the game shows while paused: resume, the last HQ message again, the audio settings, invert-Y and
// look spring, and quit (asked again on "ConfirmQuit"). The pause button closes it once it is fully in.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenInGPause : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenInGPause";
  enum Row { Row_Resume, Row_LastHQComm, Row_AudioSettings, Row_InvertY, Row_LookSpring, Row_Quit, Row_Count };
  static constexpr char c_helpTextItem[] = "HelpText";
  static constexpr char c_audioSettingsResponse[] = "%InGAudioSettings";
  static constexpr char c_confirmQuitResponse[] = "%ConfirmQuit";
  static constexpr char c_pauseHelpKey[] = "KEY_HELPTEXT_INGAMEPAUSE";
  static constexpr char c_invertHelpKey[] = "KEY_HELPTEXT_INGAMEYINVERT";
  static constexpr float c_LookSpringAmount = 0.75f;
  // The pause button, and "UI_InGame_Select".
  static constexpr int c_pauseCommand = 18;
  static constexpr int c_selectSound = 437;

  const char* GetType() const override { return Type; }
  // The rows from the options and the HQ message; after a quit question, the answer acted on.
  void ExecTransition_MoveIn() override;
  // The look spring reaches the player's camera.
  void ExecTransition_MoveOut() override;
  void Update(float dt) override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }

  bool IsQuitReturn() const { return m_quitReturn; }

  // Ends and reopens the audio device's frame, so that a sound started while the game is paused is heard at
  // once (the pause menu, the companion menus and the episode ends use it).
  static void FlushAudioFrame();
  // "UI_InGame_Select" through the one-shot player.
  static void PlaySelect();

 private:
  void setRows();

  bool m_quitReturn = false;
};

using gmScreenInGPauseFactoryMethod = feFactoryMethod<gmScreenInGPause, feScreen>;
