/*
 * Turns the collision events of one borrowed melee volume into damage records. Lend arms the
 * handler; a creature contact then has to pass the material masks and the friend test before
 * ApplyDamage lists the victim and strikes it, so later events of the same blow do nothing to that
 * victim. Background objects go to StrikeObject, whether they arrive as objects or as scene
 * geometry. Melee type, attack value and direction survive Reset and Lend, so a borrower that does
 * not set them strikes with the previous borrower's values.
 */
#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionSubEntity.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "graphics/scene/GX_SceneNode.h"

namespace {

// An event without a material gives 0, which fails every mask test here, so such a contact is
// ignored.
unsigned int MeleeTypeBits(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  return material != nullptr ? static_cast<unsigned int>(material->typeAttributes) : 0u;
}

}  // namespace

// The height helper is built on the raw pointer of m_node, so m_node must stay declared before
// m_heightHelper: members are made in declaration order and destroyed in reverse.
gmMeleeAreaDamageCollisionHandler::gmMeleeAreaDamageCollisionHandler()
    : m_node(std::make_unique<gxSceneNode>()),
      m_heightHelper(std::make_unique<gmSceneNodeHeightMapHelper>(m_node.get())) {}

// Defaulted here because the header only forward-declares the two types held by unique_ptr, and
// deleting them needs the full types.
gmMeleeAreaDamageCollisionHandler::~gmMeleeAreaDamageCollisionHandler() = default;

void gmMeleeAreaDamageCollisionHandler::Reset() {
  m_victims.fill(nullptr);
  // Must be copied before the attacker is cleared. A second Reset in a row copies null.
  m_previousAttacker = m_attacker;
  m_attacker = nullptr;
  m_damage = 0.0f;
  m_inUse = false;
}

void gmMeleeAreaDamageCollisionHandler::Lend(gmCreatureBase* attacker, float damage) {
  // Starting from Reset empties the victim list, so creatures hit by the last strike can be hit by
  // this one.
  Reset();
  m_attacker = attacker;
  m_damage = damage;
  m_inUse = true;
}

// Judged by the lent damage, not by what a shield lets through: 18.0 is light and 18.5 heavy, even
// when a riot shield takes the whole blow.
int gmMeleeAreaDamageCollisionHandler::HitType() const {
  return m_damage <= c_lightHitDamage ? gmWeaponTypes::HitType_MeleeLight : gmWeaponTypes::HitType_MeleeHeavy;
}

float gmMeleeAreaDamageCollisionHandler::HeightOf(gmCreatureBase* victim) {
  if (victim->IsOfCreatureType(c_playerType))
    if (const auto* player = dynamic_cast<const gmMorphonCreature*>(victim)) return player->HeightAboveGround();
  // The node is only a probe, moved to the victim for each measurement.
  m_node->SetPosition(victim->GetPosition());
  bool raised = false;
  return m_heightHelper->GetHeightAboveGround(raised);
}

void gmMeleeAreaDamageCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  const unsigned int bits = MeleeTypeBits(event);
  // The mask is wider than the two groups handled below: a contact with only bit 0x8000000 passes
  // here, yet is neither creature nor background object and does no damage.
  if ((bits & c_damageableMask) == 0) return;
  // Only entities of a creature's material carry a creature; a destructible object's is a damage taker
  // and is struck as the scene's are.
  if ((bits & c_creatureMask) == 0) {
    // StrikeObject does not test m_inUse itself, so an idle handler has to be stopped here.
    if (m_inUse && (bits & c_backgroundObject) != 0 && event.GetUserData() != nullptr)
      StrikeObject(static_cast<gmTakeDamageBase*>(event.GetUserData()), event);
    return;
  }
  const plCollisionSubEntity* sub = event.GetSubEntityThat();
  // A sub-entity's user data takes precedence; when it is null the event's own data is not tried.
  void* data = sub != nullptr ? sub->userData : event.GetUserData();
  auto* victim = static_cast<gmCreatureBase*>(data);
  if (victim == nullptr || victim == m_attacker) return;
  // An idle handler skips this test and its message; ApplyDamage then turns the contact away.
  if (m_inUse && SparedBy(victim, m_attacker)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMeleeAreaDamageCollisionHandler: melee %d spares creature type 0x%llx, a friend of the striker\n",
        static_cast<int>(m_meleeType), static_cast<unsigned long long>(victim->GetCreatureType())));
    return;
  }
  ApplyDamage(victim, event);
}

