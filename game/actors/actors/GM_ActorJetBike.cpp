/*
 * Runs the jet bike's body: it hovers, leans into turns, carries two riders and two guns, and
 * throws its enemy riders when its health is gone. StaticStartup prepares the data that all bikes
 * share and should run before a bike is made, since a bike without it gets a bare node. Update
 * moves the bike first, then tilts and banks the root node, and last seats the riders by the
 * resulting body transform. While a player rides, the ride places the bike, and the bike's own
 * collision entity does not exist.
 */
#include "game/actors/actors/GM_ActorJetBike.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_JetBikeMove.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/effects/decals/GM_ActorOffsetProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace gmActorJetBikeImpl {

// The body frame's origin in the bike's frame when the level has no model, as the model's raised "Body" lies.
const mlVector3D c_bodyOrigin(-2.094f, 0.0f, gmActorJetBike::c_seatHeight - 0.16f);
// These two only construct the spring; the constructor replaces both at once.
constexpr float c_bankStartStiffness = 20.0f;
constexpr float c_bankStartDamping = 9.0f;
constexpr unsigned char c_shadowAlpha = 255;

// Shared by all bikes: the mixer and the death command are both given this list. StaticShutdown
// sets its index back to unresolved, so the next start-up does not begin with an old one.
gmProceduralAnimData s_proceduralAnimList[] = {
    {gmAnimationSourceDismember::c_name, gmActorJetBike::c_explosionSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralAnimList));

// The prototype last raised and where its "Body" was left: a start-up that finds it there again raises nothing.
const anAnimationPrototype* s_raisedPrototype = nullptr;
mlVector3D s_raisedBody = mlVector3DZero;

// A random number from 0 to 1, from the game's shared generator.
float BikeUnit() { return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax; }

// The angle of the forward axis on the ground plane, from minus to plus half a turn; pitch and
// roll do not count.
float BikeHeading(const mlQuaternion& q) {
  const mlVector3D x = q.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  return std::atan2(x.y, x.x);
}

// Finds a node's rest pose by name, or null. The neutral data is ensured first because the loop
// reads it for every node.
anAnimationPrototype::NeutralData* BikeEntry(anAnimationPrototype* prototype, const char* name) {
  prototype->EnsureNeutralData();
  for (int i = 0; i < prototype->GetNodeCount(); ++i) {
    anAnimationPrototype::NeutralData* entry = prototype->GetNeutralData(i);
    if (entry->name.GetString() == qorString(name)) return entry;
  }
  return nullptr;
}

// A node without a local transform counts as lying at its parent's origin.
mlVector3D BikeLocal(const anAnimationPrototype::NeutralData* entry) {
  const mlTransform* local = entry->sceneNode->GetLocalToParentTransform();
  return local != nullptr ? local->GetTranslation() : mlVector3DZero;
}

// Vectors shorter than about a millionth give the fallback instead of a division by nearly zero.
mlVector3D Normalised(const mlVector3D& v, const mlVector3D& otherwise) {
  const float m = v.MagnitudeSquared();
  return m > 1e-12f ? v * (1.0f / std::sqrt(m)) : otherwise;
}

}  // namespace gmActorJetBikeImpl

using namespace gmActorJetBikeImpl;

const mlVector3D gmActorJetBike::s_seatPos[gmActorJetBike::c_seats] = {mlVector3D(2.094f, 0.0f, 0.16f),
                                                                     mlVector3D(-0.166f, 0.0f, 0.66f)};
// Muzzles in the body's frame, mirrored across the centre line; index 0 is the one at positive y.
const mlVector3D gmActorJetBike::s_gunOffset[gmActorJetBike::c_seats] = {mlVector3D(7.5f, 2.7f, 0.8f),
                                                                       mlVector3D(7.5f, -2.7f, 0.8f)};
const gmAnimData gmActorJetBike::c_animTable[gmActorJetBike::Anim_Count] = {
    {"IDLE", anAnimationPlaybackType_Loop, 2},
};
gmActorJetBikeStaticData* gmActorJetBike::s_setupData = nullptr;
const gmDismemberSetup* gmActorJetBike::s_explosionSetup = nullptr;
utSteeringPath_StaticData* gmActorJetBike::s_moveSteeringData = nullptr;

