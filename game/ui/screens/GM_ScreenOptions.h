// The front end's options screen: a list of two rows leading to the audio and the controller settings.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class gmScreenOptions : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenOptions";
  enum Row { Row_Audio = 0, Row_Controller = 1, Row_Count = 2 };

  const char* GetType() const override { return Type; }
  // The title and the rows.
  void LoadResources() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsInGame(); }
};

using gmScreenOptionsFactoryMethod = feFactoryMethod<gmScreenOptions, feScreen>;
