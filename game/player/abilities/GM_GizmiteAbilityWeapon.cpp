/*
 * Borrows a pooled weapon on construction, aims and fires it after pulses, and returns it to its
 * manager on destruction. PulseOkay answers from the ready stance, PostPulse fires, and m_fired
 * remembers the shot until DoEndActivate sees the button released. The weapon can be missing for
 * the whole life of the ability, so the methods that use it test for null first.
 */
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_MorphonData.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/GM_WeaponTypes.h"

namespace gmGizmiteAbilityWeaponImpl {

float GameTimeNow() {
  return gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->Get(0.0f) : 0.0f;
}

// Null when there is no actor or when its creature is of another class, in which case no attack is
// recorded and no target is looked up.
gmMorphonCreature* PlayerCreature(gmMorphonActor* actor) {
  return actor != nullptr ? dynamic_cast<gmMorphonCreature*>(actor->GetCreature()) : nullptr;
}

}  // namespace gmGizmiteAbilityWeaponImpl

gmGizmiteAbilityWeapon::gmGizmiteAbilityWeapon(std::uint64_t id, gmMorphonActor* actor, EndKind end)
    : gmGizmiteAbility(id, actor), m_end(end) {
  // The fire node is kept even when no weapon follows, and each early return below leaves m_weapon
  // null and m_weaponSetUp false.
  if (actor != nullptr) m_fireNode = actor->GetFireNode();
  const gmWeaponTypes::WeaponType type = gmWeaponTypes::GizmiteWeaponToWeaponType(id, false);
  // An id without a weapon (the decoy launcher's) looks up no manager.
  if (type == gmWeaponTypes::WeaponType_None || gmWeaponSystem2::s_instance == nullptr) return;
  m_manager = gmWeaponSystem2::s_instance->GetWeaponManager(type);
  if (m_manager == nullptr) return;
  m_weapon = m_manager->ReserveWeapon();
  if (m_weapon == nullptr) return;
  m_weapon->SetMuzzleByAnimationNode(m_fireNode);
  m_weapon->SetWeaponOwner(actor != nullptr ? actor->GetCreature() : nullptr);
  m_weaponSetUp = true;
}

gmGizmiteAbilityWeapon::~gmGizmiteAbilityWeapon() {
  // The manager owns the weapon, so it is handed back and not deleted.
  if (m_weapon != nullptr && m_manager != nullptr) m_manager->ReclaimWeapon(m_weapon);
  m_weapon = nullptr;
}

void gmGizmiteAbilityWeapon::Initialise() {
  gmGizmiteAbility::Initialise();
  // Read after the base has initialised, so that it holds the type in force by then; Fire puts it
  // back before each shot.
  m_savedActivationType = m_activationType;
}

void gmGizmiteAbilityWeapon::ActiveUpdate(gmMorphonData&, float) {
  if (m_actor != nullptr) m_actor->PrepareToFire();
}

void gmGizmiteAbilityWeapon::PassiveUpdate(gmMorphonData& data, float dt) {
  gmGizmiteAbility::PassiveUpdate(data, dt);
  // Types 5 and 6 charge while the button is held: the arm is kept prepared and the weapon gets
  // the current charge on each update, before any shot.
  if ((m_activationType == 5 || m_activationType == 6) && m_buttonDown) {
    if (m_actor != nullptr) m_actor->PrepareToFire();
    if (m_weapon != nullptr) m_weapon->SetCharge(m_chargeUp);
  }
}

void gmGizmiteAbilityWeapon::PostPulse(gmMorphonData& data, float dt) {
  // A shot that could not be made leaves m_fired as it was, so a later release does not count as
  // the end of one.
  if (Fire(data, dt)) m_fired = true;
}

bool gmGizmiteAbilityWeapon::PulseOkay(gmMorphonData& data, float) {
  return data.readyStance;
}

float gmGizmiteAbilityWeapon::GetRange() const {
  if (m_weapon == nullptr) return -1.0f;
  const gmWeaponLogicAttribute* attribute = m_weapon->GetLogicAttribute();
  // A weapon without an attribute gives 0, which callers can tell from the −1 of having no weapon.
  return attribute != nullptr ? attribute->GetRange() : 0.0f;
}

