/*
 * Runs an electric arc's beam, its damage and its smaller side arcs. Each Update moves the ray
 * first, then treats what it ended on as a creature or object, as scenery or as a mine detector,
 * in that order, and last searches for and damages the sub-targets. SubArcDetection leaves its
 * finds in m_subTargets and m_subTargetPositions, of which the first m_subTargetCount entries are
 * valid; Update, UpdateEffects and ReportTargets read them from there. Setup clears that count and
 * what was last reported before a beam is used again.
 */
#include "game/weapons/electricarc/GM_ElectricArcProjectile.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/electricarc/GM_ElectricArcCollisionHandler.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

#include <string>

namespace gmElectricArcProjectileImpl {

// A point a fraction of the way from `a` to `b`.
mlVector3D Along(const mlVector3D& a, const mlVector3D& b, float fraction) {
  return a + (b - a) * fraction;
}

// An entity without a material gives 0, which fails every mask test.
unsigned int MaterialBits(const plCollisionEntity* entity) {
  return entity != nullptr && entity->material != nullptr ? static_cast<unsigned int>(entity->material->typeAttributes)
                                                           : 0u;
}

// The creature an entity belongs to (its user data), or null for an object that is no creature.
gmCreatureBase* CreatureOf(const plCollisionEntity* entity) {
  // The cast from the user data is unchecked, so it has to hold a gmTakeDamageBase pointer; the
  // dynamic cast afterwards only tells creatures from other damageable objects.
  auto* taker = entity != nullptr ? static_cast<gmTakeDamageBase*>(entity->userData) : nullptr;
  return dynamic_cast<gmCreatureBase*>(taker);
}

}  // namespace gmElectricArcProjectileImpl

// The count is clamped to 0 to 4, the size of the sub-arc arrays.
gmElectricArcProjectile::gmElectricArcProjectile(const gmDataDrivenEffectHandle* beam,
                                                 const gmDataDrivenEffectHandle* subArc, int subArcCount)
    : gmWeaponBeamProjectile(beam),
      m_subArcCount(subArcCount < 0 ? 0 : (subArcCount > c_maxSubArcs ? c_maxSubArcs : subArcCount)) {
  // Without a sub-arc effect the count still stands, so the sub-targets take damage though no arc
  // is drawn to them.
  if (subArc == nullptr) return;
  for (int i = 0; i < m_subArcCount; ++i)
    m_subArcEffects[i] =
        new gmDataDrivenEffectInstance(subArc, m_subArcBlocks[i], s_LaserProjectileEffectParametersDescription);
}

gmElectricArcProjectile::~gmElectricArcProjectile() {
  // The effects and the looping voice are ended while the instances still exist. Slots beyond the
  // sub-arc count hold null, which delete accepts.
  EndEffects();
  for (gmDataDrivenEffectInstance* effect : m_subArcEffects) delete effect;
}

gmElectricArcCollisionHandler* gmElectricArcProjectile::GetArcHandler() const {
  // The cast holds because CreateCollisionData installs this handler type; callers still test the
  // result for null.
  return static_cast<gmElectricArcCollisionHandler*>(GetCollisionHandler());
}

bool gmElectricArcProjectile::CreateCollisionData(const qorString&) {
  AdoptCollisionData(nullptr, new gmElectricArcCollisionHandler(this));
  return true;
}

void gmElectricArcProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponBeamProjectile::Setup(position, orientation);
  // The old entries of m_subTargets stay in place, and the zero count is what makes them unread.
  // Clearing the reported victim lets a new beam report a creature that the previous one had also
  // struck.
  for (int i = 0; i < c_maxSubArcs; ++i) m_emitFractions[i] = c_emitFractions[i];
  m_subTargetCount = 0;
  m_reportedVictim = nullptr;
  m_reportedSubTargetCount = 0;
}

void gmElectricArcProjectile::InitEffects(int level) {
  if (level != 0 && level != 1) return;
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (loops == nullptr) return;
  // A voice still running is stopped first, since its handle is about to be overwritten and
  // nothing could stop it afterwards.
  if (m_arcVoice != 0) loops->StopVoice(m_arcVoice, true);
  m_arcVoice = loops->PlayVoiceImmediate(gmSoundID_ElectricalArc, 0.0f, false);
}

