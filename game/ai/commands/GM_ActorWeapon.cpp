/*
 * Links an actor to a weapon reserved from the weapon system: it chooses a target, points the
 * muzzle and fires. Initialise must come first, as it finds the muzzle node and reserves the
 * weapon, which Uninitialise gives back. For a shot, CalculateTarget writes m_target, Aim turns
 * the node or m_muzzleTransform towards it, and Fire triggers the weapon, so they belong in that
 * order. PermittedToFire runs the first two itself when friends are protected.
 */
#include "game/ai/commands/GM_ActorWeapon.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/UT_Geometry.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"

gmActorWeapon::gmActorWeapon(gmActorBase* actor)
    : m_setup(new gmActorWeaponSetup(actor)), m_interest(new gmActorInterestPointInfo) {}

gmActorWeapon::~gmActorWeapon() {
  // Must precede the deletes, because it uses both m_setup and m_interest.
  Uninitialise();
  delete m_interest;
  delete m_setup;
}

anAnimationActor* gmActorWeapon::AnimActor() const {
  return m_setup->actor != nullptr ? m_setup->actor->GetAnimationActor() : nullptr;
}

gmKnowledgeModel* gmActorWeapon::Knowledge() const {
  auto* actor = dynamic_cast<gmActorSimple*>(m_setup->actor);
  gmCreatureAI* creature = actor != nullptr ? actor->GetAICreature() : nullptr;
  return creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
}

// Without an animation actor or a muzzle node the result is a default-constructed transform.
mlTransform gmActorWeapon::MuzzleNodeWorld() const {
  mlTransform world;
  if (anAnimationActor* actor = AnimActor(); actor != nullptr && m_muzzleNode != nullptr)
    actor->BuildLocalToWorldTransform(world, m_muzzleNode);
  return world;
}

void gmActorWeapon::Initialise(gmCreatureBase* owner, anAnimationActorNodeData* node) {
  anAnimationActor* animActor = AnimActor();
  m_muzzleNode = node;
  // The index from the setup is a fallback for callers that pass no node. If it is out of range
  // too, the fatal error below follows.
  if (m_muzzleNode == nullptr && animActor != nullptr && m_setup->muzzleNodeIndex < animActor->GetNodeCount())
    m_muzzleNode = animActor->GetNodeData(m_setup->muzzleNodeIndex);
  if (m_muzzleNode == nullptr) qorFatalErrorMinimal();
  // Kept for ResetMuzzleOrientation, since aiming overwrites the node's rotation.
  m_restRotation = m_muzzleNode->neutral != nullptr ? m_muzzleNode->neutral->transform.GetRotation() : mlQuaternionIdentity;
  m_interest->SetShooter(owner);
  m_interest->SetOriginNode(m_setup->actor != nullptr ? m_setup->actor->GetNode() : nullptr);
  m_interest->ClearInterest();

  gmWeaponManagerBase2* manager =
      gmWeaponSystem2::s_instance != nullptr ? gmWeaponSystem2::s_instance->GetWeaponManager(m_setup->weaponType) : nullptr;
  // A weapon type without a manager is accepted: the object carries on with no weapon, so Fire
  // returns false and the state queries return 0. A manager that has no weapon to give is a fatal
  // error instead.
  if (manager == nullptr) {
    m_weapon = nullptr;
    m_initialised = false;
    return;
  }
  m_weapon = manager->ReserveWeapon();
  if (m_weapon == nullptr) qorFatalErrorMinimal();
  m_weapon->SetWeaponOwner(owner);
  // The mode decides what the weapon follows, and Aim must write to the same thing: the node
  // itself, m_muzzleTransform relative to the node, or m_muzzleTransform in world space.
  switch (m_setup->aimMode) {
    case gmActorWeaponSetup::AimMode_Node:
      m_weapon->SetMuzzleByAnimationNode(m_muzzleNode);
      break;
    case gmActorWeaponSetup::AimMode_NodeLocal:
      m_weapon->SetMuzzleByAnimationNodeAndTransform(m_muzzleNode, &m_muzzleTransform);
      break;
    default:
      m_weapon->SetMuzzleByTransform(&m_muzzleTransform);
  }
  const gmWeaponLogicAttribute* attribute = m_weapon->GetLogicAttribute();
  m_interest->SetProjectileSpeed(attribute != nullptr ? attribute->GetStartVelocity() : 0.0f);
  m_initialised = true;
}

