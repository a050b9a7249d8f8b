// The screen of a lost episode (the hero's energy gone): continue from the last save, back to the
// headquarters, or quit (asked again on "ConfirmQuit").
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenInGEpisodeLost : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenInGEpisodeLost";
  enum Row { Row_Continue, Row_ReturnToHQ, Row_Quit, Row_Count };
  static constexpr char c_confirmQuitResponse[] = "%ConfirmQuit";
  static constexpr char c_headquartersScreen[] = "MainMenuRing";
  // The episode whose alternative directory depends on a warp gate having been used.
  static constexpr int c_gateEpisode = 5;
  // The meta game's state after a continue.
  static constexpr int c_continueState = 8;
  static constexpr float c_continueFade = 1.0f;

  const char* GetType() const override { return Type; }
  // The rows; after a quit question, the answer acted on.
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }

  bool IsQuitReturn() const { return m_quitReturn; }

 private:
  bool m_quitReturn = false;
};

using gmScreenInGEpisodeLostFactoryMethod = feFactoryMethod<gmScreenInGEpisodeLost, feScreen>;
