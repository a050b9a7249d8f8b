// The question when the chosen shoulder button already holds a companion: swap the new one in, or keep the
// old one and go back to the pick-up menu.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

#include <cstdint>

class gmScreenInGGizmiteExchangeMenu : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenInGGizmiteExchangeMenu";
  static constexpr char c_pickupScreen[] = "GizmitePickupMenu";
  static constexpr char c_headKey[] = "KEY_EXCH_HEAD";
  static constexpr char c_selectKey[] = "KEY_EXCH_SELECT";
  static constexpr char c_keepKey[] = "KEY_EXCH_KEEP";
  // The new companion in the left panel, the one in the slot in the right.
  static constexpr char c_newPanelItem[] = "ExtraInfo1";
  static constexpr char c_oldPanelItem[] = "ExtraInfo2";
  enum Row { Row_Swap, Row_Keep, Row_Count };

  const char* GetType() const override { return Type; }
  // The title and rows name the two companions through the checked formatter.
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }

 private:
  // Fills the small panel with the companion (its data, or none) and slides it in.
  void ShowCompanion(const char* item, std::uint64_t shown, std::uint64_t newId, bool left);
  void HidePanels();
};

using gmScreenInGGizmiteExchangeMenuFactoryMethod = feFactoryMethod<gmScreenInGGizmiteExchangeMenu, feScreen>;
