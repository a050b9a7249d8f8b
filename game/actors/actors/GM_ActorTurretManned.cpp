#include "game/actors/actors/GM_ActorTurretManned.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorTurretManned::s_staticData = nullptr;

void gmActorTurretManned::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorTurretManned");
}

void gmActorTurretManned::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

bool gmActorTurretManned::GetSeatPosition(int seat, mlVector3D& position) const {
  if (seat != 0) return false;
  mlQuaternion heading;
  GetSeatOrientation(seat, heading);
  position = GetPosition() + heading.TransformVector(mlVector3D(c_seatBack, 0.0f, c_seatHeight));
  return true;
}

bool gmActorTurretManned::GetSeatOrientation(int seat, mlQuaternion& orientation) const {
  if (seat != 0) return false;
  orientation = mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, 0.0f, GetTurretFacing().z));
  return true;
}
