// The body of the ship boss fight's gun turrets ("AnimProto_TurretHulloxGuns", set
// "AnimSourceSet_TurretHulloxGuns"): the turret body whose "Base_geo" turns and whose "Pivot" pitches, with the
// recoil "SHOOT" and two of the boss's mortars (weapon type 62) on the pivot, 25 ahead and 4.5 to either side.
// The mortars lob at a point offset from the target towards the turret with a random spread, drawn again after
// every shot: the nearer the target, the larger the offset. It never follows the ground.
#pragma once
#include "game/actors/actors/GM_ActorTurretBase.h"

class gmActorWeaponBallistic;

class gmActorTurretHulloxGuns : public gmActorTurretBase {
 public:
  static constexpr const char* c_typeName = "gmActorTurretHulloxGuns";
  static constexpr const char* c_prototypeName = "AnimProto_TurretHulloxGuns";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_TurretHulloxGuns";
  static constexpr const char* c_mixerSourceSet = "TurretHulloxGuns";
  static constexpr const char* c_gunsNodeName = "Guns_geo";
  static constexpr const char* c_pivotNodeName = "Pivot";
  static constexpr const char* c_baseNodeName = "Base_geo";
  static constexpr const char* c_shootName = "SHOOT";
  static constexpr mlVector3D c_gunOffsets[c_weaponCount] = {mlVector3D(25.0f, 4.5f, 0.0f), mlVector3D(25.0f, -4.5f, 0.0f)};
  static constexpr float c_launchSpeed = 150.0f;
  static constexpr float c_minPitch = 0.0f;
  static constexpr float c_maxPitch = 1.5707964f;
  // The offset: the squared distance clamped to [500, 1000] scales it from 1 down to 0.25; 200 towards the
  // turret and up to 175 either way on each axis at full scale; 500 either way without a target.
  static constexpr float c_nearSquared = 500.0f;
  static constexpr float c_farSquared = 1000.0f;
  static constexpr float c_minScale = 0.25f;
  static constexpr float c_towardsTurret = 200.0f;
  static constexpr float c_spread = 175.0f;
  static constexpr float c_untargetedSpread = 500.0f;

  gmActorTurretHulloxGuns();
  ~gmActorTurretHulloxGuns() override;

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

  void Startup() override;
  void SetupWeapons() override;
  // The first mortar works out its target and aims; the pivot is to face where its muzzle points, and the second
  // mortar aims along that.
  void GetDesiredOrientation(const mlTransform& pivot, mlQuaternion& out) const override;
  // Draws the mortars' new target offset (see above); Z is always 0.
  void ChangeRandomTargetOffsets();
  const mlVector3D& GetTargetOffset() const { return m_targetOffset; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;

 private:
  gmActorWeaponBallistic* Mortar(int n) const;

  static gmActorTypeStaticData* s_staticData;
  mlVector3D m_targetOffset = mlVector3DZero;
};