// Lifts the model's body node by c_bodyRise and returns true only when it did so. It changes the
// prototype itself, so a second lift has to be prevented: the prototype and the height reached are
// remembered, and finding both again means nothing is left to do. A reloaded prototype has its
// body back at the old height and is raised anew, even at the same address.
bool gmActorJetBike::RaiseBody(anAnimationPrototype* prototype) {
  if (prototype == nullptr) return false;
  anAnimationPrototype::NeutralData* body = BikeEntry(prototype, c_bodyNodeName);
  if (body == nullptr || body->sceneNode == nullptr) return false;
  if (prototype == s_raisedPrototype && (BikeLocal(body) - s_raisedBody).MagnitudeSquared() < 1e-6f)
    return false;
  const mlTransform* local = body->sceneNode->GetLocalToParentTransform();
  mlTransform raised = local != nullptr ? *local : mlTransform();
  raised.SetTranslation(raised.GetTranslation() + mlVector3D(0.0f, 0.0f, c_bodyRise));
  body->sceneNode->SetLocalToParentTransform(raised);
  prototype->RebuildNeutralData(false);
  s_raisedPrototype = prototype;
  // Looked up again, since the neutral data has just been rebuilt.
  body = BikeEntry(prototype, c_bodyNodeName);
  s_raisedBody = body != nullptr && body->sceneNode != nullptr ? BikeLocal(body) : mlVector3DZero;
  return true;
}

// Each of the three parts has its own guard, so calling this again fills in only what is still
// missing. That matters for the explosion setup, which needs the explosion manager and the
// prototype actor and may have to wait for a later call.
void gmActorJetBike::StaticStartup() {
  if (s_setupData == nullptr) {
    // Raised before the type's prototype actor copies the prototype.
    RaiseBody(anAnimationManager::FindPrototype(c_prototypeName));
    s_setupData = new gmActorJetBikeStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                               c_animTable, Anim_Count);
    s_setupData->m_shadowSpotSize = -1.0f;
    s_setupData->SetNodes(c_bodyNodeName, c_bodyNodeName, c_bodyNodeName);
    if (anAnimationActor* prototype = s_setupData->GetPrototypeActor()) {
      // Looked up once for the type; Startup checks these indices against each bike's own actor
      // before using them.
      s_setupData->m_bodyNode = prototype->GetNodeIndex(qorString(c_bodyNodeName));
      s_setupData->m_targetNode = s_setupData->m_bodyNode;
      s_setupData->m_rootNode = prototype->GetNodeIndex(qorString(c_rootNodeName));
      s_setupData->m_animationActorTemplate = prototype->CreateTemplate();
    }
  }
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr &&
      s_setupData->GetPrototypeActor() != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                 c_explosionEffect, c_limbEffect);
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