bool gmMeleeAreaDamageCollisionHandler::SparedBy(const gmCreatureBase* victim, const gmCreatureBase* attacker) {
  // The enemies' fists and blades pass through their own side: a soldier punching the robot in a crowd of his
  // squad hits the robot, not the friend beside him.
  return attacker != nullptr && attacker->IsOfCreatureType(gmCreatureBase::c_aiTypes) &&
         victim->IsOfCreatureType(gmCreatureBase::c_aiTypes);
}

void gmMeleeAreaDamageCollisionHandler::ApplyDamage(gmCreatureBase* victim, const plCollisionEvent& event) {
  if (!m_inUse || victim == nullptr) return;
  float damage = m_damage;
  bool stored = false;
  // The list fills from the front, so the first null entry ends the search. With two victims
  // listed, a third takes index 2; an eleventh finds no entry and is not hurt.
  for (gmCreatureBase*& entry : m_victims) {
    if (entry == victim) return;  // already hit by this strike
    if (entry == nullptr) {
      entry = victim;
      stored = true;
      break;
    }
  }
  if (!stored) return;  // the strike has hit all it can
  if ((MeleeTypeBits(event) & c_reflectionShield) != 0 && victim->IsOfCreatureType(c_shieldSoldier))
    if (auto* grunt = dynamic_cast<gmActorMediumGrunt*>(victim->GetActor()))
      if (grunt->GetRiotShieldHealth() > 0.0f) {
        mlVector3D at = event.GetPosition();
        // The shield takes the whole blow, whatever it has left: a shield at 5 struck for 20 is
        // passed -15 and the creature's share is 0. The record is still delivered, so direction
        // and push reach the victim.
        grunt->SetRiotShieldHealth(grunt->GetRiotShieldHealth() - m_damage, &at);
        damage = 0.0f;
      }
  const bool heavyAttack = m_meleeType == gmWeaponTypes::MeleeType_HeavyGruntStandardAttack;
  // The victim is already listed by now, so one that is too high at its first contact is not
  // struck later in the same blow.
  if (heavyAttack && HeightOf(victim) >= c_heavyAttackReach) return;

  gmDamageDetails record;
  record.amount = damage;
  record.victim = victim;
  record.position = event.GetPosition();
  record.hitType = HitType();
  record.weaponType = m_meleeType;
  record.attacker = m_attacker;
  record.attackValue = m_attackValue;
  // From the striker to the victim, lifted a little (the heavy soldier's blow much more). Striker and victim
  // at one point give the blow along X rather than no direction at all.
  const mlVector3D from = m_attacker != nullptr ? m_attacker->GetPosition() : event.GetPosition();
  mlVector3D direction = gmDamageDetails::DirectionBetween(from, victim->GetPosition());
  // Added before normalising, so it sets an angle: a level unit direction lifted by 1.0 points up
  // at 45 degrees, by 0.1 at about 6.
  direction.z += heavyAttack ? c_heavyAttackLift : c_attackLift;
  direction.NormaliseSafe();
  record.direction = direction;
  record.pushStrength = record.hitType == gmWeaponTypes::HitType_MeleeHeavy ? c_heavyPush : c_lightPush;
  const float before = victim->GetCurrentHealth();
  victim->TakeDamage(record);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMeleeAreaDamageCollisionHandler: melee %d blow %d of %.2f (hit type %d) on creature type 0x%llx, "
      "health %.2f -> %.2f\n",
      static_cast<int>(m_meleeType), static_cast<int>(m_attackValue), static_cast<double>(damage), record.hitType,
      static_cast<unsigned long long>(victim->GetCreatureType()), static_cast<double>(before),
      static_cast<double>(victim->GetCurrentHealth())));
}

void gmMeleeAreaDamageCollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  if (!m_inUse || (MeleeTypeBits(event) & c_backgroundObject) == 0) return;
  mlVector3D centre;
  float radius = 0.0f;
  gmTakeDamageBase* object = gmAreaDamageCollisionHandler::SceneDamageTaker(event, centre, radius);
  if (object != nullptr) StrikeObject(object, event);
}

// Callers have checked the handler and the object. With no list kept, the object is damaged again
// at each event that gets here.
void gmMeleeAreaDamageCollisionHandler::StrikeObject(gmTakeDamageBase* object, const plCollisionEvent& event) {
  gmDamageDetails record;
  record.amount = m_damage;
  record.position = event.GetPosition();
  record.hitType = HitType();
  record.weaponType = m_meleeType;
  record.attacker = m_attacker;
  record.attackValue = m_attackValue;
  record.victim = object;
  object->TakeDamage(record);
}
