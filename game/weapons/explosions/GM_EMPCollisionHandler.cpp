/*
 * Turns the collision reports of an EMP blast into one damage record per enemy. Begin stores the
 * centre and the firing creature and empties the hit list; each report is then filtered by
 * material, checked against that list and passed to TakeDamage.
 */
#include "game/weapons/explosions/GM_EMPCollisionHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/weapons/GM_WeaponTypes.h"

#include <algorithm>

// A negative capacity is raised to 0 before the cast, which would otherwise turn it into a huge
// size.
gmEMPCollisionHandler::gmEMPCollisionHandler(int capacity)
    : m_hitList(static_cast<std::size_t>(std::max(capacity, 0)), nullptr) {}

void gmEMPCollisionHandler::Begin(const mlVector3D& centre, gmCreatureBase* creature) {
  ClearHitList();
  m_centre = centre;
  m_creature = creature;
}

void gmEMPCollisionHandler::ClearHitList() {
  std::fill(m_hitList.begin(), m_hitList.end(), nullptr);
}

// Null entries are free ones: a list of 8 with 5 nulls gives 3 hits.
int gmEMPCollisionHandler::GetHitCount() const {
  return static_cast<int>(m_hitList.size()) - static_cast<int>(std::count(m_hitList.begin(), m_hitList.end(), nullptr));
}

void gmEMPCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  if (material == nullptr || (static_cast<unsigned int>(material->typeAttributes) & c_enemyMask) == 0) return;
  // User data is an untyped pointer, so the cast holds only if enemies store it as a
  // gmTakeDamageBase pointer.
  auto* victim = static_cast<gmTakeDamageBase*>(event.GetUserData());
  if (victim == nullptr) return;
  // Body and hit locations can report the same enemy repeatedly; the shared victim pointer makes
  // the later reports drop out here.
  if (std::find(m_hitList.begin(), m_hitList.end(), victim) != m_hitList.end()) return;
  const auto free = std::find(m_hitList.begin(), m_hitList.end(), nullptr);
  if (free != m_hitList.end()) *free = victim;
  gmDamageDetails record;
  record.amount = 0.0f;
  record.weapon = nullptr;
  record.victim = victim;
  record.position = m_centre;
  record.hitType = gmWeaponTypes::HitType_EMP;
  record.weaponType = gmWeaponTypes::WeaponType_EMPBlast;
  record.attacker = m_creature;
  record.weaponOwner = m_creature;
  victim->TakeDamage(record);
  // A victim that isn't a creature has already taken the record; it just gets no debug line.
  if (const auto* creature = dynamic_cast<const gmCreatureBase*>(victim)) {
    const mlVector3D at = creature->GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmEMPCollisionHandler: EMP (hit type 0x%x) on creature %u of type 0x%llx at %.2f %.2f %.2f, %.2f from the "
        "blast\n",
        static_cast<unsigned int>(record.hitType), creature->GetUniqueGenerationID(),
        static_cast<unsigned long long>(creature->GetCreatureType()), static_cast<double>(at.x),
        static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>((at - m_centre).Magnitude())));
  }
}
