/*
 * Implements a pooled explosion as a growing collision sphere with distance-based damage.
 * CustomSetup arms it, Update widens the sphere, and contacts come back through the collision
 * handler to NotifyCollisionEvent, which picks the creature or the scene-object path. The damaged
 * list is shared by both paths and keeps a target from being hurt again on later contacts while
 * the sphere grows. When growth ends, collision goes off and the object stays live only as long as
 * a shown effect needs to stop. The one sphere model belongs to this object and is shared with the
 * collision helper.
 */
#include "game/weapons/explosions/GM_ExplosionObject.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/explosions/GM_ExplosionCollisionHandler.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"

#include <algorithm>

namespace gmExplosionObjectImpl {

// The struck entity's model centre in the world and its radius; without a model, the object's own place.
void ModelCentre(const plCollisionEvent& event, const gmTakeDamageBase& object, mlVector3D& centre, float& radius) {
  const plCollisionEntity* entity = event.GetOtherEntity();
  const plCollisionModel* model = entity != nullptr ? entity->GetCollisionModel() : nullptr;
  if (model == nullptr) {
    centre = object.GetPosition();
    // A zero radius makes the damage distance run to the object's position itself.
    radius = 0.0f;
    return;
  }
  // The model's centre is in the entity's local space, so the entity's matrix takes it into the
  // world.
  centre = entity->GetMatrix().TransformPoint(model->GetCenter());
  radius = model->GetRadius();
}

}  // namespace gmExplosionObjectImpl

// m_parameters is declared before m_instance, so it is already constructed when the effect
// instance is given it; keep that member order.
gmExplosionObject::gmExplosionObject(const gmDataDrivenEffectHandle* blastEffect)
    : m_instance(new gmDataDrivenEffectInstance(blastEffect, m_parameters, s_EMPBlastParametersDescription)),
      m_sphere(new plCollisionModelSphere(mlVector3DZero, c_initialRadius)) {
  m_damaged.Create(c_damagedCapacity);
}

gmExplosionObject::~gmExplosionObject() {
  // The helper shares the sphere: it goes first (with the base's collision data).
  AdoptCollisionData(nullptr, nullptr);
  delete m_sphere;
  delete m_instance;
}

bool gmExplosionObject::CreateCollisionData(const qorString& materialName) {
  plCollisionMaterial* material = !materialName.empty() && plCollisionManager::IsRunning()
                                      ? plCollisionManager::GetMaterial(materialName)
                                      : nullptr;
  if (material == nullptr) return false;
  auto* helper = new plCollisionHelper;
  auto* handler = new gmExplosionCollisionHandler(this);
  // The helper uses m_sphere itself and not a copy, which is how later SetRadius calls reach the
  // collision shape.
  helper->SetupDontClone(m_sphere, material);
  AdoptCollisionData(helper, handler);
  return true;
}

void gmExplosionObject::SetMaterial(plCollisionMaterial* material) {
  plCollisionHelper* helper = GetCollisionHelper();
  if (helper == nullptr || material == nullptr) return;
  // The helper keeps the material, and an entity that already exists has to be told separately.
  helper->material = material;
  if (helper->entity != nullptr) helper->entity->SetMaterial(material);
}

float gmExplosionObject::GetRadius() const {
  return m_sphere->GetRadius();
}

void gmExplosionObject::SetRadius(float radius) {
  // The sphere stays centred on the local origin; the world position is held in the helper's
  // transform.
  m_sphere->Initialise(mlVector3DZero, radius);
}

mlVector3D gmExplosionObject::GetCentre() const {
  const plCollisionHelper* helper = GetCollisionHelper();
  return helper != nullptr ? helper->transform.GetTranslation() : m_parameters.position.Get();
}

void gmExplosionObject::CustomSetup(gmCreatureBase* attacker, const mlVector3D& centre, float startRadius,
                                    float endRadius, float edgeDamage, float fullDamage,
                                    gmWeaponTypes::WeaponType weaponType, gmWeaponTypes::HitType hitType, bool effect,
                                    int ignoreMask) {
  m_attacker = attacker;
  m_startRadius = startRadius;
  m_endRadius = endRadius;
  m_edgeDamage = edgeDamage;
  m_fullDamage = fullDamage;
  m_weaponType = weaponType;
  m_hitType = hitType;
  m_effect = effect;
  m_ignoreMask = ignoreMask;
  m_elapsed = 0.0f;
  m_state = State_Growing;
  if (plCollisionHelper* helper = GetCollisionHelper()) {
    // Starting from a fresh transform drops whatever the last use of this pooled object left in
    // it.
    helper->transform = mlTransform();
    helper->transform.SetTranslation(centre);
  }
  // Kept for the effect and for an explosion without collision data.
  m_parameters.position = centre;
  // The radius and the emptied list must be in place before collision goes on below; otherwise the
  // first contacts could meet the last explosion's sphere size or skip its victims.
  SetRadius(startRadius);
  m_damaged.Clear();
  if (m_effect) m_instance->StartEffect();
  EnableCollision();
}

