// The controller settings: a row to the button diagram and three yes/no choices (invert the Y axis,
// vibration, look spring), stored on Select and left as they were on Cancel.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenControlOptions : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenOptionsControl";
  static constexpr char c_helpText[] = "HelpText";
  static constexpr char c_helpDiagram[] = "KEY_HELPTEXT_CONTROLLEROPTIONS";
  static constexpr char c_helpChoices[] = "KEY_HELPTEXT_AVSETUP";
  enum Row { Row_Setup = 0, Row_InvertY = 1, Row_Vibration = 2, Row_LookSpring = 3, Row_Count = 4 };
  enum Choice { Choice_Yes = 0, Choice_No = 1 };

  const char* GetType() const override { return Type; }
  void LoadResources() override;
  // The choices from the options.
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }

 private:
  void fadeHelpText(const char* key) const;
};

using gmScreenControlOptionsFactoryMethod = feFactoryMethod<gmScreenControlOptions, feScreen>;
