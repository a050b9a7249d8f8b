// The intro's controller-check screen: it waits for a controller and then chooses where the intro goes.
#pragma once
#include "game/ui/framework/FE_FactoryMethod.h"
#include "game/ui/screens/GM_Screen.h"

class gmScreenPrGControllerCheck : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenPrGControllerCheck";

  ~gmScreenPrGControllerCheck() override = default;
  const char* GetType() const override { return Type; }
  // "%StartMenu" when the intro runs again after a game; with a controller on player 0
  // "%PAL_FrequencySelect" when the localisation asks for the frequency choice, else "%Legal"; otherwise
  // null: the screen stays.
  const char* ProcessInput(feInput input, fePlayer player) override;
};

using gmScreenPrGControllerCheckFactoryMethod = feFactoryMethod<gmScreenPrGControllerCheck, feScreen>;
