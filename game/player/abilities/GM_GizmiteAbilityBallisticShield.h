// The companion ability of bit 33: a screen that stops blast hits (explosions, missiles, grenades, mines,
// mortars) while activated, sized and placed for each character.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityShield.h"

class gmGizmiteAbilityBallisticShield : public gmGizmiteAbilityShield {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 33;

  explicit gmGizmiteAbilityBallisticShield(gmMorphonActor* actor);
  void PassiveUpdate(gmMorphonData& data, float dt) override;

  const mlVector3D& GetPositionOffset() const { return m_positionOffset; }
  float GetScale() const { return m_scale; }
  // The weapon types it stops.
  static bool IsBlastWeapon(int weaponType);

 protected:
  bool Stops(const gmDamageDetails& details) const override;
  const char* HitSound() const override { return "Player_Impact_VitrionScreen"; }

 private:
  mlVector3D m_positionOffset = mlVector3DZero;
  float m_scale = 1.0f;
};

extern mlVector3D g_valcorPositionOffset;
extern float g_valcorScale;
extern mlVector3D g_briskoPositionOffset;
extern float g_briskoScale;
extern mlVector3D g_medrixPositionOffset;
extern float g_medrixScale;
