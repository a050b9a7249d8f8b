/*
 * Turns the collision reports of one blast sphere into damage. Begin arms the handler with a
 * projectile, centre and radius, and the handler acts on reports as long as it holds that
 * projectile. Object reports are sorted by material bits: creatures get a full damage record with
 * the flak and riot-shield rules applied, background objects go through the incidental damage
 * path, and both are noted in one list so that a listed victim is not hit again. Scene reports
 * find their victim through the moving object's message handler. Age counts the frames down for
 * the owner, which then clears the projectile.
 */
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionSceneDynamic_MessageHandler.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

namespace {

// Creature-type bits and AI state flags of the flak burst's rules.
constexpr std::uint64_t c_areaJetSniper = 0x40000;
constexpr std::uint64_t c_areaJetSniperFlag = 0x1000000;
// Unlike the jet sniper and the flying bosses, these types need no AI state flag for the flak rule
// in DamageCreature; either bit is enough.
constexpr std::uint64_t c_areaDroneOrDropShip = 0x1000000 | 0x200000;
constexpr std::uint64_t c_areaFlyingBosses = 0x4000000 | 0x8000000;
constexpr std::uint64_t c_areaFlyingBossFlag = 0x800;
// The shield-carrying soldier.
constexpr std::uint64_t c_areaShieldSoldier = 0x800;

// A report without a material yields no bits, so the mask tests of the callers fail and it is
// ignored.
unsigned int AreaTypeBits(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  return material != nullptr ? static_cast<unsigned int>(material->typeAttributes) : 0u;
}

// The creature object itself is cast, so one that is not a gmCreatureAI simply counts as not
// having the flag.
bool AreaAIFlag(gmCreatureBase* creature, std::uint64_t flag) {
  const auto* ai = dynamic_cast<const gmCreatureAI*>(creature);
  return ai != nullptr && ai->IsStateFlagSet(flag);
}

// The struck entity's model centre in the world and its radius; without a model, the object's own place.
void AreaModelCentre(const plCollisionEvent& event, const gmTakeDamageBase* object, mlVector3D& centre, float& radius) {
  const plCollisionEntity* entity = event.GetOtherEntity();
  const plCollisionModel* model = entity != nullptr ? entity->GetCollisionModel() : nullptr;
  if (model == nullptr) {
    centre = object->GetPosition();
    radius = 0.0f;
    return;
  }
  // The model's centre is local to the entity and needs its matrix; the radius is passed on as the
  // model holds it, without any scale from that matrix.
  centre = entity->GetMatrix().TransformPoint(model->GetCenter());
  radius = model->GetRadius();
}

// Where a body part stands now: the centre of its moved shape, else the node it follows.
mlVector3D AreaHitLocationPosition(const gmHitLocationCollisionSubEntity& location, const gmActorBase& actor) {
  // The moved shape's centre is used as a world position directly, with no matrix applied.
  if (const plCollisionModel* now = location.modelPath.GetModelT1()) return now->GetCenter();
  const anAnimationActor* body = actor.GetAnimationActor();
  if (body == nullptr || location.GetActorNode() == nullptr) return actor.GetPosition();
  mlTransform world;
  body->BuildLocalToWorldTransform(world, location.GetActorNode());
  return world.GetTranslation();
}

// The soldier's hit locations in order: the first strictly nearer `centre` than the shield decides. None, or the
// shield's own volume, leaves the shield covering the body.
bool ShieldCovers(const gmActorMediumGrunt& soldier, const mlVector3D& centre) {
  // The distance to beat. With the shield 3.0 from the centre and parts at 3.2, 2.5 and 2.0 in
  // list order, the first is skipped and the one at 2.5 decides, although a later one is nearer
  // still.
  const float shield = (soldier.GetRiotShieldPosition() - centre).Magnitude();
  const gmHitLocationCollisionHelper* locations = soldier.GetHitLocationCollision();
  if (locations == nullptr) return true;
  for (int i = 0; i < locations->GetHitLocationCount(); ++i) {
    const gmHitLocationCollisionSubEntity* location = locations->GetHitLocation(i);
    if ((AreaHitLocationPosition(*location, soldier) - centre).Magnitude() < shield)
      return location->GetBodyPart() == gmHitLocationTypes::c_idShield;
  }
  return true;
}

// The place the projectile's logic reports, or the given fallback when it has no logic.
mlVector3D AreaLogicPosition(const gmWeaponProjectileBase2* projectile, const mlVector3D& otherwise) {
  const gmWeaponLogic2* logic = projectile->GetLogic();
  return logic != nullptr ? logic->GetPosition() : otherwise;
}

}  // namespace

