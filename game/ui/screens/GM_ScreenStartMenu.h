// The intro's start menu: new game, continue (once a game has been played in this run), options and the
// extras (never selectable). Shown only while a controller is connected; two minutes without input go back
// to the title screen.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

class feItem;

class gmScreenStartMenu : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenStartMenu";
  static constexpr float c_idleTimeOut = 120.0f;
  static constexpr char c_titleScreenResponse[] = "%TitleScreen";
  static constexpr char c_message[] = "Message1";
  enum Row { Row_NewGame = 0, Row_Continue = 1, Row_Options = 2, Row_Extras = 3, Row_Count = 4 };

  const char* GetType() const override { return Type; }
  void LoadResources() override;
  void ExecTransition_MoveIn() override;
  void Update(float dt) override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override { RenderAsPreHQ(); }

  float GetIdleTime() const { return m_idleTime; }

 private:
  void setRows();

  float m_idleTime = 0.0f;
  feItem* m_message = nullptr;
};

using gmScreenStartMenuFactoryMethod = feFactoryMethod<gmScreenStartMenu, feScreen>;
