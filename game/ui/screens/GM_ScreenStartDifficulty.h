// The intro's difficulty choice before a new game: Normal only (Hard and Extreme are shown but never
// selectable). Select starts the game from fresh progress; Cancel goes back to the start menu untouched.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenStartDifficulty : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenStartDifficulty";
  enum Row { Row_Normal = 0, Row_Hard = 1, Row_Extreme = 2, Row_Count = 3 };

  const char* GetType() const override { return Type; }
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsPreHQ(); }
};

using gmScreenStartDifficultyFactoryMethod = feFactoryMethod<gmScreenStartDifficulty, feScreen>;