void gmElectricArcProjectile::EndEffects() {
  gmWeaponBeamProjectile::EndEffects();
  for (int i = 0; i < m_subArcCount; ++i)
    if (m_subArcEffects[i] != nullptr) m_subArcEffects[i]->EndEffect();
  // A handle of 0 means no voice, which makes a repeated call harmless. The handle is cleared even
  // when the sound player is gone.
  if (m_arcVoice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_arcVoice, true);
  m_arcVoice = 0;
}

// The material bits choose the kind of damage, and the first matching branch wins: a material with
// both a body bit and a shield bit counts as body. Whatever the branch, even none, the impact is
// broadcast and flashed at the beam's tip.
void gmElectricArcProjectile::StrikeVictim(gmWeaponLogic2_BeamRay& beam, float dt) {
  gmTakeDamageBase* victim = beam.GetHitCreature();
  const unsigned int bits = beam.GetHitMaterialType();
  const mlVector3D end = beam.GetTip();
  // Null for a victim that is no creature. The shield branch tests for that, and the incidental
  // branch passes on the victim itself.
  auto* creature = dynamic_cast<gmCreatureBase*>(victim);
  const plCollisionEvent none;
  if ((bits & gmWeaponCollisionHandler::c_enemyBody) != 0) {
    gmDamageDetails::Apply(none, this, end, end, 0.0f, creature);
  } else if ((bits & gmWeaponCollisionHandler::c_enemyHitLocations) != 0) {
    // If the sub-entity is no hit location, the damage goes in with body part 0 and no user data.
    const auto* location = dynamic_cast<const gmHitLocationCollisionSubEntity*>(beam.GetHitSubEntity());
    gmDamageDetails::Apply(this, end, end, 0.0f, location != nullptr ? location->GetBodyPart() : 0,
                           location != nullptr ? location->userData : nullptr, creature);
  } else if ((bits & gmWeaponCollisionHandler::c_reflectionShield) != 0) {
    auto* soldier = creature != nullptr && creature->GetCreatureType() == c_riotShieldSoldier
                        ? dynamic_cast<gmActorMediumGrunt*>(creature->GetActor())
                        : nullptr;
    // A shield already at zero takes no more loss, and the soldier behind it isn't damaged in this
    // branch either.
    if (soldier != nullptr && soldier->GetRiotShieldHealth() > 0.0f) {
      // The weapon, its manager, the attribute and the damage record may each be missing; a gap
      // anywhere in the chain leads to the default rate.
      const gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
      const gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
      const auto* rating = attribute != nullptr
                               ? dynamic_cast<const gmWeaponDamageAttribute_DirectContinuous*>(attribute->damageAttribute)
                               : nullptr;
      const float perSecond = rating != nullptr ? rating->damagePerSecond : c_defaultShieldDamagePerSecond;
      // The loss is scaled by the frame time, so it doesn't depend on the frame rate: at the
      // default 40 a second, a frame of 0.05 s takes 2 points.
      soldier->SetRiotShieldHealth(soldier->GetRiotShieldHealth() - perSecond * dt, nullptr);
    }
  } else if ((bits & (gmWeaponCollisionHandler::c_backgroundObject | gmWeaponCollisionHandler::c_warpGate)) != 0) {
    gmDamageDetails::ApplyIncidental(none, this, end, end, 0.0f, victim);
  }
  // No surface normal is known for a struck victim, so +Z stands in for it, and the surface flags
  // are 0.
  gmSurfaceImpactManager::ImpactEvent impact{end, mlVectorZ, beam.GetDirection(), -1, nullptr, 0u, 0u};
  if (gmElectricArcCollisionHandler* handler = GetArcHandler()) handler->BroadcastImpactMessage(end);
  Flash(impact);
}

