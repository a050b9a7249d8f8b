// The companion ability of bit 34 (id 0x400000000): the energy sensor: while activated every creature shows its energy-sensor render effect, over the
// sensors' dark view of the scene. Each pulse keeps the view on; the end of its activation (or its removal)
// turns it off again.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/abilities/GM_GizmiteSensorView.h"

extern gxColor g_gmVitrionSensorWorldColor;
extern float g_gmVitrionSensorWorldGamma;
extern gxColor g_gmVitrionSensorFogColor;
extern std::uint32_t g_gmVitrionSensorMistColor;

class gmGizmiteAbilityVitrionSensor : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 34;

  explicit gmGizmiteAbilityVitrionSensor(gmMorphonActor* actor);
  // Removing the companion while the view is on puts the scene back.
  ~gmGizmiteAbilityVitrionSensor() override;

  void DoPulse(gmMorphonData& data, float dt) override;
  void DoEndActivate(gmMorphonData& data, std::uint32_t flags) override;
  gmGizmiteSensorView& GetView() { return m_view; }

 private:
  gmGizmiteSensorView m_view;
};
