// The intro's three new-game slots, shown by the items "GameInfo1" to "GameInfo3" that follow the
// selection; Select goes on to the difficulty choice. Nothing in the code opens it; the UI data may.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class feItem;

class gmScreenStartNewGameSelect : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenStartNewGameSelect";
  static constexpr int c_slotCount = 3;
  static constexpr const char* c_slotItems[c_slotCount] = {"GameInfo1", "GameInfo2", "GameInfo3"};

  const char* GetType() const override { return Type; }
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsPreHQ(); }

 private:
  feItem* m_message = nullptr;
};

using gmScreenStartNewGameSelectFactoryMethod = feFactoryMethod<gmScreenStartNewGameSelect, feScreen>;