// The steering and setup data are owned here and deleted. The explosion setup came from the
// manager, so only the pointer is dropped.
void gmActorJetBike::StaticShutdown() {
  delete s_moveSteeringData;
  s_moveSteeringData = nullptr;
  delete s_setupData;
  s_setupData = nullptr;
  s_explosionSetup = nullptr;
  for (gmProceduralAnimData& entry : s_proceduralAnimList) entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

gmActorJetBike::gmActorJetBike()
    : gmActorSimple(gmActorGruntForm::DataOrNone(s_setupData)),
      m_bankSpring(0.0f, c_bankStartStiffness, c_bankStartDamping) {
  // The stiffness goes in before the damping, which is given as a ratio and not as an absolute
  // value.
  m_bankSpring.m_stiffness = c_bankStiffness;
  m_bankSpring.SetDamping_ViaRatio(c_bankDampingRatio);
}

// The entity goes first because it was created with pointers to this object's transform and path.
// The guns are owned here.
gmActorJetBike::~gmActorJetBike() {
  DestroyBodyEntity();
  for (gmActorWeapon*& gun : m_guns) {
    delete gun;
    gun = nullptr;
  }
}

// Without shared data or a prototype actor the bike still gets a node, so it can be placed and
// moved without a model.
anAnimationActor* gmActorJetBike::MakeAnimationActor() {
  if (s_setupData != nullptr && s_setupData->GetPrototypeActor() != nullptr) return gmActorSimple::MakeAnimationActor();
  return gmActorGruntForm::MakeBareAnimationActor();
}

// Builds the parts that last as long as the actor: mixer, commands, guns and shadow spots. The
// base runs first because the mixer and the node lookups need its animation actor. Missing models
// are tolerated throughout: indices become -1 and node pointers null, and the later methods test
// for these.
void gmActorJetBike::Startup() {
  gmActorSimple::Startup();
  anAnimationActor* actor = GetAnimationActor();
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(actor, s_setupData, c_animTable, Anim_Count)) {
    mixer->SetupProceduralAnimations(s_proceduralAnimList, c_proceduralCount);
    SetMixer(mixer);
  }
  m_move = new gmJetBikeMove(this, s_moveSteeringData);
  AddCommand(m_move);
  m_death = new gmShadelingDeath(this);
  // The death has neither an animation nor a ragdoll, just the explosion slot, and that gets its
  // source only when the explosion setup was found.
  m_death->deathAnimation = -1;
  m_death->ragdollSlot = -1;
  m_death->explosionSlot = c_explosionSlot;
  if (s_explosionSetup != nullptr)
    m_death->SetExplosionSource(s_explosionSetup->source, s_proceduralAnimList, c_proceduralCount);
  AddCommand(m_death);
  const std::int16_t bodyIndex = s_setupData != nullptr ? s_setupData->m_bodyNode : -1;
  // The index belongs to the type's prototype, so it is checked against this actor's node count
  // before use.
  const bool modelled = actor != nullptr && bodyIndex >= 0 && bodyIndex < actor->GetNodeCount();
  for (int gun = 0; gun < 2; ++gun) {
    m_guns[gun] = new gmActorWeapon(this);
    gmActorWeaponSetup& s = *m_guns[gun]->GetSetup();
    s.weaponType = static_cast<gmWeaponTypes::WeaponType>(c_gunWeaponType);
    s.muzzleNodeIndex = modelled ? bodyIndex : -1;
    s.muzzleOffset = s_gunOffset[gun];
    // Each gun toes in towards the centre line and tips down a little.
    const float toe = gun == 0 ? -c_gunToeIn : c_gunToeIn;
    // GetGunLine repeats this rotation, and the two must stay the same or its line will differ
    // from the gun's aim.
    s.muzzleRotation = mlQuaternion(mlAxis::Z, toe) * mlQuaternion(mlAxis::Y, c_gunTip);
    s.aimMode = gmActorWeaponSetup::AimMode_World;
  }
  m_bodyNode = modelled ? actor->GetNodeData(bodyIndex) : nullptr;
  const std::int16_t rootIndex = s_setupData != nullptr ? s_setupData->m_rootNode : -1;
  m_rootNode = actor != nullptr && rootIndex >= 0 && rootIndex < actor->GetNodeCount() ? actor->GetNodeData(rootIndex) : nullptr;
  // The base's spot goes: four spots along the bike's length take its place.
  gmActorProjectedSpriteSet& spots = GetShadowSprites();
  spots.Clear();
  for (int i = c_shadowSpots - 1; i >= 0; --i)
    spots.Add(new gmActorOffsetProjectedSprite(gmProjectedSprite_CreateStandardSpot(c_shadowSize[i], c_shadowAlpha),
                                               mlVector2D(c_shadowAhead[i], 0.0f)));
  // The bike's body entity is its own (CreateBodyEntity): the hit location only lends the ride its shape.
  gmHitLocationCollisionHelper* hitLocation = GetHitLocationCollision();
  // The bike's box is lent only when the hit location has no collision model already; the box is
  // static, so the pointer stays valid.
  const gmCollisionHelper* shape = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  if (hitLocation != nullptr && (shape == nullptr || shape->GetCollisionModel() == nullptr))
    hitLocation->ShareMainShape(&GetShape(), nullptr);
}

