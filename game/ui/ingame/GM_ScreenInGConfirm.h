// The yes/no question before the episode is abandoned: it answers "@pop" and leaves the answer in
// `m_confirmed` for the menu that asked (the pause menu, the episode-lost screen).
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenInGConfirm : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenInGConfirm";
  enum Row { Row_Yes, Row_No, Row_Count };
  static constexpr char c_popResponse[] = "@pop";

  // The last answer: yes.
  static bool m_confirmed;

  const char* GetType() const override { return Type; }
  // No selected, the answer cleared.
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }
};

using gmScreenInGConfirmFactoryMethod = feFactoryMethod<gmScreenInGConfirm, feScreen>;
