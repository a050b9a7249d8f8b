// The turret a crew member or the player sits in ("AnimProto_Turret", set "AnimSourceSet_Turret"): the
// turret body with its two "LaserTurret" guns on the "Pivot" (6 ahead, 0.75 to either side), one seat
// (seat 0) on "Turret_geo", the recoil "SHOOT" and an exploding death. While the player controls it the
// body's collision is off. A body without the figure keeps the seat behind the guns, up on the body,
// turning with the turret.
#pragma once
#include "game/actors/actors/GM_ActorTurretBase.h"

class gmShadelingDeath;

class gmActorTurretManned : public gmActorTurretBase {
 public:
  static constexpr const char* c_typeName = "gmActorTurretManned";
  static constexpr const char* c_prototypeName = "AnimProto_Turret";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_Turret";
  static constexpr const char* c_mixerSourceSet = "Turret";
  static constexpr const char* c_seatNodeName = "Turret_geo";
  static constexpr const char* c_pivotNodeName = "Pivot";
  static constexpr const char* c_discNodeName = "Disc_geo";
  static constexpr const char* c_shootName = "SHOOT";
  // The rider's place in the seat node's frame.
  static constexpr mlVector3D s_seatPos = mlVector3D(-2.7129f, 0.0f, -2.8259f);
  // The guns' muzzles on the pivot.
  static constexpr mlVector3D c_gunOffsets[c_weaponCount] = {mlVector3D(6.0f, 0.75f, 0.0f), mlVector3D(6.0f, -0.75f, 0.0f)};
  // Seat 0 of a bare body in the frame of the turret's heading: behind the body's centre, up on it.
  static constexpr float c_seatBack = -1.5f;
  static constexpr float c_seatHeight = 2.0f;

  gmActorTurretManned();

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

  void Startup() override;
  // The base update, then, while it lives, the seated rider carried in the seat.
  void Update(float dt) override;
  void SetupWeapons() override;
  gmCommandBase* GetDeathCommand() override;

  // The seat's place and turn in the world; false, leaving the output alone, for a seat other than 0.
  bool GetSeatPosition(int seat, mlVector3D& position) const;
  bool GetSeatOrientation(int seat, mlQuaternion& orientation) const;
  // Collision off while the player controls the turret, on otherwise.
  void SetPlayerControlled(bool on);
  bool HasSeatNode() const { return m_seatNode != nullptr; }
  // Puts the seated rider's body at seat 0 and turns it with the seat.
  void UpdateMountedRiders();

 private:
  static gmActorTypeStaticData* s_staticData;
  anAnimationActorNodeData* m_seatNode = nullptr;
  gmShadelingDeath* m_deathCommand = nullptr;
};
