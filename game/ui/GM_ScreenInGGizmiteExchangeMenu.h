// The question when the chosen shoulder button already holds a companion: swap the new one in, or keep the
// old one and go back to the pick-up menu.
#pragma once
#include "game/ui/GM_ScreenInGMenu.h"

class gmScreenInGGizmiteExchangeMenu : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenInGGizmiteExchangeMenu";
  static constexpr char c_pickupScreen[] = "GizmitePickupMenu";
  static constexpr char c_headKey[] = "KEY_EXCH_HEAD";
  static constexpr char c_selectKey[] = "KEY_EXCH_SELECT";
  static constexpr char c_keepKey[] = "KEY_EXCH_KEEP";
  enum Row { Row_Swap, Row_Keep, Row_Count };

  const char* GetType() const override { return Type; }
  // The title and rows name the two companions through the checked formatter.
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }
};

using gmScreenInGGizmiteExchangeMenuFactoryMethod = feFactoryMethod<gmScreenInGGizmiteExchangeMenu, feScreen>;