gmCommandBase* gmActorJetBike::GetMoveCommand() { return m_move; }
gmCommandBase* gmActorJetBike::GetDeathCommand() { return m_death; }

// Starts the idle loop out of step with other bikes. Draws of 0.25, 0.5 and 1 give a start at
// 0.25, speed 1 and weight 1.5; speed and weight both range from 0.5 to 1.5. Without a mixer or
// the animation nothing happens.
void gmActorJetBike::StartHover() {
  gmAnimationMixer* mixer = GetMixer();
  if (mixer == nullptr || !mixer->AnimExists(Anim_Idle)) return;
  // Each bike hovers at a time, speed and weight of its own.
  const float time = BikeUnit();
  const float speed = 0.5f + BikeUnit();
  const float weight = 0.5f + BikeUnit();
  mixer->SetPlaybackType(Anim_Idle, anAnimationPlaybackType_Loop);
  mixer->StartAnim(Anim_Idle, gmStartAnimDesc{1.0f, false, 0.0f, weight});
  mixer->SetPercent(Anim_Idle, time);
  mixer->SetPlaybackSpeed(Anim_Idle, speed);
  mixer->SetWeight(Anim_Idle, weight);
}

// Readies the bike for a new life, so the state left from an earlier one is reset here. The base
// places the actor first, as the collision entity at the end is built from its position.
void gmActorJetBike::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                  gmCreatureBase* creature) {
  gmActorSimple::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  // A bare node has nothing to carry the guns on.
  for (gmActorWeapon* gun : m_guns)
    if (gun != nullptr && gun->GetSetup()->muzzleNodeIndex >= 0) gun->Initialise(creature, nullptr);
  m_ridden = false;
  // Starting from the placed heading keeps the first update from seeing a sudden turn.
  m_previousHeading = BikeHeading(orientation);
  m_bankSpring.m_target = 0.0f;
  m_rootRotation = mlQuaternionIdentity;
  StartHover();
  m_ridersThrown = false;
  m_reportTimer = 0.0f;
  // Has to come after m_ridden is cleared, because a ridden bike gets no entity.
  CreateBodyEntity();
}

// Takes the entity away first, while the creature it refers to is still attached. Guns skipped at
// initialisation for want of a model are skipped here too.
void gmActorJetBike::DoUninitialise() {
  DestroyBodyEntity();
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(Anim_Idle);
  for (gmActorWeapon* gun : m_guns)
    if (gun != nullptr && gun->IsInitialised()) gun->Uninitialise();
  gmActorSimple::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}

// The order matters: animation and movement first, then the hull's tilt from the new heading and
// ground, then the riders, whose seats hang on that tilt. Seating them earlier would leave them a
// step behind the hull.
void gmActorJetBike::Update(float dt) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(GetCreature());
  if (m_ridden || (bike != nullptr && bike->IsPlayerControlled())) {
    // The robot's ride places the bike; only the shadow spots follow it.
    m_entityTransform = mlTransform(GetOrientation(), GetPosition(), 1.0f);
    GetShadowSprites().Update(GetAnimationActor());
    return;
  }
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
  gmActorSimple::Update(dt);
  // The collision entity was created with this transform's address, so writing it here keeps the
  // entity's place in step with the bike.
  m_entityTransform = mlTransform(GetOrientation(), GetPosition(), 1.0f);
  UpdateBodyBehaviour(dt);
  UpdateMountedRiders();
  ReportPlace(dt);
}

