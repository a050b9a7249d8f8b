// The intro's title screen: a background screen with a pulsing press-start text. Start plays the start
// sound and goes to "StartMenu"; 30 idle seconds go to "Attract" when the configuration lets movies run.
#pragma once
#include "game/ui/screens/GM_ScreenBG.h"
#include "graphics/device/GX_Text2DStyle.h"

#include <memory>

class gxxFont;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmScreenPrGTitle : public gmScreenBG {
 public:
  static constexpr char Type[] = "GMScreenTitle";
  static constexpr int c_version = 1;
  static constexpr char c_fontName[] = "6mill";
  static constexpr char c_pressStartKey[] = "KEY_PRESSSTART";
  static constexpr char c_startMenu[] = "StartMenu";
  static constexpr char c_attract[] = "Attract";
  static constexpr char c_runFMVLabel[] = "runFMV";
  static constexpr int c_startCommand = 18;
  static constexpr int c_startSound = 442;
  static constexpr int c_startSoundRepeats = 3;
  static constexpr float c_idleSeconds = 30.0f;
  // Pulses a second, and on the update of the start press.
  static constexpr float c_pulseSpeed = 1.5f;
  static constexpr float c_pressedPulseSpeed = 18.0f;
  static constexpr float c_textSize = 0.6f;
  static constexpr int c_textBlendMode = 2;
  // The text's middle on the 512-wide layout and its height above the foot of the display.
  static constexpr float c_textCentreX = 256.0f;
  static constexpr float c_textY = 80.0f;
  static constexpr int c_musicTrack = 1;
  static const gxColor c_textColour;

  gmScreenPrGTitle();
  ~gmScreenPrGTitle() override;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  bool serialiseCheck(std::string& chain) const override;
  // Backdrop 1's layer 3 on and layer 1 off, the fade, the clock and the pulse from the start, music track 1.
  void ExecTransition_MoveIn() override;
  // The font stays loaded.
  void ExecTransition_Inactive() override {}
  // The title font (no texture archive is fatal), then the background.
  void LoadResources() override;
  void UnloadResources() override;
  void Update(float dt) override;
  void Render() override;

  float GetIdleTimer() const { return m_idleTimer; }
  float GetPulsePhase() const { return m_pulsePhase; }
  bool IsPulseRising() const { return m_pulseRising; }
  unsigned GetStartVoice() const { return m_startVoice; }
  // The text's colour at the current phase.
  const gxColor& GetTextColour() const { return m_textStyle.colour; }

 private:
  float m_idleTimer = 0.0f;
  int m_configIndex = -1;
  float m_pulsePhase = 0.0f;
  bool m_pulseRising = true;
  std::unique_ptr<gxxText2D> m_text;
  gxxFont* m_font = nullptr;
  gxxText2DStyle m_textStyle;
  unsigned m_startVoice = 0;
};
