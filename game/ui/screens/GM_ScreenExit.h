// The front end's question whether to leave: "yes" goes back to the intro, "no" (selected on entry) back
// to the main ring.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenExit : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenExit";
  enum Row { Row_Yes = 0, Row_No = 1, Row_Count = 2 };

  const char* GetType() const override { return Type; }
  // The title and the rows, "no" selected.
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }
};

using gmScreenExitFactoryMethod = feFactoryMethod<gmScreenExit, feScreen>;
