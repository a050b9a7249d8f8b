/*
 * Reduces incoming damage out of a limited pool and plays a hit sound. The constructor fills the
 * pool and limits from the static record through SetAbsorption; each ModifyDamage then takes its
 * share from both pool and hit, rewrites the inherited charge from the pool, and asks
 * HitSoundSilenced whether the sound may play.
 */
#include "game/player/abilities/GM_GizmiteAbilityArmorBase.h"

#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"

#include <algorithm>
#include <string>

gmGizmiteAbilityArmorBase::gmGizmiteAbilityArmorBase(std::uint64_t id, gmMorphonActor* actor, const char* hitSound)
    : gmGizmiteAbility(id, actor), m_hitSound(hitSound) {
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameGizmiteStaticData* record = tuning != nullptr ? tuning->GetGizmiteStaticData(id) : nullptr;
  // The record holds a percentage, so 40 becomes 0.4. Without a record the pool stays 0 and
  // nothing is absorbed.
  if (record != nullptr)
    SetAbsorption(record->m_maxDamageToAbsorb, record->m_absorbPercentage / 100.0f, record->m_maxAbsorbPerHit);
}

void gmGizmiteAbilityArmorBase::SetAbsorption(float pool, float fraction, float maxPerHit) {
  m_absorbPool = m_absorbPoolMaximum = pool;
  m_absorbFraction = fraction;
  m_maxAbsorbPerHit = maxPerHit;
}

bool gmGizmiteAbilityArmorBase::HitSoundSilenced(const gmDamageDetails& details) const {
  if (details.hitType == c_waterDamage || details.hitType == c_lavaDamage) return true;
  if (m_actor == nullptr) return false;
  const gmGizmiteAbility* shield = m_actor->GetGizmiteAbility(3);
  // An ability in slot 3 counts as a shield only if its id bit is in the mask, and it silences the
  // sound only while activated.
  return shield != nullptr && (shield->GetMetaGameType() & c_shieldIds) != 0 && shield->GetActivated();
}

void gmGizmiteAbilityArmorBase::ModifyDamage(gmDamageDetails& details) {
  // An empty pool absorbs nothing more.
  const float absorbed = std::max(0.0f, std::min({m_maxAbsorbPerHit, details.amount * m_absorbFraction, m_absorbPool}));
  // The smallest of three limits: a hit of 50 at 0.4 asks for 20, the limit per hit is 15 and the
  // pool holds 12, so 12 are absorbed and 38 go through.
  m_absorbPool -= absorbed;
  details.amount -= absorbed;
  // Guards the division; armour without a pool leaves its bar alone.
  if (m_absorbPoolMaximum != 0.0f) {
    m_partialCharge = m_absorbPool / m_absorbPoolMaximum;
    // A used pool is shown by the partial charge alone: 30 left of 40 gives 0.75 with no whole
    // segment beside it.
    if (m_partialCharge < 1.0f) m_currentSegments = 0;
  }
  if (m_hitSound == nullptr || HitSoundSilenced(details)) return;
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (player == nullptr) return;
  const gmSoundID sound = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(m_hitSound));
  if (sound != 0)
    player->PlayVoice(sound, m_actor != nullptr ? m_actor->GetPosition() : mlVector3DZero, true,
                      static_cast<gmSoundList::soundPriority>(5), false, false);
}
