// The player robot's energy gauge in the lower left: two fan-shaped wings of five edges turned by -45
// degrees around the emblem "char_Hel", a dim full background and a blue gradient up to the health. Below
// 0.4 it blinks red for 0.2 s at the end of every period (1 s, 0.4 s below 0.25) with a warning beep that
// grows quieter until the player takes damage again. In the home-world episode it shows the home world's
// own health value.
#pragma once
#include "game/ui/hud/GM_HUDComponent.h"
#include "game/ui/hud/GM_TextureTicker.h"

// The home world's health fraction, which the home-world level keeps.
extern float g_ferronisHealthPercent;

class gmHeliantHealthComponent : public gmHUDComponent {
 public:
  static constexpr int c_soundLowHealth = 118;
  static constexpr int c_homeWorldEpisode = 7;
  static constexpr float c_startVolume = 0.6f;
  static constexpr float c_fastPitch = 1.4f;

  gmHeliantHealthComponent(const mlVector2D& position, gmHUD* hud);
  ~gmHeliantHealthComponent() override;

  void Update(float dt) override;

  float GetHealth() const { return m_health; }
  bool IsLow() const { return m_low; }
  bool IsRed() const { return m_red; }
  float GetBeepVolume() const { return m_beepVolume; }
  // The beeps played so far and the volume and pitch of the last one.
  int GetBeepCount() const { return m_beepCount; }
  float GetLastBeepVolume() const { return m_lastBeepVolume; }
  float GetLastBeepPitch() const { return m_lastBeepPitch; }
  const gmTextureTicker& GetLeft() const { return m_left; }
  const gmTextureTicker& GetRight() const { return m_right; }

 protected:
  void DoRender() override;

 private:
  float m_health = 1.0f;
  float m_level = 1.0f;
  float m_previousLevel = 1.0f;
  gxTexture* m_iconTexture = nullptr;
  gxTexture* m_gaugeTexture = nullptr;
  float m_blinkPeriod = 0.0f;
  float m_blinkTimer = 0.0f;
  bool m_low = false;
  bool m_red = false;
  gmTextureTicker m_left;
  gmTextureTicker m_right;
  bool m_beeped = false;
  float m_beepVolume = c_startVolume;
  int m_beepCount = 0;
  float m_lastBeepVolume = 0.0f;
  float m_lastBeepPitch = 1.0f;
};
