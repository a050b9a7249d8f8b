/*
 * Decides what a lobbed shell does at a contact: detonate, splash, bounce or come to rest.
 * SceneCollisionHandler sorts level contacts by surface and passes the ordinary ones to Bounce,
 * which rewrites the velocity and position kept in the shell's logic, while ObjectCollisionHandler
 * deals with things that are struck. Both rely on SpawnImpact, which reports the surface impact
 * and, when told to detonate, sets off the blast, passes the impact to the projectile and turns
 * this handler off. A shell that bounced, rested or splashed leaves the handler enabled, so its
 * next contact is sorted afresh.
 */
#include "game/weapons/artillery/GM_ArtilleryCollisionHandler.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/artillery/GM_ArtilleryManager.h"
#include "game/weapons/artillery/GM_ArtilleryProjectile.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "game/world/GM_IncidentalObjectRicketyBridge.h"

#include <algorithm>
#include <cmath>

namespace gmArtilleryCollisionHandlerImpl {

struct Factor {
  unsigned int surface;
  float factor;
};
constexpr Factor c_factors[] = {
    {gmArtilleryCollisionHandler::c_grass, 0.65f}, {gmArtilleryCollisionHandler::c_metal, 0.7f},
    {gmArtilleryCollisionHandler::c_rock, 0.8f},   {gmArtilleryCollisionHandler::c_sand, 0.55f},
    {gmArtilleryCollisionHandler::c_snow, 0.5f},   {gmArtilleryCollisionHandler::c_wood, 0.75f},
};
constexpr float c_otherFactor = 0.7f;
// A head-on bounce loses this much more.
constexpr float c_headOnLoss = 0.25f;
constexpr float c_restLift = 0.05f;
constexpr float c_clearance = 0.5f;
constexpr float c_hitClearance = 0.2f;
constexpr int c_levelSceneTypes = 0x0F000000;
constexpr int c_invisibleToWeapons = 0x200;
const mlVector3D c_shake(0.0f, 1.2f, 1.8f);
constexpr float c_shakeNearLimit = 2.0f;
constexpr float c_shakeFarScale = 1.2f;

// A contact without a material yields 0, which matches no surface bit: it is neither lava nor
// water, and a bounce there uses c_otherFactor.
unsigned int SurfaceOf(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  return material != nullptr ? static_cast<unsigned int>(material->surfaceType) : 0u;
}

}  // namespace gmArtilleryCollisionHandlerImpl

// Rows are tried in table order, so a surface with several bits takes the first match: grass and
// metal together give 0.65, not 0.7.
float gmArtilleryCollisionHandler::BounceFactor(unsigned int surface) {
  for (const auto& row : gmArtilleryCollisionHandlerImpl::c_factors) {
    if ((surface & row.surface) != 0) return row.factor;
  }
  return gmArtilleryCollisionHandlerImpl::c_otherFactor;
}

// Public so that the projectile's DetonateLogic, which has no contact event, can send the same
// broadcast as SpawnImpact.
void gmArtilleryCollisionHandler::BroadcastImpactMessage(const mlVector3D& position) {
  BroadcastImpact(m_projectile, position);
}

void gmArtilleryCollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  using namespace gmArtilleryCollisionHandlerImpl;
  if (!IsEnabled() || m_projectile == nullptr) return;
  const plCollisionMaterial* material = event.GetMaterial();
  const unsigned int surface = SurfaceOf(event);
  // Comes before the surface is sorted, so a shell pushes the bridge whether it then detonates or
  // bounces. Without the null test, a contact with no material would match an s_material that is
  // null.
  if (material != nullptr && material == gmIncidentalObjectRicketyBridge::s_material)
    gmIncidentalObjectRicketyBridge::ApplyForce(event.GetPosition(), event.GetNormal() * -c_bridgePush);
  if ((surface & c_lava) != 0) {
    SpawnImpact(event, 1, true);
    return;
  }
  if ((surface & c_water) != 0) {
    // Applied at each water contact: a speed of 20 drops to 0.2, and a second contact would leave
    // 0.002.
    if (gmWeaponLogicArtillery* logic = m_projectile->GetArtilleryLogic())
      logic->SetVelocity(logic->GetVelocity() * c_waterDrag);
    SpawnImpact(event, 0, false);
    return;
  }
  if ((TypeBits(event) & c_backgroundObject) != 0 || m_reboundAngle <= 0.0f) {
    SpawnImpact(event, 1, true);
    return;
  }
  Bounce(event);
}

