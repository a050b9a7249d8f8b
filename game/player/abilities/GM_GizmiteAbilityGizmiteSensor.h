// The companion ability of bit 38 (id 0x4000000000): the companion sensor: while activated every pickup shows its sensor effect, over the
// sensors' dark view of the scene. Each pulse keeps the view on; the end of its activation (or its removal)
// turns it off again.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/abilities/GM_GizmiteSensorView.h"

extern gxColor g_gmGizmiteSensorWorldColor;
extern float g_gmGizmiteSensorWorldGamma;
extern gxColor g_gmGizmiteSensorFogColor;

class gmGizmiteAbilityGizmiteSensor : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 38;

  explicit gmGizmiteAbilityGizmiteSensor(gmMorphonActor* actor);
  // Removing the companion while the view is on puts the scene back.
  ~gmGizmiteAbilityGizmiteSensor() override;

  void DoPulse(gmMorphonData& data, float dt) override;
  void DoEndActivate(gmMorphonData& data, std::uint32_t flags) override;
  gmGizmiteSensorView& GetView() { return m_view; }

 private:
  gmGizmiteSensorView m_view;
};