bool gmElectricArcProjectile::Update(float dt) {
  gmWeaponLogic2_BeamRay* beam = GetBeam();
  if (beam == nullptr) return false;
  // The ray has to move first: the tip, the victim and the scene result read below are all this
  // frame's.
  beam->Update(dt);

  const gmCreatureBase* owner = GetWeapon() != nullptr ? GetWeapon()->GetWeaponOwner() : nullptr;
  if (beam->IsActive() && owner != nullptr && owner->IsOfCreatureType(c_player)) {
    // The upper sixteen bits of the random seed are spread over 0.5 to 1 second: 0 gives 0.5,
    // 65535 gives 1.0. The seed is stepped only for an active beam that a player owns.
    const float delay = 0.5f + (0.5f * static_cast<float>(StepRandomSeed() >> 16)) / 65535.0f;
    gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_PROJECTILE, c_passingRange, beam->GetTip(),
                                               nullptr, c_listeners, gmCreatureMessageManager::BROADCAST_RANDOM_DELAY,
                                               delay);
  }

  const plCollisionResult& scene = beam->GetSceneResult();
  // A victim takes precedence over the scene result. A scene time of 1 means the ray ran its whole
  // length without meeting scenery, so only a smaller one counts as a hit.
  if (beam->GetHitCreature() != nullptr) {
    StrikeVictim(*beam, dt);
  } else if (scene.time < 1.0f) {
    const std::uint32_t flags =
        scene.material != nullptr ? static_cast<std::uint32_t>(scene.material->surfaceType) : 0u;
    gmSurfaceImpactManager::ImpactEvent impact{scene.point, scene.normal, beam->GetDirection(), -1, nullptr, flags, 0u};
    Flash(impact);
    if (gmElectricArcCollisionHandler* handler = GetArcHandler()) handler->BroadcastImpactMessage(scene.point);
  } else if ((beam->GetHitMaterialType() & c_mineDetector) != 0 && beam->GetHitEntity() != nullptr) {
    // A detector is reached only when neither a victim nor scenery was hit. Its entity's own event
    // handler is told to destroy it, if it is a weapon handler.
    if (auto* detector = dynamic_cast<gmWeaponCollisionHandler*>(beam->GetHitEntity()->eventHandler))
      detector->Destroy();
  }

  SubArcDetection(dt);
  const plCollisionEvent none;
  // Detection lists up to four creatures whatever the gun, so the sub-arc count is a second limit:
  // with two sub-arcs and three creatures listed, only the first two are damaged.
  for (int i = 0; i < m_subTargetCount && i < m_subArcCount; ++i) {
    mlVector3D p = m_subTargetPositions[i];
    m_subTargets[i]->GetTargetPosition(0, p);
    gmDamageDetails::Apply(none, this, p, p, 1.0f, m_subTargets[i]);
  }
  // Runs last, when both the struck victim and the sub-targets of this frame are settled.
  ReportTargets(*beam);
  return false;
}

void gmElectricArcProjectile::SubArcDetection(float) {
  using namespace gmElectricArcProjectileImpl;
  // Cleared before any return, so that creatures from an earlier frame are not damaged again.
  m_subTargetCount = 0;
  const gmWeaponLogic2_BeamRay* beam = GetBeam();
  if (beam == nullptr) return;
  const gmTakeDamageBase* main = beam->GetHitCreature();
  const mlVector3D source = beam->GetSource();
  const mlVector3D end = beam->GetTip();
  const mlVector3D middle = Along(source, end, 0.5f);
  const float length = beam->GetLength();
  plCollisionEntity* found[c_sweepEntities] = {};
  int count = 0;
  // The ignore mask is static and shared by all scene tests. It is saved here and put back at the
  // end, so the loop below must be left by break or continue; a return would leave the extra bit
  // set for later tests.
  const int ignoreMask = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask |= gmWeaponLogic2_BeamRay::c_geometryIgnoreBit;
  // For a beam 20 long the sphere starts at its middle with radius 0.05 * 20 * 0.5 = 0.5 and ends
  // 10 past the tip with radius 0.05 * 30 = 1.5.
  plCollisionManager::GetEntitiesInSweptSphere(found, count, c_sweepEntities, middle,
                                               end + beam->GetDirection() * c_sweepBeyond,
                                               c_sweepRadiusShare * length * 0.5f,
                                               c_sweepRadiusShare * (length + c_sweepBeyond),
                                               static_cast<int>(c_sweepMask));
  // The count is checked against the array's size too, so a larger count can't lead past its end.
  for (int i = 0; i < count && i < c_sweepEntities; ++i) {
    const plCollisionEntity* entity = found[i];
    if (entity == nullptr) continue;
    const mlVector3D at = entity->GetPosition();
    plCollisionResult blocked;
    // Scenery between the beam's middle and the entity rules it out. The line starts at the middle
    // for every candidate, not at the fraction where its arc will leave the beam.
    if (plCollisionScene::GetIntersection(blocked, middle, at, gmWeaponLogic2_BeamRay::c_sceneTypes) &&
        blocked.time < 1.0f)
      continue;
    // Without a struck victim nothing is listed, so a beam that ends on scenery or in the air
    // throws no sub-arcs.
    if ((MaterialBits(entity) & c_subTargetMaterials) == 0 || main == nullptr) continue;
    gmCreatureBase* creature = CreatureOf(entity);
    // A creature found through its body and a hit location is listed once for each.
    if (creature == nullptr || static_cast<const gmTakeDamageBase*>(creature) == main) continue;
    // Leaves the loop rather than the method, so that the ignore mask is still restored.
    if (m_subTargetCount >= c_maxSubArcs) break;
    m_subTargets[m_subTargetCount] = creature;
    m_subTargetPositions[m_subTargetCount] = at;
    ++m_subTargetCount;
  }
  plCollisionScene::s_geometryIgnoreMask = ignoreMask;
}