void gmActorWeapon::Uninitialise() {
  // Makes a second call do nothing, such as the destructor's after an explicit one.
  if (!m_initialised) return;
  if (m_weapon != nullptr && gmWeaponSystem2::s_instance != nullptr) {
    if (gmWeaponManagerBase2* manager = gmWeaponSystem2::s_instance->GetWeaponManager(m_setup->weaponType))
      manager->ReclaimWeapon(m_weapon);
  }
  m_weapon = nullptr;
  m_interest->SetShooter(nullptr);
  m_interest->SetOriginNode(nullptr);
  m_initialised = false;
}

// Asks only about the state of the game, not about the weapon or its target. A missing player does
// not block firing; a ragdolled one does.
bool gmActorWeapon::IsReadyToFire() {
  const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  if (player != nullptr && player->IsRagdoll()) return false;
  if (gmCutSceneSystem::IsCutSceneActive()) return false;
  return !gmCreatureSystem::IsCinemaModeActive();
}

void gmActorWeapon::AddTargetOffset() {
  const mlTransform transform = m_setup->actor != nullptr ? m_setup->actor->GetTransform() : mlTransform();
  // The offset is given in the actor's own axes, so it turns with the actor.
  m_target = m_target + transform.TransformVector(m_setup->targetOffset);
}

void gmActorWeapon::CalculateTarget() {
  // The player's stealth companion hides the player: aim at where it was last known.
  gmKnowledgeModel* knowledge = Knowledge();
  if (gmPlayerManager::GetPlayerCreature(0) != nullptr && knowledge != nullptr && knowledge->OpponentIsStealthed()) {
    m_target = knowledge->GetOpponentPosition() + knowledge->OpponentTargetOffset();
  } else {
    // A weapon nobody has given anything to aim at aims at its creature's enemy of interest.
    if (knowledge != nullptr && m_interest->GetKind() == gmActorInterestPointInfo::Kind_None) {
      if (gmCreatureBase* enemy = knowledge->GetEnemyInterest()) m_interest->SetInterest(enemy);
    }
    m_interest->Update();
    m_target = m_interest->GetInterestPosition();
  }
  // Both branches assign m_target afresh, so repeated calls do not pile up the offset.
  AddTargetOffset();
}

// Points the muzzle at m_target in the way the aim mode asks for, then applies the angle limit. It
// does not refresh the target, so CalculateTarget has to run before it.
void gmActorWeapon::Aim() {
  anAnimationActor* animActor = AnimActor();
  if (animActor == nullptr || m_muzzleNode == nullptr) return;
  mlVector3D side = mlVector3DZero;
  const gmCreatureBase* creature = m_setup->actor != nullptr ? m_setup->actor->GetCreature() : nullptr;
  if (m_setup->sideOffset != 0.0f && creature != nullptr && creature->IsOfCreatureType(c_heavyGruntType)) {
    const mlVector3D x = m_setup->actor->GetSensorOrientation().TransformVectorX();
    // A level vector at right angles to the sensor's X axis: with that axis at (1, 0, 0) and an
    // offset of 2 it is (0, -2, 0). It is added to the target, so the aim point moves and not the
    // muzzle.
    side = mlVector3D(x.y * m_setup->sideOffset, -x.x * m_setup->sideOffset, 0.0f);
  }
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  if (m_setup->aimMode == gmActorWeaponSetup::AimMode_Node) {
    gmScriptRoutines::MakeActorNodeLookAtPoint(animActor, m_muzzleNode, m_target + side, up);
  } else if (m_setup->aimMode == gmActorWeaponSetup::AimMode_NodeLocal) {
    const mlTransform world = MuzzleNodeWorld();
    const mlQuaternion q = world.GetRotation();
    const mlVector3D m = world.GetTranslation() + q.TransformVector(m_setup->muzzleOffset);
    // For a unit quaternion the conjugate is the inverse; multiplying by it turns the world look
    // direction into one relative to the node.
    const mlQuaternion inverse(q.w, -q.x, -q.y, -q.z);
    m_muzzleTransform.SetRotation(inverse * mlLookAtUnconstrained(m_target - m));
    m_muzzleTransform.SetTranslation(m_setup->muzzleOffset);
  } else {
    const mlTransform world = MuzzleNodeWorld();
    mlVector3D a = world.GetMatrix().row0;
    // Removes the node's scale, which would otherwise stretch the forward and sideways offsets.
    if (world.GetScale() != 1.0f) a = a * (1.0f / world.GetScale());
    const mlVector3D& o = m_setup->muzzleOffset;
    // The offset runs along the node's X axis, sideways from it, and straight up in the world.
    // With a at (1, 0, 0), an offset of (2, 1, 3) adds (2, -1, 3) to the node's position. The
    // sideways part shrinks as the node tilts and vanishes when it points straight up.
    const mlVector3D translation = world.GetTranslation() + a * o.x + mlVectorCross(a, up) * o.y + up * o.z;
    m_muzzleTransform.SetTranslation(translation);
    mlVector3D d = m_target + side - translation;
    // A target exactly at the muzzle gives no direction to normalise, so the world X axis stands
    // in.
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) d = mlVector3D(1.0f, 0.0f, 0.0f);
    d.Normalise();
    m_muzzleTransform.SetRotation(mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(d)));
  }
  ConstrainMuzzleDirection();
}

