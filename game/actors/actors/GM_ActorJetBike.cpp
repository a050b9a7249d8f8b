#include "game/actors/actors/GM_ActorJetBike.h"

#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/commands/GM_JetBikeMove.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gmActorJetBikeImpl {

constexpr const char* c_nodeName_Body = "Body";
// The body frame's origin in the bike's frame, so that seat 0 lies c_seatHeight above the origin.
const mlVector3D c_bodyOrigin(-2.094f, 0.0f, gmActorJetBike::c_seatHeight - 0.16f);
constexpr float c_bankStartStiffness = 20.0f;
constexpr float c_bankStartDamping = 9.0f;

// The prototype last raised and where its "Body" was left: a start-up that finds it there again raises nothing.
const anAnimationPrototype* s_raisedPrototype = nullptr;
mlVector3D s_raisedBody = mlVector3DZero;

float BikeUnit() { return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax; }

float BikeHeading(const mlQuaternion& q) {
  const mlVector3D x = q.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  return std::atan2(x.y, x.x);
}

anAnimationPrototype::NeutralData* BikeEntry(anAnimationPrototype* prototype, const char* name) {
  prototype->EnsureNeutralData();
  for (int i = 0; i < prototype->GetNodeCount(); ++i) {
    anAnimationPrototype::NeutralData* entry = prototype->GetNeutralData(i);
    if (entry->name.GetString() == qorString(name)) return entry;
  }
  return nullptr;
}

mlVector3D BikeLocal(const anAnimationPrototype::NeutralData* entry) {
  const mlTransform* local = entry->sceneNode->GetLocalToParentTransform();
  return local != nullptr ? local->GetTranslation() : mlVector3DZero;
}

}  // namespace gmActorJetBikeImpl

using namespace gmActorJetBikeImpl;

const mlVector3D gmActorJetBike::s_seatPos[gmActorJetBike::c_seats] = {mlVector3D(2.094f, 0.0f, 0.16f),
                                                                     mlVector3D(-0.166f, 0.0f, 0.66f)};
gmActorTypeStaticData* gmActorJetBike::s_staticData = nullptr;
utSteeringPath_StaticData* gmActorJetBike::s_moveSteeringData = nullptr;

bool gmActorJetBike::RaiseBody(anAnimationPrototype* prototype) {
  if (prototype == nullptr) return false;
  anAnimationPrototype::NeutralData* body = BikeEntry(prototype, c_nodeName_Body);
  if (body == nullptr || body->sceneNode == nullptr) return false;
  if (prototype == s_raisedPrototype && (BikeLocal(body) - s_raisedBody).MagnitudeSquared() < 1e-6f)
    return false;
  const mlTransform* local = body->sceneNode->GetLocalToParentTransform();
  mlTransform raised = local != nullptr ? *local : mlTransform();
  raised.SetTranslation(raised.GetTranslation() + mlVector3D(0.0f, 0.0f, c_bodyRise));
  body->sceneNode->SetLocalToParentTransform(raised);
  prototype->RebuildNeutralData(false);
  s_raisedPrototype = prototype;
  body = BikeEntry(prototype, c_nodeName_Body);
  s_raisedBody = body != nullptr && body->sceneNode != nullptr ? BikeLocal(body) : mlVector3DZero;
  return true;
}

void gmActorJetBike::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorJetBike");
  RaiseBody(anAnimationManager::FindPrototype("AnimProto_JetBike"));
  if (s_moveSteeringData == nullptr) {
    s_moveSteeringData = new utSteeringPath_StaticData();
    utSteeringPath_StaticData& steering = *s_moveSteeringData;
    steering.maxSpeed = 50.0f;
    steering.maxAcceleration = 20.0f;
    steering.maxTurnRate = 1.0f;
    steering.maxTurnAcceleration = 100.0f;
    steering.forceLookAhead = 18.0f;
    steering.slowFraction = 0.4f;
    steering.influenceRadius = 18.0f;
    steering.velocityLookAheadTime = 0.1f;
    steering.optimalPath = true;
  }
}

void gmActorJetBike::StaticShutdown() {
  delete s_moveSteeringData;
  s_moveSteeringData = nullptr;
  delete s_staticData;
  s_staticData = nullptr;
}

gmActorJetBike::gmActorJetBike()
    : gmActorGruntForm(s_staticData), m_bankSpring(0.0f, c_bankStartStiffness, c_bankStartDamping) {
  m_bankSpring.m_stiffness = c_bankStiffness;
  m_bankSpring.SetDamping_ViaRatio(c_bankDampingRatio);
}

gmActorJetBike::~gmActorJetBike() { DestroyBodyEntity(); }

void gmActorJetBike::Startup() {
  gmActorGruntForm::Startup();
  if (m_move == nullptr) {
    m_move = new gmJetBikeMove(this, s_moveSteeringData);
    AddCommand(m_move);
  }
  // The bike's body entity is its own (CreateBodyEntity): the hit location only lends the ride its shape.
  gmHitLocationCollisionHelper* hitLocation = GetHitLocationCollision();
  const gmCollisionHelper* body = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  if (hitLocation != nullptr && (body == nullptr || body->GetCollisionModel() == nullptr))
    hitLocation->ShareMainShape(&GetShape(), nullptr);
}

gmCommandBase* gmActorJetBike::GetMoveCommand() { return m_move; }

void gmActorJetBike::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                  gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  m_ridden = false;
  m_previousHeading = BikeHeading(orientation);
  m_bankSpring.m_target = 0.0f;
  m_rootRotation = mlQuaternionIdentity;
  m_ridersThrown = false;
  CreateBodyEntity();
}

void gmActorJetBike::DoUninitialise() {
  DestroyBodyEntity();
  gmActorGruntForm::DoUninitialise();
}

