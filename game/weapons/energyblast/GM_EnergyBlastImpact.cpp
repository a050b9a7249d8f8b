/*
 * Plays one impact effect for a set time and tells whether a place already has a live flash. Start
 * sets the clock and the position, Update counts down and returns false once the flash is over,
 * and Reset ends it at once.
 */
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"

gmEnergyBlastImpact::gmEnergyBlastImpact(const gmDataDrivenEffectHandle* impact)
    : m_impact(new gmDataDrivenEffectInstance(impact, m_block, s_WeaponImpactEffectParametersDescription)) {}

gmEnergyBlastImpact::~gmEnergyBlastImpact() {
  delete m_impact;
}

void gmEnergyBlastImpact::Start(const mlVector3D& position, float time) {
  m_timeLeft = time;
  m_block.position = position;
  m_impact->StartEffect();
}

bool gmEnergyBlastImpact::Update(float dt) {
  // A flash started with time 0 ends at its first update.
  m_timeLeft -= dt;
  if (m_timeLeft > 0.0f) return true;
  m_impact->EndEffect();
  return false;
}

bool gmEnergyBlastImpact::LiveFlashNear(const gmWeaponImpactPool& pool, const mlVector3D& position, float spacing) {
  for (const gmWeaponImpactBase* active = pool.GetFirstActiveImpact(); active != nullptr;
       active = pool.GetNextImpact(active)) {
    // The cast needs a pool that holds only this class or classes derived from it.
    const auto* flash = static_cast<const gmEnergyBlastImpact*>(active);
    if (!(flash->GetTimeLeft() > 0.0f)) continue;
    const mlVector3D d = flash->GetImpactBlock().position.Get() - position;
    // The test is a box, not a sphere: with spacing 0.5 an offset of 0.4 on all three axes counts
    // as near, though it is about 0.69 away. Exactly 0.5 on an axis doesn't.
    if (d.x > -spacing && d.x < spacing && d.y > -spacing && d.y < spacing && d.z > -spacing && d.z < spacing)
      return true;
  }
  return false;
}

void gmEnergyBlastImpact::Reset() {
  // A negative time keeps LiveFlashNear from counting this flash.
  m_timeLeft = -1.0f;
  m_impact->EndEffect();
}
