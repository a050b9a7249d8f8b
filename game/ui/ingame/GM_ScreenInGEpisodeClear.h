// The screen of a won episode: one row, Continue, which goes to the autosave screen and leaves the episode.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenInGEpisodeClear : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenInGEpisodeClear";
  static constexpr char c_autosaveScreen[] = "CardAutosaveTest";

  const char* GetType() const override { return Type; }
  void ExecTransition_MoveIn() override;
  // Select goes on; every input then goes to the framework's screen (no row moves, no clicks).
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }
};

using gmScreenInGEpisodeClearFactoryMethod = feFactoryMethod<gmScreenInGEpisodeClear, feScreen>;