void gmGizmiteAbilityWeapon::RecordAttack() {
  gmMorphonCreature* creature = gmGizmiteAbilityWeaponImpl::PlayerCreature(m_actor);
  if (creature == nullptr) return;
  gmMorphonCreature::AttackHistory* history = creature->GetAttackHistory(0);
  history->creature = creature->GetTarget();
  history->time = gmGizmiteAbilityWeaponImpl::GameTimeNow();
  history->kind = c_attackKind;
}

bool gmGizmiteAbilityWeapon::Fire(gmMorphonData& data, float) {
  if (m_weapon == nullptr || m_fireNode == nullptr) return false;
  // The saved type must be back before the test below, which decides by it whether this shot is
  // recorded here.
  m_activationType = m_savedActivationType;
  data.readyStance = true;
  // The node is aimed before the weapon fires because it is the weapon's muzzle.
  if (m_actor != nullptr) LookAtPoint(m_fireNode, data.model, m_actor->GetGunTargetPosition(), mlVector3D(0, 0, 1));
  // For types 5 and 6 the attack record and the feedback are left out here; with a release kind
  // they come from DoEndActivate.
  if (m_activationType != 5 && m_activationType != 6) {
    RecordAttack();
    data.fireFeedback = true;
  }
  m_weapon->Fire();
  gmMorphonCreature* creature = gmGizmiteAbilityWeaponImpl::PlayerCreature(m_actor);
  gmCreatureBase* target = creature != nullptr ? creature->GetTarget() : nullptr;
  // An AI target's knowledge model learns of the attack.
  if (target != nullptr && target->IsOfCreatureType(c_aiCreatureTypes))
    if (auto* ai = dynamic_cast<gmCreatureAI*>(target); ai != nullptr && ai->GetKnowledgeModel() != nullptr)
      ai->GetKnowledgeModel()->RecordAttack(c_attackKind, gmGizmiteAbilityWeaponImpl::GameTimeNow());
  return true;
}

void gmGizmiteAbilityWeapon::DoEndActivate(gmMorphonData& data, std::uint32_t flags) {
  switch (m_end) {
    case End_ChargeHandover:
      if (m_weapon != nullptr) m_weapon->SetCharge(m_chargeUp);
      break;
    case End_ReleaseFire:
    case End_ReleaseFireQuiet:
      // The flags must report a button change, the button must now be up and a shot must have been
      // made. An end for another reason leaves m_fired set, so the weapon is not stopped here.
      if ((flags & c_pulseButtonChanged) != 0 && !m_buttonDown && m_fired) {
        RecordAttack();
        if (m_end == End_ReleaseFire) data.fireFeedback = true;
        if (m_weapon != nullptr) m_weapon->UnFire(1.0f);
        // Cleared so that one shot is released once; a second release without a new shot does
        // nothing.
        m_fired = false;
        m_pulseTimer = m_pulseInterval;
      }
      break;
    case End_StopFiring:
      if (m_weapon != nullptr) m_weapon->UnFire(1.0f);
      break;
    case End_StopFiringUnlessRemoved:
      if (m_weapon != nullptr && (flags & c_pulseRemoved) == 0) m_weapon->UnFire(1.0f);
      break;
  }
}

// Works in two steps: q1 brings the node's Z onto the up direction, then q2 turns it towards the
// point within that new frame.
void LookAtPoint(anAnimationActorNodeData* node, anAnimationActor* animationActor, const mlVector3D& point,
                 const mlVector3D& up) {
  if (node == nullptr || animationActor == nullptr) return;
  mlTransform parent;
  if (node->parent != nullptr) animationActor->BuildLocalToWorldTransform(parent, node->parent);
  // The node's rotation is relative to its parent, so the world-space up direction has to be taken
  // into the parent's space first.
  parent.Invert();
  mlVector3D u = up;
  u.Normalise();
  u = parent.TransformVector(u);
  const mlQuaternion q1 = mlQuaternionFromVectorRotation(mlVectorZ, u);
  // Set before the world transform is built, because the point must be measured in the frame that
  // q1 produces.
  node->transform.SetRotation(q1);
  mlTransform world;
  animationActor->BuildLocalToWorldTransform(world, node);
  mlVector3D p = world.TransformPointInverse(point);
  // A point exactly at the node's origin has no direction and could not be normalised; local X
  // stands in for it.
  if (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f) p = mlVectorX;
  p.Normalise();
  const mlQuaternion q2 = mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(p));
  node->transform.SetRotation(q1 * q2);
}
