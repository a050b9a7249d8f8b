// A smaller set-up screen with wide screen alone, applied the moment it changes; it returns to the start
// options. Nothing in the code opens it; the UI data may.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenStartVideoOptions : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenStartVideoOptions";
  enum Row { Row_Widescreen = 0, Row_ScreenPos = 1, Row_Count = 2 };

  const char* GetType() const override { return Type; }
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsPreHQ(); }

 private:
  bool m_widescreen = false;
};

using gmScreenStartVideoOptionsFactoryMethod = feFactoryMethod<gmScreenStartVideoOptions, feScreen>;