// Writes a debug line every c_reportInterval. The timer is zeroed on initialisation, so the first
// update reports at once.
void gmActorJetBike::ReportPlace(float dt) {
  m_reportTimer -= dt;
  if (m_reportTimer > 0.0f) return;
  m_reportTimer = c_reportInterval;
  auto* bike = dynamic_cast<gmCreatureJetBike*>(GetCreature());
  const mlVector3D at = GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmActorJetBike: %d at (%.1f, %.1f, %.1f) heading %.2f bank %.2f riders %d %d\n",
      gmCreatureBase::ObjectIdOf(GetCreature()), static_cast<double>(at.x), static_cast<double>(at.y),
      static_cast<double>(at.z), static_cast<double>(BikeHeading(GetOrientation())),
      static_cast<double>(m_bankSpring.m_value),
      gmCreatureBase::ObjectIdOf(bike != nullptr ? bike->GetMountedRider(0) : nullptr),
      gmCreatureBase::ObjectIdOf(bike != nullptr ? bike->GetMountedRider(1) : nullptr)));
}

float gmActorJetBike::BankTarget(float heading, float previousHeading, float dt, float limit) {
  // A step of no time turns at no rate (the rate's division would give infinity or NaN).
  if (!(dt > 0.0f)) return 0.0f;
  // The turn is taken the short way round before it becomes a rate: a rate folded into a half turn would bank
  // a fast turn the wrong way, and a heading crossing the half turn would read as nearly a whole turn.
  const float rate = mlAngleNormalise(heading - previousHeading) / dt;
  float bank = std::clamp(rate * c_bankPerTurnRate, -c_maxBank, c_maxBank);
  if (limit >= 0.0f) bank = std::clamp(bank, -limit, limit);
  return bank;
}

// The angle still to turn to face the waypoint, so the bike does not lean further than the turn it
// has left. Heading along x with the waypoint at equal x and y ahead gives 0.785. With no active
// move it returns -1 for no limit, and right on the waypoint 0, where no direction exists.
float gmActorJetBike::WaypointLimit() const {
  if (m_move == nullptr || !m_move->IsActive()) return -1.0f;
  const mlVector3D to = m_move->GetSteeringPath()->CurrentWaypoint() - GetPosition();
  if (to.x * to.x + to.y * to.y <= 0.0f) return 0.0f;
  return std::fabs(mlAngleNormalise(std::atan2(to.y, to.x) - BikeHeading(GetOrientation())));
}

// Computes the root node's rotation relative to the bike from ground slope and bank, and eases
// towards it. The result is kept in m_rootRotation even without a root node, because BodyTransform
// uses it for a bare node.
void gmActorJetBike::UpdateBodyBehaviour(float dt) {
  const mlQuaternion before = m_rootRotation;
  const mlQuaternion orientation = GetOrientation();
  // The hull lies along the ground: its up axis the ground's normal, its forward the bike's as near as that allows.
  mlQuaternion tilt = mlQuaternionIdentity;
  if (const gmSceneNodeHeightMapHelper* ground = GetHeightMapHelper()) {
    const mlVector3D n = Normalised(ground->GetGroundNormal(), mlVector3D(0.0f, 0.0f, 1.0f));
    const mlVector3D x = orientation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    // The side axis comes from normal and forward, then forward again from side and normal, which
    // makes all three perpendicular. The fallbacks cover a forward axis that is parallel to the
    // normal.
    const mlVector3D y = Normalised(mlVectorCross(n, x), mlVector3D(0.0f, 1.0f, 0.0f));
    const mlVector3D forward = Normalised(mlVectorCross(y, n), x);
    mlQuaternion world = mlQuaternionFromRotationMatrix(mlMatrix3x3(forward, y, n));
    world.Normalise();
    // The conjugate is the inverse only for a unit quaternion. Multiplying by it takes the world
    // rotation into the bike's frame, as the root node's rotation is local.
    const mlQuaternion inverse(orientation.w, -orientation.x, -orientation.y, -orientation.z);
    tilt = inverse * world;
  }
  const float heading = BikeHeading(orientation);
  m_bankSpring.m_stiffness = c_bankStiffness;
  m_bankSpring.SetDamping_ViaRatio(c_bankDampingRatio);
  m_bankSpring.m_target = BankTarget(heading, m_previousHeading, dt, WaypointLimit());
  // The spring is stepped only for a positive time; otherwise it holds its lean.
  if (dt > 0.0f) m_bankSpring.Update(dt);
  const float bank = m_bankSpring.m_value;
  // The hull takes an extra heading of the bank and rolls against it about its forward axis.
  const mlQuaternion target = mlQuaternion(mlAxis::Z, bank) * tilt * mlQuaternion(mlAxis::X, c_rollPerBank * bank);
  // Stored after BankTarget has used the old value; any earlier and the turn would always be zero.
  m_previousHeading = heading;
  // Goes just part of the way to the target on each call, which softens sudden changes of slope.
  m_rootRotation = mlQuaternionInterpolate(c_rootFollow, before, target, 0);
  if (m_rootNode != nullptr) {
    mlTransform local = m_rootNode->transform;
    local.SetRotation(m_rootRotation);
    m_rootNode->transform = local;
  }
}

