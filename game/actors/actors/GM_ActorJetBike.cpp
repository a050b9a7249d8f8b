#include "game/actors/actors/GM_ActorJetBike.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"

#include <string>

gmActorTypeStaticData* gmActorJetBike::s_staticData = nullptr;

void gmActorJetBike::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorJetBike");
}

void gmActorJetBike::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

gmActorJetBike::gmActorJetBike() : gmActorGruntForm(s_staticData) {}

gmActorJetBike::~gmActorJetBike() { DestroyBodyEntity(); }

void gmActorJetBike::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                  gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  m_ridden = false;
  CreateBodyEntity();
}

void gmActorJetBike::DoUninitialise() {
  DestroyBodyEntity();
  gmActorGruntForm::DoUninitialise();
}

void gmActorJetBike::Update(float dt) {
  gmActorGruntForm::Update(dt);
  m_entityTransform = mlTransform(GetOrientation(), GetPosition(), 1.0f);
}

void gmActorJetBike::SetRiddenByPlayer(bool ridden) {
  if (ridden == m_ridden) return;
  m_ridden = ridden;
  if (ridden) {
    DestroyBodyEntity();
  } else if (GetCreature() != nullptr) {
    CreateBodyEntity();
  }
}

void gmActorJetBike::CreateBodyEntity() {
  if (m_entity != nullptr || m_ridden || !plCollisionManager::IsRunning() ||
      gmCollisionMaterial::s_cmEnemyJetBike == nullptr)
    return;
  m_entityTransform = mlTransform(GetOrientation(), GetPosition(), 1.0f);
  m_path = std::make_unique<plCollisionModelPath>(&GetShape());
  m_entity = plCollisionManager::CreateCollisionEntity(&m_entityTransform, m_path.get(),
                                                       gmCollisionMaterial::s_cmEnemyJetBike);
  m_entity->userData = GetCreature();
  m_entity->Teleport();
}

void gmActorJetBike::DestroyBodyEntity() {
  if (m_entity != nullptr && plCollisionManager::IsRunning()) plCollisionManager::DestroyCollisionEntity(m_entity);
  m_entity = nullptr;
  m_path.reset();
}

const plCollisionModelBox& gmActorJetBike::GetShape() {
  static const plCollisionModelBox s_shape(mlVector3D(-1.5f, -0.5f, 0.0f), mlVector3D(1.5f, 0.5f, 1.0f));
  return s_shape;
}

void gmActorJetBike::Startup() {
  gmActorGruntForm::Startup();
  // The bike's body entity is its own (CreateBodyEntity): the hit location only lends the ride its shape.
  gmHitLocationCollisionHelper* hitLocation = GetHitLocationCollision();
  const gmCollisionHelper* body = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  if (hitLocation != nullptr && (body == nullptr || body->GetCollisionModel() == nullptr))
    hitLocation->ShareMainShape(&GetShape(), nullptr);
}

void gmActorJetBike::GetSeatPosition(int, mlVector3D& position) const {
  position = GetPosition() + GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, c_seatHeight));
}

void gmActorJetBike::GetSeatOrientation(int, mlQuaternion& orientation) const { orientation = GetOrientation(); }

void gmActorJetBike::FireWeapon(int weapon) {
  if (weapon != 0 && weapon != 1) return;
  ++m_shots[weapon];
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorJetBike: gun %d fires\n", weapon));
}