bool gmExplosionObject::Update(float dt) {
  if (m_state == State_Idle) return false;
  if (m_state == State_Fading) {
    // Returning true keeps the object live until its effect has stopped, so that the effect
    // instance is not restarted for another explosion while still showing.
    if (m_instance->GetState() != gmDataDrivenEffectInstance::State_Stopped) return true;
    m_state = State_Idle;
    return false;
  }
  // Growth is quadratic in time. From radius 1 to 5, an elapsed 0.125 gives growth 0.5 and radius
  // 1 + 0.25 * 4 = 2, and an elapsed 0.25 gives the full 5.
  const float growth = c_growthRate * m_elapsed;
  const float radius = m_startRadius + growth * growth * (m_endRadius - m_startRadius);
  SetRadius(radius);
  // Time advances after the radius is set, so the first update still uses the start radius.
  m_elapsed += dt;
  // The end is noticed once the radius has passed the end radius, so the last step can overshoot,
  // and collision goes off in that same call. With equal radii the radius never passes the end,
  // and the time limit stops it. An end radius below the start radius stops it on the first
  // update. The negated test also stops on a NaN radius.
  if (!(radius <= m_endRadius && m_elapsed <= c_longestGrowth)) {
    DisableCollision();
    m_state = m_effect ? State_Fading : State_Idle;
  }
  // The step that goes idle still returns true; the next call returns false.
  return true;
}

void gmExplosionObject::UpdateEffects() {
  if (!m_effect) return;
  const float r = GetRadius();
  m_parameters.size3D = mlVector3D(r, r, r);
  m_parameters.size = r;
  // This is the share of growth reached, for example 0.4 at radius 2 of 5. The clamp hides the
  // overshoot of the last step, and a zero end radius counts as fully grown without dividing.
  m_parameters.invLife = m_endRadius > 0.0f ? std::clamp(r / m_endRadius, 0.0f, 1.0f) : 1.0f;
}

void gmExplosionObject::EndEffects() {
  DisableCollision();
  if (m_effect && m_instance->IsStarted()) m_instance->EndEffect();
}

void gmExplosionObject::Reset() {
  EndEffects();
  m_damaged.Clear();
  m_state = State_Idle;
  m_ignoreMask = 0;
}

float gmExplosionObject::DamageAt(float distance) const {
  // A negative distance, where the blast centre lies inside the target's radius, also gets full
  // damage.
  if (distance <= m_startRadius) return m_fullDamage;
  const float span = m_endRadius - m_startRadius;
  // No span to fall off over: nothing reaches past the start radius.
  if (!(span > 0.0f)) return 0.0f;
  // The fall-off is quadratic. With radii 1 and 5, edge damage 10 and full damage 50, a distance
  // of 3 gives t = 0.5 and 10 + 40 * 0.25 = 20; a distance of 5 gives t = 0 and the edge damage.
  const float t = (m_endRadius - distance) / span;
  return m_edgeDamage + (m_fullDamage - m_edgeDamage) * t * t;
}