// The hull's place in the world, on which seats and gun lines are based. With a model it follows
// the node chain; otherwise it is built from the root rotation and a fixed body origin.
mlTransform gmActorJetBike::BodyTransform() const {
  const anAnimationActor* actor = GetAnimationActor();
  if (m_bodyNode != nullptr && actor != nullptr) {
    // The body in the bike's frame, placed where the bike stands now (not where the scene last drew it).
    mlTransform body;
    actor->BuildLocalToActorTransform(body, m_bodyNode);
    body.TransformSelf(mlTransform(GetOrientation(), GetPosition(), 1.0f));
    return body;
  }
  const mlQuaternion rotation = GetOrientation() * m_rootRotation;
  return mlTransform(rotation, GetPosition() + rotation.TransformVector(c_bodyOrigin), 1.0f);
}

// A seat number out of range is treated as the driver's.
void gmActorJetBike::GetSeatPosition(unsigned seat, mlVector3D& position) const {
  position = BodyTransform().TransformPoint(s_seatPos[seat < c_seats ? seat : 0]);
}

// Gives the muzzle and the direction a gun points in, both in the world. Any other weapon number
// returns false and leaves the outputs untouched.
bool gmActorJetBike::GetGunLine(int weapon, mlVector3D& from, mlVector3D& along) const {
  if (weapon != Weapon_Left && weapon != Weapon_Right) return false;
  const mlTransform body = BodyTransform();
  from = body.TransformPoint(s_gunOffset[weapon]);
  const float toe = weapon == Weapon_Left ? -c_gunToeIn : c_gunToeIn;
  const mlQuaternion aim = body.GetRotation() * (mlQuaternion(mlAxis::Z, toe) * mlQuaternion(mlAxis::Y, c_gunTip));
  along = aim.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  return true;
}

// Both riders face as the hull does, so the seat number plays no part.
void gmActorJetBike::GetSeatOrientation(unsigned, mlQuaternion& orientation) const {
  orientation = BodyTransform().GetRotation();
}

// Overwrites the riders' position and orientation with their seats'. Empty seats and riders
// without an actor are passed over.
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

// Throws the riders once when health reaches zero. The flag is set before the player check, so
// further damage cannot trigger it again until the bike is next initialised, even if a player was
// riding.
void gmActorJetBike::DecrementHealth(float amount) {
  gmActorBase::DecrementHealth(amount);
  if (GetHealth() > 0.0f || m_ridersThrown) return;
  m_ridersThrown = true;
  auto* bike = dynamic_cast<gmCreatureJetBike*>(GetCreature());
  if (bike == nullptr || bike->IsPlayerControlled()) return;
  ThrowRiders();
}

// Knocks the enemy riders off with a staged blast beside each. The creature must be a
// gmCreatureJetBike; DecrementHealth checks that before calling, and this method does not.
void gmActorJetBike::ThrowRiders() {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(GetCreature());
  const mlVector3D forward = GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  // The passenger first, thrown backwards; the driver forwards, out of a blast behind him.
  for (unsigned seat : {1u, 0u}) {
    gmCreatureBase* rider = bike->GetMountedRider(seat);
    // Riders of other types are left alone.
    if (rider == nullptr || !rider->IsOfCreatureType(c_enemyTypes)) continue;
    const mlVector3D d = seat == 0 ? forward * -1.0f : forward;
    const float r1 = BikeUnit();
    const float r2 = BikeUnit();
    // The two offsets add up to between 1.5 and 4.5. With both draws at 0.5, the driver's blast
    // lies 3 behind and 2 below him and pushes him along about (0.83, 0, 0.55): forwards and up.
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
    blast.direction = Normalised(riderAt - blast.position, mlVector3D(0.0f, 0.0f, 1.0f));
    blast.pushStrength = c_throwImpulse + c_throwImpulseRange * BikeUnit();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmActorJetBike: %d throws rider %d from seat %u\n", gmCreatureBase::ObjectIdOf(bike),
        gmCreatureBase::ObjectIdOf(rider), seat));
    rider->TakeDamage(blast);
  }
}

