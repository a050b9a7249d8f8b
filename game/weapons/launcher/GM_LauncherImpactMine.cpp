/*
 * Gives a laid mine its two detector spheres, its effect parameters and its blast, and leaves
 * placement and the stepping of states to the derived kinds. Start2 places the detectors, switches
 * them on and arms the mine; Trigger changes the look of one that has been set off; Explode deals
 * the damage. The centre of the creature detector is the shared position that the blast and the
 * debug lines read. Helpers may be missing, in which case a stored point stands in for them, but
 * both handlers exist from construction on.
 */
#include "game/weapons/launcher/GM_LauncherImpactMine.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Mine.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/launcher/GM_LauncherImpactAnyHandler.h"
#include "game/weapons/launcher/GM_LauncherMaterials.h"
#include "game/weapons/launcher/GM_MineCollisionHandler.h"

namespace gmLauncherImpactMineImpl {

// A sphere helper of the material with the handler; null without a material.
plCollisionHelper* MakeDetector(plCollisionModelSphere*& sphere, float radius, plCollisionMaterial* material,
                                gmLauncherImpactHandler* handler) {
  // The sphere is left null as well, and the code that uses helpers and spheres tests them for
  // null.
  if (material == nullptr) return nullptr;
  sphere = new plCollisionModelSphere(mlVector3DZero, radius);
  auto* helper = new plCollisionHelper;
  // The helper works on this very sphere, so a later change of radius through the mine's pointer
  // reaches it, and the mine remains the one to delete it.
  helper->SetupDontClone(sphere, material);
  helper->SetEventHandler(handler);
  return helper;
}

void Place(plCollisionHelper* helper, const mlVector3D& at) {
  if (helper == nullptr) return;
  // Clears any rotation left from an earlier use, whereas MoveDetectors changes the translation
  // alone.
  helper->transform = mlTransform();
  helper->transform.SetTranslation(at);
}

}  // namespace gmLauncherImpactMineImpl

// The handlers are made here and the helpers later, in CreateCollisionData, which is why the
// handlers are used without null tests further down.
gmLauncherImpactMine::gmLauncherImpactMine(const gmDataDrivenEffectHandle* effect)
    : m_creatureHandler(new gmLauncherImpactAnyHandler), m_weaponHandler(new gmMineCollisionHandler) {
  m_effect = new gmDataDrivenEffectInstance(effect, m_block, s_MineImpactEffectParametersDescription);
  m_creatureHandler->SetLauncherImpact(this);
  m_creatureHandler->Create(1);
  m_weaponHandler->SetLauncherImpact(this);
}

gmLauncherImpactMine::~gmLauncherImpactMine() {
  // Each helper shares its sphere: it goes first.
  delete m_creatureHelper;
  delete m_creatureSphere;
  // The helper held a pointer to this handler, so the handler too is deleted after it.
  delete m_creatureHandler;
  delete m_weaponHelper;
  delete m_weaponSphere;
  delete m_weaponHandler;
}

// A detector that already exists is kept, so a second call builds nothing twice. One that had no
// material stays null and is tried again by the next call.
void gmLauncherImpactMine::CreateCollisionData(plCollisionMaterial* material) {
  using namespace gmLauncherImpactMineImpl;
  if (m_creatureHelper == nullptr)
    m_creatureHelper = MakeDetector(m_creatureSphere, c_creatureDetectorRadius, material, m_creatureHandler);
  if (m_weaponHelper == nullptr)
    m_weaponHelper = MakeDetector(m_weaponSphere, c_weaponDetectorRadius,
                                  gmLauncherMaterials::Find(gmCollisionEntityName::c_strWeaponDetector), m_weaponHandler);
}

// Both pointers are kept, not copied, so the tuning has to outlive the mine's use of it. Either
// may be null: the timing, radius and damage code then uses fixed defaults, and Explode skips the
// broadcast.
void gmLauncherImpactMine::SetAttributes(const gmWeaponAttribute* weapon, const gmWeaponDamageAttribute_Mine* damage) {
  m_weaponAttribute = weapon;
  m_mine = damage;
}

float gmLauncherImpactMine::CountDownTime() const {
  return m_mine != nullptr ? m_mine->countDownTime : 1.0f;
}

// The radius is remembered even when there is no sphere, so GetTriggerRadius answers for a mine
// without collision.
void gmLauncherImpactMine::SizeCreatureDetector() {
  m_triggerRadius = m_mine != nullptr ? m_mine->triggerRadius : c_creatureDetectorRadius;
  if (m_creatureSphere != nullptr) m_creatureSphere->Initialise(mlVector3DZero, m_triggerRadius);
}

float gmLauncherImpactMine::GetTriggerRadius() const {
  return m_triggerRadius;
}

mlVector3D gmLauncherImpactMine::GetCentre() const {
  return m_creatureHelper != nullptr ? m_creatureHelper->transform.GetTranslation() : m_creatureAt;
}

