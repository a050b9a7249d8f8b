// The actor of the manned turret (also the plain turret's). Least form: the turret body with its two guns,
// and one seat (seat 0, the gunner's) behind the guns, turning with the turret.
#pragma once
#include "game/actors/actors/GM_ActorTurretBase.h"

class gmActorTurretManned : public gmActorTurretBase {
 public:
  // Seat 0 in the frame of the turret's heading: behind the body's centre, up on it.
  static constexpr float c_seatBack = -1.5f;
  static constexpr float c_seatHeight = 2.0f;

  gmActorTurretManned() : gmActorTurretBase(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

  // The seat's place and turn in the world; false, leaving the output alone, for a seat other than 0.
  bool GetSeatPosition(int seat, mlVector3D& position) const;
  bool GetSeatOrientation(int seat, mlQuaternion& orientation) const;

 private:
  static gmActorTypeStaticData* s_staticData;
};