// Switches between the bike's own control and a player's. The pose is reset on every call with
// true, but the collision entity changes only when the state does.
void gmActorJetBike::SetPlayerControlled(bool controlled) {
  if (controlled) {
    m_rootRotation = mlQuaternionIdentity;
    m_bankSpring.m_value = 0.0f;
    m_bankSpring.m_velocity = 0.0f;
    m_bankSpring.m_target = 0.0f;
    // The hull's body and root return to their rest pose.
    for (anAnimationActorNodeData* node : {m_bodyNode, m_rootNode})
      if (node != nullptr && node->neutral != nullptr) node->transform = node->neutral->transform;
  }
  if (controlled == m_ridden) return;
  // Set before CreateBodyEntity, which refuses while the bike is ridden.
  m_ridden = controlled;
  if (controlled) {
    DestroyBodyEntity();
  } else if (GetCreature() != nullptr) {
    CreateBodyEntity();
  }
}

// Does nothing when an entity exists, a player rides, or the collision manager or the material is
// not ready, so it may be called repeatedly.
void gmActorJetBike::CreateBodyEntity() {
  if (m_entity != nullptr || m_ridden || !plCollisionManager::IsRunning() ||
      gmCollisionMaterial::s_cmEnemyJetBike == nullptr)
    return;
  m_entityTransform = mlTransform(GetOrientation(), GetPosition(), 1.0f);
  // The path must outlive the entity, which gets a bare pointer to it; DestroyBodyEntity releases
  // them in that order.
  m_path = std::make_unique<plCollisionModelPath>(&GetShape());
  m_entity = plCollisionManager::CreateCollisionEntity(&m_entityTransform, m_path.get(),
                                                       gmCollisionMaterial::s_cmEnemyJetBike);
  // Lets code that meets the entity get back to the bike's creature.
  m_entity->userData = GetCreature();
  m_entity->Teleport();
}

// May be called with no entity. If the collision manager has already stopped, the pointer is
// simply dropped.
void gmActorJetBike::DestroyBodyEntity() {
  if (m_entity != nullptr && plCollisionManager::IsRunning()) plCollisionManager::DestroyCollisionEntity(m_entity);
  m_entity = nullptr;
  m_path.reset();
}

// A box 3 long, 1 wide and 1 high, standing on the bike's position. Being static it lasts to the
// end of the program, so pointers to it can be kept.
const plCollisionModelBox& gmActorJetBike::GetShape() {
  static const plCollisionModelBox s_shape(mlVector3D(-1.5f, -0.5f, 0.0f), mlVector3D(1.5f, 0.5f, 1.0f));
  return s_shape;
}

// Fires one gun if it is ready and returns whether a shot left. Every request with a valid number
// is counted, but only successful ones reach m_shots, so the two counts differ by the refusals.
bool gmActorJetBike::FireWeapon(int weapon) {
  if (weapon != Weapon_Left && weapon != Weapon_Right) return false;
  ++m_requests[weapon];
  gmActorWeapon* gun = m_guns[weapon];
  if (gun == nullptr || !gun->IsReadyToFire()) return false;
  // The target is calculated and the gun aimed anew for each shot, since the hull has moved and
  // tilted since the last.
  gun->CalculateTarget();
  gun->AimWhereMuzzleIsPointed();
  if (!gun->Fire(mlVector3DZero)) return false;
  ++m_shots[weapon];
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorJetBike: gun %d fires\n", weapon));
  return true;
}