// Takes two points so that a kind can set its detectors apart; the first one is the centre of the
// blast. It is stored even when a helper exists, which keeps the fallback in GetCentre current.
void gmLauncherImpactMine::MoveDetectors(const mlVector3D& creatureAt, const mlVector3D& weaponAt) {
  m_creatureAt = creatureAt;
  if (m_creatureHelper != nullptr) m_creatureHelper->transform.SetTranslation(creatureAt);
  if (m_weaponHelper != nullptr) m_weaponHelper->transform.SetTranslation(weaponAt);
}

void gmLauncherImpactMine::EnableDetectors() {
  for (plCollisionHelper* helper : {m_creatureHelper, m_weaponHelper}) {
    if (helper == nullptr) continue;
    helper->Enable();
    // The entity is looked up after Enable and may still be null.
    if (helper->entity != nullptr) helper->entity->Teleport();
  }
  m_creatureHandler->Enable();
  // Makes the handler active again with no remembered targets; otherwise a reused mine could still
  // hold the target of its last use.
  m_creatureHandler->Init();
  m_weaponHandler->Enable();
}

// Explode calls this, and the limpet mine calls it again right after the blast and in its Reset,
// so it has to work on detectors that are already off.
void gmLauncherImpactMine::DisableDetectors() {
  if (m_creatureHelper != nullptr) m_creatureHelper->Disable();
  if (m_weaponHelper != nullptr) m_weaponHelper->Disable();
  m_creatureHandler->Disable();
  m_creatureHandler->Reset();
  m_weaponHandler->Disable();
}

void gmLauncherImpactMine::Start2(float duration, const mlVector3D& position, const mlVector3D& normal) {
  using namespace gmLauncherImpactMineImpl;
  m_time = duration;
  m_block.position = position;
  m_block.normal = normal;
  // The armed look, 1 and 0; Trigger swaps the pair to 0 and 1. The block is filled before the
  // effect starts, so that it starts with this mine's values.
  m_block.toggleA = 1.0f;
  m_block.toggleB = 0.0f;
  m_effect->StartEffect();
  // Placed before they go on, so that the entities start where the mine lies.
  Place(m_creatureHelper, position);
  Place(m_weaponHelper, position);
  // Set ahead of PlaceDetectors, so that a mine has a valid centre even if its kind does not move
  // the detectors.
  m_creatureAt = position;
  PlaceDetectors(position, normal);
  EnableDetectors();
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_Impact_Thud, position, c_layThuds);
  // 0 is the limpet mine's armed state. A reused limpet mine that ran its course still holds its
  // done state until here, and its Hit methods ignore contacts in that state.
  m_state = 0;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLauncherImpactMine: %s laid at (%.2f, %.2f, %.2f), facing (%.2f, %.2f, %.2f)\n", WeaponName(), position.x,
      position.y, position.z, normal.x, normal.y, normal.z));
}

const char* gmLauncherImpactMine::WeaponName() const {
  return m_weaponType >= 0 ? gmWeaponTypes::GetWeaponStringFromType(static_cast<gmWeaponTypes::WeaponType>(m_weaponType))
                           : "mine";
}

void gmLauncherImpactMine::ReportTrigger(const char* what) const {
  const mlVector3D at = GetCentre();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmLauncherImpactMine: %s at (%.2f, %.2f, %.2f) %s\n",
                                                              WeaponName(), at.x, at.y, at.z, what));
}

// Changes nothing but the effect's parameters; the caller has to move the state on itself.
void gmLauncherImpactMine::Trigger() {
  m_block.toggleA = 0.0f;
  m_block.toggleB = 1.0f;
}

void gmLauncherImpactMine::Explode(gmSoundID sound) {
  // One reading serves the broadcast, the damage and the sound, so all three agree on the place.
  const mlVector3D centre = GetCentre();
  ReportTrigger("goes off");
  // Off before the damage is registered, so that the detectors no longer report to a mine that is
  // already exploding. The state is not changed here: a caller that left it as it was would
  // explode again on its next step.
  DisableDetectors();
  if (m_weaponAttribute != nullptr)
    gmWeaponCollisionHandler::BroadcastImpact(m_weaponAttribute->broadcastRangeImpact, centre);
  if (gmAreaDamageSystem* areas = gmAreaDamageSystem::s_instance) {
    // Without tuning the blast has both radii and both damage values at 1.
    const float radiusMin = m_mine != nullptr ? m_mine->radiusMin : 1.0f;
    const float radiusMax = m_mine != nullptr ? m_mine->radiusMax : 1.0f;
    const float damageMin = m_mine != nullptr ? m_mine->damageMin : 1.0f;
    const float damageMax = m_mine != nullptr ? m_mine->damageMax : 1.0f;
    areas->RegisterAreaDamage(centre, radiusMin, radiusMax, damageMin, damageMax, m_owner,
                              static_cast<gmWeaponTypes::WeaponType>(m_weaponType), true, 0);
  }
  gmWeaponManagerBase2::PlayOneShot(sound, centre);
}