void gmActorJetBike::Update(float dt) {
  gmActorGruntForm::Update(dt);
  m_entityTransform = mlTransform(GetOrientation(), GetPosition(), 1.0f);
  auto* bike = dynamic_cast<gmCreatureJetBike*>(GetCreature());
  if (m_ridden || (bike != nullptr && bike->IsPlayerControlled())) return;
  UpdateBodyBehaviour(dt);
  UpdateMountedRiders();
}

float gmActorJetBike::BankTarget(float heading, float previousHeading, float dt) {
  // A step of no time turns at no rate (the rate's division would give infinity or NaN).
  if (!(dt > 0.0f)) return 0.0f;
  // The turn is taken the short way round before it becomes a rate: a rate folded into a half turn would bank
  // a fast turn the wrong way, and a heading crossing the half turn would read as nearly a whole turn.
  const float rate = mlAngleNormalise(heading - previousHeading) / dt;
  return std::clamp(rate * c_bankPerTurnRate, -c_maxBank, c_maxBank);
}

void gmActorJetBike::UpdateBodyBehaviour(float dt) {
  const mlQuaternion before = m_rootRotation;
  const float heading = BikeHeading(GetOrientation());
  m_bankSpring.m_stiffness = c_bankStiffness;
  m_bankSpring.SetDamping_ViaRatio(c_bankDampingRatio);
  m_bankSpring.m_target = BankTarget(heading, m_previousHeading, dt);
  if (dt > 0.0f) m_bankSpring.Update(dt);
  const float bank = m_bankSpring.m_value;
  // The hull takes an extra heading of the bank and rolls against it about its forward axis.
  const mlQuaternion target = mlQuaternion(mlAxis::Z, bank) * mlQuaternion(mlAxis::X, c_rollPerBank * bank);
  m_previousHeading = heading;
  m_rootRotation = mlQuaternionInterpolate(c_rootFollow, before, target, 0);
}

mlTransform gmActorJetBike::BodyTransform() const {
  const mlQuaternion rotation = GetOrientation() * m_rootRotation;
  return mlTransform(rotation, GetPosition() + rotation.TransformVector(c_bodyOrigin), 1.0f);
}

void gmActorJetBike::GetSeatPosition(unsigned seat, mlVector3D& position) const {
  position = BodyTransform().TransformPoint(s_seatPos[seat < c_seats ? seat : 0]);
}

void gmActorJetBike::GetSeatOrientation(unsigned, mlQuaternion& orientation) const {
  orientation = BodyTransform().GetRotation();
}

void gmActorJetBike::UpdateMountedRiders() {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(GetCreature());
  if (bike == nullptr) return;
  for (unsigned seat = 0; seat < c_seats; ++seat) {
    gmCreatureBase* rider = bike->GetMountedRider(seat);
    gmActorBase* body = rider != nullptr ? rider->GetActor() : nullptr;
    if (body == nullptr) continue;
    mlVector3D at;
    mlQuaternion facing;
    GetSeatPosition(seat, at);
    GetSeatOrientation(seat, facing);
    body->SetPosition(at);
    body->SetOrientation(facing);
  }
}

void gmActorJetBike::DecrementHealth(float amount) {
  gmActorGruntForm::DecrementHealth(amount);
  if (GetHealth() > 0.0f || m_ridersThrown) return;
  m_ridersThrown = true;
  auto* bike = dynamic_cast<gmCreatureJetBike*>(GetCreature());
  if (bike == nullptr || bike->IsPlayerControlled()) return;
  ThrowRiders();
}

void gmActorJetBike::ThrowRiders() {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(GetCreature());
  const mlVector3D forward = GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  // The passenger first, thrown backwards; the driver forwards, out of a blast behind him.
  for (unsigned seat : {1u, 0u}) {
    gmCreatureBase* rider = bike->GetMountedRider(seat);
    if (rider == nullptr || !rider->IsOfCreatureType(c_enemyTypes)) continue;
    const mlVector3D d = seat == 0 ? forward * -1.0f : forward;
    const float r1 = BikeUnit();
    const float r2 = BikeUnit();
    const mlVector3D a = d * (2.0f * (0.5f + r1));
    const mlVector3D b = d * (0.5f + r2);
    const mlVector3D riderAt = rider->GetPosition();
    gmDamageDetails blast;
    blast.attacker = bike;
    blast.victim = rider;
    blast.amount = c_throwDamage;
    blast.hitType = c_throwHitType;
    blast.weaponType = c_throwWeaponType;
    blast.position = riderAt + mlVector3D(0.0f, 0.0f, -2.0f) + a + b;
    mlVector3D direction = riderAt - blast.position;
    blast.direction = direction.MagnitudeSquared() > 0.0f ? direction * (1.0f / std::sqrt(direction.MagnitudeSquared()))
                                                          : mlVector3D(0.0f, 0.0f, 1.0f);
    blast.pushStrength = c_throwImpulse + c_throwImpulseRange * BikeUnit();
    rider->TakeDamage(blast);
  }
}

void gmActorJetBike::SetPlayerControlled(bool controlled) {
  if (controlled) {
    m_rootRotation = mlQuaternionIdentity;
    m_bankSpring.m_value = 0.0f;
    m_bankSpring.m_velocity = 0.0f;
    m_bankSpring.m_target = 0.0f;
  }
  if (controlled == m_ridden) return;
  m_ridden = controlled;
  if (controlled) {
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

bool gmActorJetBike::FireWeapon(int weapon) {
  if (weapon != Weapon_Left && weapon != Weapon_Right) return false;
  ++m_shots[weapon];
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorJetBike: gun %d fires\n", weapon));
  return true;
}
