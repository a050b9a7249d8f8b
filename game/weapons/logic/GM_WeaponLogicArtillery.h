// The motion of lobbed projectiles (grenades, mortar shells, flares): a gravity arc, gravity's pull scaled by
// the projectile's mass, with a fuse. The owner's collision handler bounces the shell (writing its velocity),
// brings it to rest (it stops moving, the fuse still counts) and starts the fuse at the first contact when the
// record asks for that. The shell's nose, its -Z axis, points along its flight.
#pragma once
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmCreatureBase;
class gmPathEstimator_ParabolicGravity;
class gmWeaponLogicAttributeArtillery;

class gmWeaponLogicArtillery : public gmWeaponLogic2 {
 public:
  // Not owned; the fuse starts at the record's length, not running; no velocity or distance; in flight.
  explicit gmWeaponLogicArtillery(const gmWeaponLogicAttributeArtillery* record);

  void Update(float dt) override;
  // Inactive, no velocity, fuse time or distance, not in flight (the fuse-running flag stays).
  void Reset() override;
  bool HasVelocity() const override { return true; }
  mlVector3D GetVelocity() const override { return m_velocity; }
  const gmPathEstimator* GetPathEstimator() const override;

  // Launches from the current place: along the orientation's X axis at the starting speed times the range
  // multiplier, in flight, the fuse primed.
  void Initialise();
  // The fuse at the record's length; running unless it waits for the first contact.
  void PrimeDetonationTimer();

  const gmWeaponLogicAttributeArtillery* GetLogicAttribute() const { return m_attribute; }
  void SetVelocity(const mlVector3D& velocity) { m_velocity = velocity; }
  float GetFuseTimeLeft() const { return m_fuseTimeLeft; }
  void SetFuseTimeLeft(float time) { m_fuseTimeLeft = time; }
  bool IsFuseRunning() const { return m_fuseRunning; }
  void SetFuseRunning(bool running) { m_fuseRunning = running; }
  float GetDistance() const { return m_distance; }
  bool IsInFlight() const { return m_inFlight; }
  void SetInFlight(bool inFlight) { m_inFlight = inFlight; }

 private:
  mlVector3D m_velocity = mlVector3DZero;
  float m_fuseTimeLeft = 0.0f;
  bool m_fuseRunning = false;
  float m_distance = 0.0f;
  bool m_inFlight = true;
  const gmWeaponLogicAttributeArtillery* m_attribute;
};

// The pull on every lobbed projectile before its mass scales it (z is up).
extern mlVector3D g_gravity;
// The one estimator of the lobbed projectiles.
extern const gmPathEstimator_ParabolicGravity c_artilleryPathEstimator;

// Lifts a launched artillery shot's arc: 0.5 more upward speed. Any other motion is left alone; the shooter
// is not used.
void CalculateArtilleryTrajectory(gmCreatureBase* shooter, gmWeaponLogic2* logic);