// Works out the damage, applies one of three listing rules (shield soldier, hit location, plain
// contact), then sends one damage record. A target that cannot be added to the list gets no damage
// record, since nothing would stop the next contact from hurting it again.
void gmExplosionObject::DamageCreature(const plCollisionEvent& event, gmCreatureBase* creature,
                                       const mlVector3D& victimCentre, float victimRadius) {
  const mlVector3D centre = GetCentre();
  const float distance = (victimCentre - centre).Magnitude();
  // The victim's radius is taken off so that damage depends on its near side, not its centre.
  float amount = DamageAt(distance - victimRadius);

  const bool throughHitLocation =
      (gmWeaponCollisionHandler::TypeBits(event) & gmWeaponCollisionHandler::c_enemyHitLocations) != 0;
  if (creature->IsOfCreatureType(c_riotShieldSoldier)) {
    // This comes before the shield is touched, so repeated contacts do not drain the shield again.
    if (m_damaged.IsExist(creature)) return;
    if (auto* soldier = dynamic_cast<gmActorMediumGrunt*>(creature->GetActor())) {
      if (soldier->GetRiotShieldHealth() > 0.0f &&
          gmAreaDamageCollisionHandler::RiotShieldCovers(*soldier, victimCentre)) {
        mlVector3D where = centre;
        soldier->SetRiotShieldHealth(soldier->GetRiotShieldHealth() - amount, &where);
        // A covering shield takes the whole hit, even when it has less health than the damage. The
        // record is still sent with amount 0, so its direction and push strength still reach the
        // soldier.
        amount = 0.0f;
      }
    }
    if (!m_damaged.Add(creature, 0)) return;
  } else if (throughHitLocation) {
    const auto* location = dynamic_cast<const gmHitLocationCollisionSubEntity*>(event.GetSubEntityThat());
    // Contacts through other body parts are ignored and leave the creature unlisted, so a later
    // contact with the upper or lower body can still count.
    if (location == nullptr || (location->GetBodyPart() & c_bodyHalves) == 0) return;
    // Both bits are recorded at the first hit, so the upper body blocks the lower and the reverse.
    // Only the bits are tested here: an entry made by a plain contact has mask 0 and leaves the
    // decision to Add.
    if ((m_damaged.GetMask(creature) & c_bodyHalves) != 0) return;
    if (!m_damaged.Add(creature, c_bodyHalves)) return;
  } else {
    if (m_damaged.IsExist(creature)) return;
    if (!m_damaged.Add(creature, 0)) return;
  }

  gmDamageDetails record;
  record.amount = amount;
  record.weapon = nullptr;
  record.victim = creature;
  record.position = centre;
  record.hitType = static_cast<int>(m_hitType);
  record.weaponType = static_cast<int>(m_weaponType);
  record.attacker = m_attacker;
  record.weaponOwner = m_attacker;
  mlVector3D direction = victimCentre - centre;
  // At the very centre the push has no direction.
  if (!direction.NormaliseSafe()) direction = mlVector3DZero;
  record.direction = direction;
  const float f = m_endRadius > 0.0f ? std::clamp(distance / m_endRadius, 0.0f, 1.0f) : 1.0f;
  // The push uses the full distance between centres, not the one shortened by the victim's radius.
  // With end radius 5 and distance 2.5, f is 0.5 and the push is 200 * 5 * 0.75 = 750.
  record.pushStrength = c_forcePerRadius * m_endRadius * (1.0f - 0.5f * f);
  // (Reported before the damage, which may end the creature.)
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmExplosionObject: creature %u of type 0x%llx takes %.2f (hit type 0x%x, weapon type %d), %.2f from the "
      "centre%s\n",
      creature->GetUniqueGenerationID(), static_cast<unsigned long long>(creature->GetCreatureType()),
      static_cast<double>(amount), static_cast<unsigned int>(m_hitType), static_cast<int>(m_weaponType),
      static_cast<double>(distance), throughHitLocation ? ", through a hit location" : ""));
  creature->TakeDamage(record);
}

void gmExplosionObject::NotifyCollisionEvent(const plCollisionEvent& event) {
  using namespace gmExplosionObjectImpl;
  const unsigned int bits = gmWeaponCollisionHandler::TypeBits(event);
  // One shared bit is enough to ignore the contact, for creatures and scene objects alike; a mask
  // of 0 ignores nothing.
  if ((bits & static_cast<unsigned int>(m_ignoreMask)) != 0) return;
  if ((bits & gmWeaponCollisionHandler::c_creatureOrReflectionMask) != 0) {
    // The user data must have been stored as a gmTakeDamageBase pointer. The dynamic cast then
    // drops damage takers that are not creatures.
    auto* creature = dynamic_cast<gmCreatureBase*>(static_cast<gmTakeDamageBase*>(event.GetUserData()));
    if (creature == nullptr) return;
    mlVector3D victimCentre;
    float victimRadius = 0.0f;
    ModelCentre(event, *creature, victimCentre, victimRadius);
    DamageCreature(event, creature, victimCentre, victimRadius);
    return;
  }
  if ((bits & gmWeaponCollisionHandler::c_backgroundObject) == 0) return;
  mlVector3D targetCentre;
  float targetRadius = 0.0f;
  gmTakeDamageBase* target = gmAreaDamageCollisionHandler::SceneDamageTaker(event, targetCentre, targetRadius);
  if (target == nullptr || m_damaged.IsExist(target)) return;
  // Listed before the damage is applied, and a failed add skips it, as for creatures.
  if (!m_damaged.AddAsTakeDamageBase(target)) return;
  const mlVector3D centre = GetCentre();
  const float amount = DamageAt((targetCentre - centre).Magnitude() - targetRadius);
  // Scene objects are given the explosion hit type whatever m_hitType holds, unlike creatures.
  gmDamageDetails::ApplyIncidental(event, centre, m_weaponType, gmWeaponTypes::HitType_Explosion, amount, m_attacker,
                                   target);
}
