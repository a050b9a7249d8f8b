/*
 * Adds a collision box, seat placement and shot counting to the grunt's body, and manages the
 * type's shared data.
 */
#include "game/actors/GM_ActorJetBike.h"

#include "collision/PL_CollisionModelBox.h"
#include "game/actors/GM_ActorTypeStaticData.h"
#include "game/flow/GM_CallRecord.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/GM_HitLocationCollisionHelper.h"

#include <string>

gmActorTypeStaticData* gmActorJetBike::s_staticData = nullptr;

void gmActorJetBike::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorJetBike");
}

void gmActorJetBike::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

const plCollisionModelBox& gmActorJetBike::GetShape() {
  // Built at the first call and shared by every bike; being static, it outlives the helpers that
  // are given its address.
  static const plCollisionModelBox s_shape(mlVector3D(-1.5f, -0.5f, 0.0f), mlVector3D(1.5f, 0.5f, 1.0f));
  return s_shape;
}

void gmActorJetBike::Startup() {
  gmActorGruntForm::Startup();
  gmHitLocationCollisionHelper* hitLocation = GetHitLocationCollision();
  gmCollisionHelper* body = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  // A collision model already set on the helper is kept.
  if (body != nullptr && body->GetCollisionModel() == nullptr) body->SetCollisionModel(&GetShape());
}

void gmActorJetBike::GetSeatPosition(int, mlVector3D& position) const {
  // The seat offset is turned by the bike's orientation, so the seat follows when the bike tilts.
  // The seat index is ignored: every seat has the same place.
  position = GetPosition() + GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, c_seatHeight));
}

void gmActorJetBike::GetSeatOrientation(int, mlQuaternion& orientation) const { orientation = GetOrientation(); }

void gmActorJetBike::FireWeapon(int weapon) {
  // Other indices are dropped before they can reach m_shots.
  if (weapon != 0 && weapon != 1) return;
  ++m_shots[weapon];
  gmCallRecord::Note("gmActorJetBike::FireWeapon(" + std::to_string(weapon) + ")");
}
