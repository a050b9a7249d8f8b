/*
 * Places a weapon's muzzle in the world and launches pooled projectiles from it. Fire reserves a
 * projectile from the manager, InitialiseProjectileForFiring gives it the muzzle's position and
 * orientation, and its effects start last. Three muzzle pointers decide where that is: the getters
 * test the scene node first, then the bone, then the transform, so the setters must clear whatever
 * they do not set. Most state-changing calls also leave a line in the weapon's own list and in the
 * game's call record.
 */
#include "game/weapons/GM_WeaponBase2.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cstdio>

namespace gmWeaponBase2Impl {

constexpr std::uint64_t c_player = 0x2;

}  // namespace gmWeaponBase2Impl

// The weapon's own list gets the bare text; the shared record gets it with the class name in
// front.
void gmWeaponBase2::Note(const std::string& call) {
  calls.push_back(call);
  gmCallRecord::Note("gmWeaponBase2::" + call);
}

// The other two are cleared so that GetMuzzleNode and GetMuzzleTransform do not report a muzzle
// that the scene node overrides.
void gmWeaponBase2::SetMuzzleBySceneNode(gxSceneNode* node) {
  m_sceneNode = node;
  m_node = nullptr;
  m_transform = nullptr;
}

void gmWeaponBase2::SetMuzzleByAnimationNode(anAnimationActorNodeData* node) {
  m_sceneNode = nullptr;
  m_node = node;
  m_transform = nullptr;
}

void gmWeaponBase2::SetMuzzleByTransform(mlTransform* transform) {
  m_sceneNode = nullptr;
  m_node = nullptr;
  m_transform = transform;
}

// The only setter that leaves two pointers set: the transform then counts as an offset in the
// bone's space, not as a world place.
void gmWeaponBase2::SetMuzzleByAnimationNodeAndTransform(anAnimationActorNodeData* node, mlTransform* transform) {
  m_sceneNode = nullptr;
  m_node = node;
  m_transform = transform;
}

int gmWeaponBase2::GetGunState(int key, gmWeaponState& state) const {
  auto it = m_states.find(key);
  // An unknown key leaves the caller's state untouched.
  if (it == m_states.end()) return 0;
  state = it->second;
  return 1;
}

int gmWeaponBase2::SetGunState(int key, const gmWeaponState& state) {
  Note("SetGunState " + std::to_string(key));
  m_states[key] = state;
  return 1;
}

// Only recorded here: the muzzle, the owner and the stored gun states all survive a reset.
void gmWeaponBase2::Reset() {
  Note("Reset");
}

void gmWeaponBase2::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  if (projectile == nullptr) return;
  const mlVector3D position = GetGunPosition();
  const mlQuaternion orientation = GetGunOrientation();
  projectile->SetWeapon(this);
  projectile->Setup(position, orientation);
}

// Fire does not ask this first. A manager without a projectile pool counts as having none free, so
// the answer is then false even though Fire would return fireResult.
bool gmWeaponBase2::CanFire() {
  return m_manager != nullptr && m_manager->GetFreeProjecitleCount(1) >= 1;
}

// The call is noted and reported before a projectile is sought, so a shot that fails for want of
// one is still recorded.
bool gmWeaponBase2::Fire() {
  Note("Fire");
  if (!m_reportName.empty()) qorPlatformOutputDebugString(("gmWeaponBase2: " + m_reportName + " Fire\n").c_str());
  if (m_manager == nullptr || !m_manager->HasProjectilePool()) return fireResult;
  gmWeaponProjectileBase2* projectile = m_manager->ReserveProjectile();
  if (projectile == nullptr) return false;
  InitialiseProjectileForFiring(projectile);
  projectile->InitEffects(m_manager->GetWeaponLevel());
  return true;
}

void gmWeaponBase2::SetCharge(float charge) {
  char text[32];
  std::snprintf(text, sizeof text, "SetCharge %.2f", static_cast<double>(charge));
  Note(text);
}

int gmWeaponBase2::UnFire(float time) {
  // The text is cut to three characters, not rounded: 1.25 becomes "1.250000" and is noted as
  // "1.2".
  Note("UnFire " + std::to_string(time).substr(0, 3));
  return 0;
}