void gmElectricArcProjectile::UpdateEffects() {
  using namespace gmElectricArcProjectileImpl;
  const gmWeaponLogic2_BeamRay* beam = GetBeam();
  if (beam == nullptr) return;
  // The main effect's block gets both ends of the beam, in step with the ray.
  m_block.emitPosition = beam->GetSource();
  m_block.position = beam->GetTip();
  // All four slots are visited, but those beyond the sub-arc count hold no effect. A gun with two
  // sub-arcs draws two even when four creatures are listed.
  for (int i = 0; i < c_maxSubArcs; ++i) {
    gmDataDrivenEffectInstance* effect = m_subArcEffects[i];
    if (effect == nullptr) continue;
    if (i < m_subTargetCount) {
      // Both ends are written before the effect starts, so it never starts from stale positions.
      // With a fraction of 0.25 on a beam 20 long, the arc leaves 5 from the source.
      m_subArcBlocks[i].emitPosition = Along(beam->GetSource(), beam->GetTip(), m_emitFractions[i]);
      m_subArcBlocks[i].position = m_subTargetPositions[i];
      // A running arc is left to follow its block; starting it again each frame would restart it.
      if (!effect->IsStarted()) effect->StartEffect();
    } else {
      effect->EndEffect();
    }
  }
}

void gmElectricArcProjectile::ReportTargets(const gmWeaponLogic2_BeamRay& beam) {
  const gmTakeDamageBase* victim = beam.GetHitCreature();
  // Only the pointer is compared, so a creature that moves while being struck is not reported
  // again. A struck object that is no creature is remembered without a message.
  if (victim != m_reportedVictim) {
    m_reportedVictim = victim;
    const auto* creature = dynamic_cast<const gmCreatureBase*>(victim);
    const mlVector3D end = beam.GetTip();
    if (creature != nullptr)
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmElectricArcProjectile: the arc strikes creature %u at (%.2f, %.2f, %.2f)\n",
          creature->GetUniqueGenerationID(), static_cast<double>(end.x), static_cast<double>(end.y),
          static_cast<double>(end.z)));
    else if (victim == nullptr)
      qorPlatformOutputDebugString("gmElectricArcProjectile: the arc strikes no creature\n");
  }
  // The same limit as for the damage in Update, so creatures listed beyond the sub-arc count are
  // not reported.
  const int shown = m_subTargetCount < m_subArcCount ? m_subTargetCount : m_subArcCount;
  bool same = shown == m_reportedSubTargetCount;
  // Entries are compared slot by slot, so the same creatures in another order count as a change.
  // If the counts differ, the loop doesn't run at all.
  for (int i = 0; same && i < shown; ++i) same = m_subTargets[i] == m_reportedSubTargets[i];
  if (same) return;
  m_reportedSubTargetCount = shown;
  std::string line = "gmElectricArcProjectile: sub-arcs to";
  if (shown == 0) line += " none";
  for (int i = 0; i < shown; ++i) {
    m_reportedSubTargets[i] = m_subTargets[i];
    const mlVector3D& at = m_subTargetPositions[i];
    line += qorInternal::FormatDebugString(" creature %u at (%.2f, %.2f, %.2f)", m_subTargets[i]->GetUniqueGenerationID(),
                                           static_cast<double>(at.x), static_cast<double>(at.y),
                                           static_cast<double>(at.z));
  }
  qorPlatformOutputDebugString((line + "\n").c_str());
}