void gmActorWeapon::ConstrainMuzzleDirection() {
  const float limit = m_setup->muzzleConstraintAngle;
  // A limit of 0 or less means no constraint.
  if (limit <= 0.0f) return;
  // In this mode the rotation is already relative to the node, so its angles can be clamped
  // directly.
  if (m_setup->aimMode == gmActorWeaponSetup::AimMode_NodeLocal) {
    mlEulerAngles angles = mlEulerAnglesFromQuaternion(m_muzzleTransform.GetRotation());
    gmScriptRoutines::ClampEulerAngle(angles, limit);
    m_muzzleTransform.SetRotation(mlQuaternionFromEulerAngles(angles));
    return;
  }
  anAnimationActor* animActor = AnimActor();
  if (animActor == nullptr || m_muzzleNode == nullptr) return;
  // Here the limit is measured from the actor's orientation, and the node itself is turned to the
  // constrained result.
  const mlQuaternion node = MuzzleNodeWorld().GetRotation();
  const mlQuaternion constrained =
      gmScriptRoutines::ConstrainFacingOrientation(m_setup->actor->GetOrientation(), node, limit);
  gmScriptRoutines::RotateNodeToWorldOrientation(animActor, m_muzzleNode, constrained);
}

// Takes the muzzle from the node's current pose instead of from m_target, adding the setup's
// offset and rotation. No angle limit is applied.
void gmActorWeapon::AimWhereMuzzleIsPointed() {
  const mlTransform world = MuzzleNodeWorld();
  m_muzzleTransform = world;
  const float scale = world.GetScale();
  // Divides the node's scale back out of the offset; a scale of 0 is left alone to avoid dividing
  // by zero.
  const mlVector3D offset = world.TransformVector(m_setup->muzzleOffset) * (scale != 0.0f ? 1.0f / scale : 1.0f);
  m_muzzleTransform.SetTranslation(world.GetTranslation() + offset);
  m_muzzleTransform.SetRotation(world.GetRotation() * m_setup->muzzleRotation);
}

// Tests whether the way from the actor to the offset point is free of collision. A zero offset
// means there is nothing to test and counts as clear.
bool gmActorWeapon::IsWeaponClearOfCollision(const mlVector3D& offset) {
  if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f) return true;
  const gxSceneNode* node = m_setup->actor != nullptr ? m_setup->actor->GetNode() : nullptr;
  const mlTransform* t = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  const mlTransform transform = t != nullptr ? *t : mlTransform();
  const mlVector3D end = transform.TransformPoint(offset);
  mlVector3D start = transform.GetTranslation();
  // Raised to the end's height to make the test line level: for an actor at the origin and an end
  // at (1, 0, 1.5) it starts at (0, 0, 1.5), not at the actor's origin.
  start.z = end.z;
  plCollisionResult result;
  return !plCollisionScene::GetIntersection(result, start, end, c_clearanceSceneMask);
}

// False when the way to the offset is blocked, when there is no weapon, or when the weapon itself
// declines. IsReadyToFire and PermittedToFire are not consulted, so callers have to ask them
// separately.
bool gmActorWeapon::Fire(const mlVector3D& offset) {
  if (!IsWeaponClearOfCollision(offset)) return false;
  if (m_weapon == nullptr) return false;
  return m_weapon->Fire();
}

void gmActorWeapon::UnFire(float time) {
  if (m_weapon != nullptr) m_weapon->UnFire(time);
}