void gmWeaponBase2::ReclaimProjectile(gmWeaponProjectileBase2* projectile) {
  if (m_manager != nullptr) m_manager->ReclaimProjectile(projectile);
}

gmWeaponLogicAttribute* gmWeaponBase2::GetLogicAttribute() const {
  if (m_ownAttribute != nullptr) return m_ownAttribute;
  const gmWeaponAttribute* attribute = m_manager != nullptr ? m_manager->GetAttribute() : nullptr;
  return attribute != nullptr ? attribute->logicAttribute : nullptr;
}

// Needs a non-null m_node, which both callers check. The outputs are written only on success, so a
// caller's starting values survive a false return.
bool gmWeaponBase2::NodeWorld(mlVector3D& position, mlQuaternion& orientation) const {
  const gmActorBase* actor = m_owner != nullptr ? m_owner->GetActor() : nullptr;
  const anAnimationActor* animation = actor != nullptr ? actor->GetAnimationActor() : nullptr;
  if (animation != nullptr && animation->GetNodeIndex(m_node) >= 0) {
    position = animation->GetWorldSpacePosition(m_node);
    orientation = animation->GetWorldSpaceOrientation(m_node);
    return true;
  }
  // A muzzle node that is no bone of its owner's body: where the node's scene node stands.
  if (m_node->sceneNode == nullptr) return false;
  mlTransform world;
  gxSceneUtil::BuildLocalToWorldTransform(world, m_node->sceneNode);
  position = world.GetTranslation();
  orientation = world.GetRotation();
  return true;
}

bool gmWeaponBase2::OwnerIsPlayer() const {
  return m_owner != nullptr && m_owner->IsOfCreatureType(gmWeaponBase2Impl::c_player);
}

// An owner that is not a gmMorphonCreature, or no owner at all, makes the cast null and gives the
// identity.
mlQuaternion gmWeaponBase2::PlayerAim() const {
  const auto* player = dynamic_cast<const gmMorphonCreature*>(m_owner);
  if (player == nullptr) return mlQuaternionIdentity;
  const mlVector3D aim = player->Aim();
  return mlQuaternionFromEulerAngles(mlEulerAngles(aim.x, aim.y, aim.z));
}

// A bone that cannot be placed falls back to the transform's translation, then read as a world
// position.
mlVector3D gmWeaponBase2::GetGunPosition() const {
  if (m_sceneNode != nullptr) return gxSceneUtil::GetWorldSpacePosition(m_sceneNode);
  if (m_node != nullptr) {
    mlVector3D position;
    mlQuaternion orientation;
    if (!NodeWorld(position, orientation))
      return m_transform != nullptr ? m_transform->GetTranslation() : mlVector3DZero;
    if (m_transform == nullptr) return position;
    // The offset turns with the bone: a bone at (10, 0, 0) with no rotation and an offset of (0,
    // 0, 5) gives (10, 0, 5).
    return position + orientation.TransformVector(m_transform->GetTranslation());
  }
  return m_transform != nullptr ? m_transform->GetTranslation() : mlVector3DZero;
}

// The player's aim replaces the orientation of a scene node or of a lone bone, but not of a bone
// with an offset transform, which keeps following the body.
mlQuaternion gmWeaponBase2::GetGunOrientation() const {
  if (m_sceneNode != nullptr) return OwnerIsPlayer() ? PlayerAim() : gxSceneUtil::GetWorldSpaceOrientation(m_sceneNode);
  if (m_node == nullptr) return m_transform != nullptr ? m_transform->GetRotation() : mlQuaternionIdentity;
  mlVector3D position;
  mlQuaternion orientation = mlQuaternionIdentity;
  if (m_transform != nullptr) {
    if (!NodeWorld(position, orientation)) return m_transform->GetRotation();
    // The transform's rotation is applied first, within the bone's space, and the bone's rotation
    // after it.
    return orientation * m_transform->GetRotation();
  }
  if (OwnerIsPlayer()) return PlayerAim();
  // The result can be ignored because a failed lookup leaves the identity set above.
  NodeWorld(position, orientation);
  return orientation;
}