void gmArtilleryCollisionHandler::Bounce(const plCollisionEvent& event) {
  using namespace gmArtilleryCollisionHandlerImpl;
  gmWeaponLogicArtillery* logic = m_projectile->GetArtilleryLogic();
  if (logic == nullptr) return;
  const mlVector3D v = logic->GetVelocity();
  const float s = v.Magnitude();
  const mlVector3D& n = event.GetNormal();
  const float k = BounceFactor(SurfaceOf(event));
  const mlVector3D at = event.GetPosition();
  // The rest test leaves out the head-on loss. At speed 12, snow gives 12 * 0.5 = 6, a rest; rock
  // gives 9.6, a bounce, although a head-on one then leaves at 9.6 * 0.75 = 7.2, below
  // c_restSpeed.
  if (s * k <= c_restSpeed) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmArtilleryCollisionHandler: a shell comes to rest on surface 0x%x at (%.2f, %.2f, %.2f)\n",
        SurfaceOf(event), static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z)));
    logic->SetInFlight(false);
    logic->SetVelocity(mlVector3DZero);
    logic->SetPosition(logic->GetPosition() + n * c_restLift);
    // A zero step makes UpdateEffects hold a spinning shell at its last orientation.
    m_projectile->SetSpinStep(0.0f);
  } else {
    // The division cannot meet a zero speed, since s * k above c_restSpeed already rules that out.
    const mlVector3D d = v * (1.0f / s);
    const float c = std::clamp(n * (d * -1.0f), 0.0f, 1.0f);
    // Mirrors the direction about the surface; between two vectors * is the dot product. With d =
    // (0.6, -0.8, 0) and n = (0, 1, 0) the result is (0.6, 0.8, 0) and c is 0.8, so a speed of 20
    // on metal leaves at 20 * 0.7 * (1 - 0.25 * 0.8) = 11.2.
    const mlVector3D mirrored = d - n * (2.0f * (d * n));
    logic->SetVelocity(mirrored * (s * k * (1.0f - c_headOnLoss * c)));
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmArtilleryCollisionHandler: a shell bounces off surface 0x%x at (%.2f, %.2f, %.2f) at %.2f, leaving at %.2f\n",
        SurfaceOf(event), static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
        static_cast<double>(s), static_cast<double>(logic->GetVelocity().Magnitude())));
    SpawnImpact(event, 0, false);
    // Clear of the surface, short of whatever lies that way.
    const mlVector3D end = logic->GetPosition() + n * c_clearance;
    plCollisionResult result;
    // The ignore mask is static and shared with other scene queries, so the extra bit is added for
    // this one query and the old value put back straight after it.
    const int savedMask = plCollisionScene::s_geometryIgnoreMask;
    plCollisionScene::s_geometryIgnoreMask |= c_invisibleToWeapons;
    const bool hit = plCollisionScene::GetIntersection(result, event.GetPosition(), end, c_levelSceneTypes);
    plCollisionScene::s_geometryIgnoreMask = savedMask;
    // Something lies within the clearance, as in a corner: the shell is placed just off that
    // second surface and loses half its spin instead of a quarter.
    if (hit && result.time < 1.0f) {
      logic->SetPosition(result.point + result.normal * c_hitClearance);
      m_projectile->SetSpinStep(m_projectile->GetSpinStep() * 0.5f);
    } else {
      logic->SetPosition(end);
      m_projectile->SetSpinStep(m_projectile->GetSpinStep() * 0.75f);
    }
    plCollisionHelper* helper = m_projectile->GetCollisionHelper();
    // Needed after either placement, because the shell was put at its new position directly and
    // did not fly there.
    if (helper != nullptr && helper->entity != nullptr) helper->entity->Teleport();
  }
  // Reached after a bounce and after a rest alike, so a first-contact fuse starts even if the
  // shell stops at once.
  const gmWeaponLogicAttributeArtillery* record = logic->GetLogicAttribute();
  if (record != nullptr && record->fuseStartMode == gmWeaponLogicAttributeArtillery::Fuse_FirstContact)
    logic->SetFuseRunning(true);
}

void gmArtilleryCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_projectile == nullptr) return;
  const gmWeaponBase2* weapon = m_projectile->GetWeapon();
  const gmCreatureBase* owner = weapon != nullptr ? weapon->GetWeaponOwner() : nullptr;
  void* struck = event.GetUserData();
  // Both sides are compared as gmTakeDamageBase pointers, because a creature's address may differ
  // from that of its base part. The user data must therefore have been stored as that base. With
  // no user data or no owner the test fails and the shell detonates.
  if (struck != nullptr && owner != nullptr &&
      static_cast<gmTakeDamageBase*>(struck) == static_cast<const gmTakeDamageBase*>(owner))
    return;
  SpawnImpact(event, 1, true);
}

// Expects a non-null m_projectile, which both public handlers check first. The reported impact
// lies c_surfaceOffset off the surface, while the blast, shake and broadcast use the contact point
// itself.
void gmArtilleryCollisionHandler::SpawnImpact(const plCollisionEvent& event, int variant, bool detonate) {
  using namespace gmArtilleryCollisionHandlerImpl;
  gmWeaponLogicArtillery* logic = m_projectile->GetArtilleryLogic();
  gmWeaponBase2* weapon = m_projectile->GetWeapon();
  gmWeaponManagerBase2* manager = weapon != nullptr ? weapon->GetWeaponManager() : nullptr;
  const mlVector3D& n = event.GetNormal();
  gmSurfaceImpactManager::ImpactEvent impact = MakeImpactEvent(m_projectile, event.GetPosition() + n * c_surfaceOffset, n);
  impact.surfaceFlags = SurfaceOf(event);
  if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance)
    impacts->SpawnImpact(impact, manager != nullptr ? manager->GetImpactType() : gmSurfaceImpactManager::ImpactType_Default,
                         variant);
  if (!detonate) return;
  const mlVector3D position = event.GetPosition();
  const float r = manager != nullptr ? manager->GetExplosionRadius() : 0.0f;
  const gmWeaponTypes::WeaponType type = manager != nullptr ? manager->GetWeaponType() : gmWeaponTypes::WeaponType_None;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmArtilleryCollisionHandler: a %s shell detonates on contact at (%.2f, %.2f, %.2f)\n",
      gmWeaponTypes::GetWeaponStringFromType(type), static_cast<double>(position.x), static_cast<double>(position.y),
      static_cast<double>(position.z)));
  if (type == gmWeaponTypes::WeaponType_GrenadeGuerrilla) {
    // The manager and weapon need no null test here: the type could only have been read through
    // them.
    const gmWeaponAttribute* attribute = manager->GetAttribute();
    const auto* emp =
        attribute != nullptr ? dynamic_cast<const gmWeaponDamageAttribute_EMP*>(attribute->damageAttribute) : nullptr;
    auto* explosions = gmWeaponSystem2::s_instance != nullptr
                           ? dynamic_cast<gmExplosionManager*>(
                                 gmWeaponSystem2::s_instance->GetWeaponManager(gmWeaponTypes::WeaponType_ExplosionBlast))
                           : nullptr;
    if (emp != nullptr && explosions != nullptr)
      explosions->RegisterExplosionEMP(weapon->GetWeaponOwner(), position, emp->startRadius, emp->endRadius,
                                       emp->minDamage, emp->maxDamage, type);
    // No area damage ends this shell: its fuse runs, so that its second detonation frees it.
    if (logic != nullptr) logic->SetFuseRunning(true);
  } else {
    const gmArtilleryManager::TypeData* data = gmArtilleryManager::FindTypeData(type);
    const float scale = data != nullptr ? data->shakeScale : 1.0f;
    // The near distance is capped and the far one grows with the radius: r = 6 gives 2 and 7.2, r
    // = 1 gives 1 and 1.2. ApplyImpact adds a second shake of its own.
    gmScriptRoutines::AddWorldShake(position, std::min(c_shakeNearLimit, r), c_shakeFarScale * r, c_shake * scale);
    if (gmAreaDamageSystem* areas = gmAreaDamageSystem::s_instance) areas->RegisterAreaDamage(position, r, m_projectile);
  }
  // These steps serve both kinds of blast. Disable makes the IsEnabled tests above turn away any
  // further contact, so one shell cannot detonate twice by touch.
  m_projectile->DisableCollision();
  m_projectile->ObjectImpactOccur(impact);
  BroadcastImpactMessage(position);
  Disable();
}
