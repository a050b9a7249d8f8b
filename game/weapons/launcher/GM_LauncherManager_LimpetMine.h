// The launcher manager of the limpet mine: arcing throws that stick where they land, projectileCount + 16
// mines at most. What the throw struck decides how the mine holds on: riding a body or a hit location
// (counting down from the moment it stuck), lying on the world, or lying on a moving object.
#pragma once
#include "game/weapons/launcher/GM_LauncherManager.h"

class gmLauncherImpactLimpetMine;
class plCollisionEvent;

class gmLauncherManager_LimpetMine : public gmLauncherManager {
 public:
  static constexpr int c_extraMines = 16;
  // A mine laid on the world or on something it does not stick to stands this far off the surface.
  static constexpr float c_surfaceLift = 0.75f;
  // Material type bits of what was struck.
  static constexpr unsigned int c_reflectionOrContainer = 0x00200000;
  static constexpr unsigned int c_staticWorld = 0x05000000;
  static constexpr unsigned int c_bodies = 0x109;
  static constexpr unsigned int c_hitLocations = 0x60;
  static constexpr unsigned int c_movingObjects = 0x08011000;
  // The surface-type bit on which a limpet mine goes off at once (lava).
  static constexpr unsigned int c_explodeSurface = 0x400;
  static constexpr int c_stickSounds = 4;
  static constexpr int c_thuds = 2;

  explicit gmLauncherManager_LimpetMine(gmWeaponTypes::WeaponType type = gmWeaponTypes::WeaponType_LimpetMine)
      : gmLauncherManager(type) {}
  ~gmLauncherManager_LimpetMine() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  // Nothing: the limpet's throw calls ApplyCustomImpact.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent&, gmWeaponProjectileBase2*) override {}
  // While a mine is free to be laid.
  virtual bool CanFire() const;

  // A free mine laid by what the throw struck; the throw ends.
  void ApplyCustomImpact(const plCollisionEvent& event, gmWeaponProjectileBase2* projectile);
  // The mine counts down riding the struck entity: the damage taker and the entity given it, the hit point
  // in the entity's frame (nothing more without either).
  void StickToEntity(const plCollisionEvent& event, gmWeaponProjectileBase2* projectile, gmLauncherImpactLimpetMine* mine);
  // The same riding the struck hit location: the point in its node's frame.
  void StickToSubEntity(const plCollisionEvent& event, gmWeaponProjectileBase2* projectile,
                        gmLauncherImpactLimpetMine* mine);
};
