// The intro's sound and picture set-up: sound mode, wide screen and the screen position, which the player
// shifts with the direction buttons over a full-width test image. Select keeps the changes, Cancel restores
// what was in force when the screen opened.
#pragma once
#include "game/ui/ingame/GM_ScreenInGMenu.h"
#include "foundation/maths/ML_Vector2D.h"

#include <cstdint>

class gxTexture;

class gmScreenStartOptionsMenu : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenStartOptionsMenu";
  static constexpr char c_imageFileName[] = "UserInterface/Textures/Background/screenPos";
  static constexpr char c_helpText[] = "HelpText";
  static constexpr char c_helpBrowse[] = "KEY_HELPTEXT_AVSETUP2";
  static constexpr char c_helpScreenPos[] = "KEY_HELPTEXT_AVSETUP_SP";
  static constexpr char c_helpAdjusting[] = "KEY_HELPTEXT_AVSETUP_SP_ACTIVE2";
  // How far the picture moves from the standard position, and its steps.
  static constexpr float c_limitX = 16.0f;
  static constexpr float c_limitY = 32.0f;
  static constexpr float c_stepX = 1.0f;
  static constexpr float c_stepY = 2.0f;
  static constexpr float c_fadeStep = 0.1f;
  static constexpr float c_imageHeight = 512.0f;
  static constexpr std::uint32_t c_black = 0xFF000000u;
  static constexpr std::uint32_t c_white = 0xFFFFFFFFu;
  enum Row { Row_SoundMode = 0, Row_Widescreen = 1, Row_ScreenPos = 2, Row_Count = 3 };

  const char* GetType() const override { return Type; }
  void LoadResources() override;
  void UnloadResources() override;
  void ExecTransition_MoveIn() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override;

  // The options into the rows, remembered for Cancel.
  void InitOptions();
  // The rows back into the options, and the display mode applied.
  void SaveOptions();
  // One step of the picture in the input's direction, within the limits.
  void ProcessInputForScreenMode(feInput input);

  bool IsAdjusting() const { return m_adjusting; }
  std::uint32_t GetTint() const { return m_tint; }
  float GetFade() const { return m_fade; }
  const mlVector2D& GetSavedOffset() const { return m_savedOffset; }
  gxTexture* GetImage() const { return m_image; }

 private:
  void fadeHelpText(const char* key) const;
  void setBackdropLayers(bool on) const;
  void stepFade();
  void drawImage() const;

  bool m_widescreen = false;
  bool m_adjusting = false;
  mlVector2D m_savedOffset{0.0f, 0.0f};
  int m_soundMode = 0;
  gxTexture* m_image = nullptr;
  std::uint32_t m_tint = c_black;
  float m_fade = 0.0f;
};

using gmScreenStartOptionsMenuFactoryMethod = feFactoryMethod<gmScreenStartOptionsMenu, feScreen>;
