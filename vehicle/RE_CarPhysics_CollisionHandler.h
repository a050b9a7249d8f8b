// Hears the car's collision entity: records each contact of the step on the car, gathers the material
// bits met, and turns hard landings and rams into damage through the game's services.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"

class reCarPhysics;

class reCarPhysics_CollisionHandler : public plCollisionEntity_EventHandler {
 public:
  // Below this ram force nothing is hurt; from the second the hit is heavy; the third caps the damage.
  static constexpr float kRamDamageForce = 6000.0f;
  static constexpr float kHeavyRamForce = 10000.0f;
  static constexpr float kRamForceCap = 18000.0f;
  static constexpr float kRamDamage = 50.0f;
  static constexpr int kLandingDamageType = 0x4000;
  static constexpr int kLandingDamageCode = 0x43;
  static constexpr int kLightRamDamageType = 0x40;
  static constexpr int kHeavyRamDamageType = 0x80;

  explicit reCarPhysics_CollisionHandler(reCarPhysics* physics);
  virtual ~reCarPhysics_CollisionHandler() = default;

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;

  // The next of the step's ten records from the event; the eleventh contact on is neither kept nor counted.
  void ProcessCarCollision(const plCollisionEvent& event);
  // A landing at vertical speed vz: damage to the first player's creature when vz² / 29.4 passes its
  // landing threshold.
  void LandingDamage(const plCollisionEvent& event, float verticalSpeed);
  // A ram of another entity with force f: damage to its owner and a twentieth of it back to the player.
  void RamDamage(const plCollisionEvent& event, float force);
  // This step's material bits become the previous step's.
  void FrameSwap() {
    previousMaterialTypeBits = materialTypeBits;
    materialTypeBits = 0;
  }

  reCarPhysics* physics;
  int materialTypeBits;
  int previousMaterialTypeBits;
};