void gmActorWeapon::Reset() {
  if (m_weapon != nullptr) m_weapon->Reset();
}

float gmActorWeapon::GetWeaponState(int key, gmWeaponState& state) const {
  // Without a weapon no key is known.
  return m_weapon != nullptr ? static_cast<float>(m_weapon->GetGunState(key, state)) : 0.0f;
}

float gmActorWeapon::SetWeaponState(int key, const gmWeaponState& state) {
  return m_weapon != nullptr ? static_cast<float>(m_weapon->SetGunState(key, state)) : 0.0f;
}

float gmActorWeapon::GetWeaponRange() const {
  const gmWeaponLogicAttribute* attribute = m_weapon != nullptr ? m_weapon->GetLogicAttribute() : nullptr;
  return attribute != nullptr ? attribute->GetRange() : 0.0f;
}

mlVector3D gmActorWeapon::GetMuzzlePosition() const {
  // Without a weapon: where the muzzle node is.
  return m_weapon != nullptr ? m_weapon->GetGunPosition() : MuzzleNodeWorld().GetTranslation();
}

// The rotation stored on the node, not the world rotation that MuzzleNodeWorld builds.
// SetMuzzleOrientation takes the same kind.
mlQuaternion gmActorWeapon::GetMuzzleOrientation() const {
  return m_muzzleNode != nullptr ? m_muzzleNode->transform.GetRotation() : mlQuaternionIdentity;
}

void gmActorWeapon::SetMuzzleOrientation(const mlQuaternion& orientation) {
  if (m_muzzleNode != nullptr) m_muzzleNode->transform.SetRotation(orientation);
}

void gmActorWeapon::ResetMuzzleOrientation() {
  SetMuzzleOrientation(m_restRotation);
}

// More than a query: with friend protection on, it updates m_target and turns the muzzle, because
// the friend check needs the current line of fire. With protection off it changes nothing.
bool gmActorWeapon::PermittedToFire() {
  if (!m_setup->protectFriends) return true;
  CalculateTarget();
  Aim();
  return !WillHitProtectedFriends();
}

// Treats each protected creature as an upright cylinder and checks whether the line from the gun
// to the interest point passes through one. The first hit settles it.
bool gmActorWeapon::WillHitProtectedFriends() {
  if (m_weapon == nullptr) return false;
  const mlVector3D g = m_weapon->GetGunPosition();
  const mlVector3D e = m_interest->GetInterestPosition();
  const gmCreatureBase* self = m_setup->actor != nullptr ? m_setup->actor->GetCreature() : nullptr;
  const gmCreatureBase* interest = m_interest->GetInterestCreature();
  // The next call takes no argument, so the walk's position is kept outside this loop; the body
  // must not start another walk.
  for (gmCreatureBase* c = gmCreatureSystem::GetFirstActiveAICreature(); c != nullptr;
       c = gmCreatureSystem::GetNextActiveAICreature()) {
    // The shooter stands at the start of the line and its intended target at the end, so neither
    // may count as a friend in the way.
    if (c == self || c == interest) continue;
    // Dying creatures no longer hold back a shot.
    if (const auto* ai = dynamic_cast<const gmCreatureAI*>(c); ai != nullptr && ai->IsStateFlagSet(gmCreatureAI::AISTATE_DYING))
      continue;
    if (!c->IsOfCreatureType(m_setup->protectedCreatureTypes)) continue;
    const mlVector3D p = c->GetPosition();
    const mlVector3D k = utClosestPointOnLineSegmentToPoint(g, e, p);
    const float r = gmCreatureDataManager::GetFloat(c, DataElement_ApproxRadius, 1.0f) + c_friendMargin;
    const float dx = k.x - p.x;
    const float dy = k.y - p.y;
    // Compares squares, so no root is needed. With r at 1.5, offsets of 1 and 1 give 2, below
    // 2.25, and the creature is near enough; a distance of exactly 1.5 is a miss.
    if (dx * dx + dy * dy >= r * r) continue;
    const float h = gmCreatureDataManager::GetFloat(c, DataElement_ApproxHeight, c_defaultApproxHeight);
    // The creature's position is taken as its base. At height 0 with h at 2, a line passing at 1.2
    // hits, while one at exactly 0 or 2 does not.
    if (p.z < k.z && k.z < p.z + h) return true;
  }
  return false;
}
