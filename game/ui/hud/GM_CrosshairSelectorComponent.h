// Chooses the aim display every frame: the sniper sight while the first-person camera (type 6) is in
// control and the sniper companion (0x100000) is attached, the prediction reticle otherwise; the other
// one is hidden. Owns both.
#pragma once
#include "game/ui/hud/GM_HUDComponent.h"

class gmModelPredictionCrosshair;
class gmSniperCrosshair;

class gmCrosshairSelectorComponent : public gmHUDComponent {
 public:
  static constexpr int c_zoomCameraType = 6;
  static constexpr unsigned long long c_sniperGizmite = 0x100000;

  gmCrosshairSelectorComponent(gmHUD* hud, gmModelPredictionCrosshair* prediction, gmSniperCrosshair* sniper);
  ~gmCrosshairSelectorComponent() override;

  void Update(float dt) override;
  void Render(bool show, bool second) override;

  bool UsesSniper() const { return m_useSniper; }
  gmModelPredictionCrosshair* GetPrediction() const { return m_prediction; }
  gmSniperCrosshair* GetSniper() const { return m_sniper; }

 private:
  bool m_useSniper = false;
  gmModelPredictionCrosshair* m_prediction;
  gmSniperCrosshair* m_sniper;
};
