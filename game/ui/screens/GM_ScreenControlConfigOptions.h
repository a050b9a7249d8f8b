// The controller diagram: the in-game menu look with no rows, and a picture of the controller with the
// action of every button, for the robot form and, in yellow, for the vehicle form where it differs.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"

#include <memory>

class gxTexture;
class gxxFont;

class gmScreenControlConfigOptions : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenOptionsControlConfig";
  static constexpr char c_controllerTexture[] = "UserInterface/Textures/controller";
  static constexpr char c_fontName[] = "deckfont";
  static constexpr float c_rowDrop = 10.0f;
  enum Label {
    Label_Move,
    Label_Camera,
    Label_Action,
    Label_FuseBond,
    Label_Change,
    Label_Look,
    Label_Jump,
    Label_Ability,
    Label_Primary,
    Label_Secondary,
    Label_Pause,
    Label_ExitLook,
    Label_LookZoom,
    Label_Brake,
    Label_Accelerate,
    Label_Steering,
    Label_Count
  };
  static const char* const c_labelKeys[Label_Count];

  gmScreenControlConfigOptions();
  ~gmScreenControlConfigOptions() override;
  const char* GetType() const override { return Type; }
  // The title, no rows, the controller picture and the font.
  void LoadResources() override;
  void UnloadResources() override;
  void ExecTransition_MoveIn() override;
  // Cancel goes back to the controller settings.
  const char* ProcessInput(feInput input, fePlayer player) override;
  // The menu, the diagram, then the frame.
  void Render() override;
  void RenderControllerConfig();

  // The right edge of the legend's frame at the last drawing.
  float GetLegendRight() const { return m_legendRight; }

 private:
  // Draws a label's text with its right end (right) or its left end at x.
  void drawLabel(Label label, float x, float y, bool right, bool vehicle);

  gxTexture* m_controller = nullptr;
  gxxFont* m_font = nullptr;
  std::unique_ptr<gxxText2D> m_text;
  std::unique_ptr<gxxText2DStyle> m_style;
  float m_legendRight = 0.0f;
};

using gmScreenControlConfigOptionsFactoryMethod = feFactoryMethod<gmScreenControlConfigOptions, feScreen>;
