// The collision handler of the lobbed shells. A contact with the level pushes the rickety bridge, then
// detonates the shell on lava, on the incidental background objects or when it never bounces; on water it
// nearly stops and sinks (only its fuse ends it); anywhere else it bounces off by the surface's factor, losing
// up to a quarter more head-on, or comes to rest when too slow. Any object but its own shooter detonates it.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmArtilleryProjectile;

class gmArtilleryCollisionHandler : public gmWeaponCollisionHandler {
 public:
  // Surface-type bits of the level's materials.
  static constexpr unsigned int c_grass = 0x4;
  static constexpr unsigned int c_lava = 0x400;
  static constexpr unsigned int c_metal = 0x800;
  static constexpr unsigned int c_rock = 0x8000;
  static constexpr unsigned int c_sand = 0x10000;
  static constexpr unsigned int c_snow = 0x20000;
  static constexpr unsigned int c_water = 0x40000 | 0x80000;
  static constexpr unsigned int c_wood = 0x100000;
  // A bounce leaving no faster than this is a rest.
  static constexpr float c_restSpeed = 8.5f;
  // On water the shell keeps this share of its velocity.
  static constexpr float c_waterDrag = 0.01f;
  // The push a shell gives the rickety bridge, along the contact's inward normal.
  static constexpr float c_bridgePush = 100000.0f;

  // Disabled.
  gmArtilleryCollisionHandler(gmArtilleryProjectile* projectile, float reboundAngle)
      : m_reboundAngle(reboundAngle), m_projectile(projectile) {}

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }
  void BroadcastImpactMessage(const mlVector3D& position) override;
  virtual void Setup() {}
  virtual void Cleanup() {}

  // The surface impact of the contact (of `variant`), and with `detonate` the blast: an EMP blast for the EMP
  // grenade, else a shake and area damage; then collision off, the impact, the broadcast, this handler off.
  void SpawnImpact(const plCollisionEvent& event, int variant, bool detonate);
  // The surface's bounce factor: the first of grass, metal, rock, sand, snow and wood that the flags have.
  static float BounceFactor(unsigned int surface);

  void SetReboundAngle(float angle) { m_reboundAngle = angle; }
  float GetReboundAngle() const { return m_reboundAngle; }
  gmArtilleryProjectile* GetProjectile() const { return m_projectile; }

 private:
  // Bounces the shell or brings it to rest; the fuse of a first-contact shell then runs.
  void Bounce(const plCollisionEvent& event);

  float m_reboundAngle;
  gmArtilleryProjectile* m_projectile;
};