bool gmAreaDamageCollisionHandler::RiotShieldCovers(const gmActorMediumGrunt& soldier, const mlVector3D& from) {
  return ShieldCovers(soldier, from);
}

gmAreaDamageCollisionHandler::gmAreaDamageCollisionHandler() {
  m_damaged.Create(c_damagedCapacity);
}

void gmAreaDamageCollisionHandler::Begin(gmWeaponProjectileBase2* projectile, const mlVector3D& centre, float radius) {
  // Emptying the list lets victims of the slot's previous blast be hit by this one.
  m_damaged.Clear();
  m_radius = radius;
  // The first Age call takes this to 1 and returns false, the second takes it to 0 and returns
  // true.
  m_framesLeft = 2;
  m_projectile = projectile;
  m_centre = centre;
}

bool gmAreaDamageCollisionHandler::Age() {
  // An idle slot, at -1 or 0, never reports an ending, so each Begin that runs out yields true
  // exactly once.
  if (m_framesLeft <= 0) return false;
  return --m_framesLeft == 0;
}

void gmAreaDamageCollisionHandler::BuildCreatureRecord(gmDamageDetails& record, gmCreatureBase* creature,
                                                       const mlVector3D& victimCentre, float victimRadius) const {
  // A projectile must be held, as it is used unchecked; from the weapon onwards any missing link
  // ends in an amount of 0.
  gmWeaponBase2* weapon = m_projectile->GetWeapon();
  gmWeaponManagerBase2* manager = weapon != nullptr ? weapon->GetWeaponManager() : nullptr;
  gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
  gmWeaponDamageAttribute* damage = attribute != nullptr ? attribute->damageAttribute : nullptr;
  record.amount = damage != nullptr ? damage->GetDamageValue(m_centre, victimCentre, victimRadius, creature) : 0.0f;
  record.weapon = weapon;
  record.victim = creature;
  record.position = m_centre;
  // Without a manager the record keeps its default hit and weapon types, and the push below is
  // chosen from that default.
  if (manager != nullptr) {
    record.hitType = static_cast<int>(manager->GetHitType());
    record.weaponType = static_cast<int>(manager->GetWeaponType());
  }
  record.attacker = weapon != nullptr ? weapon->GetWeaponOwner() : nullptr;
  record.weaponOwner = record.attacker;
  // The direction runs to the creature's own position, whereas the amount above is rated against
  // its model centre.
  record.direction = gmDamageDetails::DirectionBetween(m_centre, creature->GetPosition());
  // A radius of 10 gives 800 + 50 * 10 = 1300; a grenade pushes with 2400 whatever its radius.
  record.pushStrength = record.weaponType == gmWeaponTypes::WeaponType_GrenadeLauncher
                            ? c_grenadeForce
                            : c_forceBase + c_forcePerRadius * m_radius;
}

void gmAreaDamageCollisionHandler::DamageCreature(const plCollisionEvent& event, gmCreatureBase* creature,
                                                  const mlVector3D& victimCentre, float victimRadius) {
  // The special rules change the finished record in order: flak first, then the body part, then
  // the shield, which needs the final amount.
  gmDamageDetails record;
  BuildCreatureRecord(record, creature, victimCentre, victimRadius);
  if (record.weaponType == gmWeaponTypes::WeaponType_FlakBurst) {
    // The shooter is spared its own flak burst, and leaving here also keeps it off the damaged
    // list.
    if (creature == record.attacker) return;
    const std::uint64_t type = creature->GetCreatureType();
    if (((type & c_areaJetSniper) != 0 && AreaAIFlag(creature, c_areaJetSniperFlag)) ||
        (type & c_areaDroneOrDropShip) != 0 ||
        ((type & c_areaFlyingBosses) != 0 && AreaAIFlag(creature, c_areaFlyingBossFlag)))
      record.hitType = gmWeaponTypes::HitType_Explosion;
  }
  // The material bits are tested before the cast; a report that fails either test leaves the
  // record's default body part.
  if (event.GetSubEntityThat() != nullptr && (AreaTypeBits(event) & c_hitLocationMask) != 0)
    if (const auto* location = dynamic_cast<const gmHitLocationCollisionSubEntity*>(event.GetSubEntityThat()))
      record.bodyPart = location->GetBodyPart();
  // A standing riot shield takes the blast unless a part of the body is nearer the centre than the shield.
  if (creature->IsOfCreatureType(c_areaShieldSoldier))
    if (auto* grunt = dynamic_cast<gmActorMediumGrunt*>(creature->GetActor()))
      if (grunt->GetRiotShieldHealth() > 0.0f && ShieldCovers(*grunt, m_centre)) {
        // The shield takes the whole amount and nothing carries over: with 30 health left against
        // a blast of 50 it is set to -20, and the soldier's amount is still 0.
        grunt->SetRiotShieldHealth(grunt->GetRiotShieldHealth() - record.amount, nullptr);
        record.amount = 0.0f;
      }
  // Called even when the shield reduced the amount to 0, so the creature still receives the record
  // with its direction and push.
  creature->TakeDamage(record);
  m_damaged.AddAsTakeDamageBase(creature);
  // What a flak burst left the creature it reached.
  if (record.weaponType == gmWeaponTypes::WeaponType_FlakBurst)
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAreaDamageCollisionHandler: a flak burst at (%.2f, %.2f, %.2f) deals %.2f to creature %u, health %.2f\n",
        static_cast<double>(m_centre.x), static_cast<double>(m_centre.y), static_cast<double>(m_centre.z),
        static_cast<double>(record.amount), creature->GetUniqueGenerationID(),
        static_cast<double>(creature->GetCurrentHealth())));
}

void gmAreaDamageCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  // Once the owner has cleared the projectile there is nothing to rate damage by, so later reports
  // are dropped.
  if (m_projectile == nullptr) return;
  const unsigned int bits = AreaTypeBits(event);
  // The damageable mask is exactly the creature and background masks joined (0x20016D | 0x8001000
  // = 0x820116D), so whatever passes here enters one of the two branches below.
  if ((bits & c_damageableMask) == 0 || event.GetUserData() == nullptr) return;
  // An entity of a creature's material carries its creature; a destructible object carries its damage taker.
  if ((bits & c_creatureMask) != 0) {
    // This cast is unchecked: the material bit alone vouches for the type, so an entity given a
    // creature material must carry a gmCreatureBase as its user data. Creature bits are tested
    // first and win if both kinds are set.
    auto* creature = static_cast<gmCreatureBase*>(event.GetUserData());
    // The sphere lives for two frames and may touch the same creature in both, or through several
    // sub-entities, hence the list.
    if (m_damaged.IsExist(creature)) return;
    mlVector3D centre;
    float radius = 0.0f;
    AreaModelCentre(event, creature, centre, radius);
    DamageCreature(event, creature, centre, radius);
  } else if ((bits & c_backgroundMask) != 0) {
    auto* object = static_cast<gmTakeDamageBase*>(event.GetUserData());
    if (m_damaged.IsExist(object)) return;
    mlVector3D centre;
    float radius = 0.0f;
    AreaModelCentre(event, object, centre, radius);
    m_damaged.AddAsTakeDamageBase(object);
    // The damage source is the logic's current position when there is one, which may differ from
    // the centre the slot was armed with.
    gmDamageDetails::ApplyIncidental(event, m_projectile, AreaLogicPosition(m_projectile, m_centre), centre, radius,
                                     object);
  }
}

gmTakeDamageBase* gmAreaDamageCollisionHandler::SceneDamageTaker(const plCollisionEvent& event, mlVector3D& centre,
                                                                 float& radius) {
  // A scene report's user data is the scene's moving object (none for the static scene).
  const auto* object = static_cast<const plCollisionSceneDynamic_Object*>(event.GetUserData());
  if (object == nullptr) return nullptr;
  // The message handler may be of any kind, so this cast is checked and a null means the object
  // takes no damage. On a null return the centre and radius are left untouched.
  auto* taker = dynamic_cast<gmTakeDamageBase*>(object->messageHandler);
  if (taker == nullptr) return nullptr;
  if (object->worldModel != nullptr) {
    // The world model is already placed in the world, so its centre needs no transform.
    centre = object->worldModel->GetCenter();
    radius = object->worldModel->GetRadius();
  } else {
    centre = taker->GetPosition();
    radius = 0.0f;
  }
  return taker;
}

void gmAreaDamageCollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  // Only the 0x1000 bit counts here, which is narrower than the background mask used for object
  // reports.
  if (m_projectile == nullptr || (AreaTypeBits(event) & c_backgroundObject) == 0) return;
  mlVector3D centre;
  float radius = 0.0f;
  gmTakeDamageBase* object = SceneDamageTaker(event, centre, radius);
  if (object == nullptr) return;
  gmDamageDetails::ApplyIncidental(event, m_projectile, m_centre, centre, radius, object);
}
