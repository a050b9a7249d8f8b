/*
 * Turns a touch on a health orb into energy for the current character, then ends the orb. The
 * tuning comes from the pickup manager, the energy goes to the episode's character data, and the
 * closing effects are switched in the kill, so touching and killing share one ending.
 */
#include "game/world/GM_PickupHealth.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_String.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/world/GM_PickupManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

// The timeout and radius are copied here, so a later SetConfigData does not reach orbs already
// built. The radius is kept squared: 1.5 becomes 2.25. Without a manager the base class's values
// stay.
gmPickupHealth::gmPickupHealth(gmPickupType type) : gmPickupBase(type) {
  if (const gmPickupManager* manager = gmPickupManager::GetInstance()) {
    const gmPickupManagerConfigData& config = manager->GetConfigData();
    m_timeout = config.GetHealthTimeout();
    m_collectionRadiusSquared = config.GetHealthCollectionRadius() * config.GetHealthCollectionRadius();
  }
}

void gmPickupHealth::OnTouched(gmPlayer*) {
  const gmPickupManager* manager = gmPickupManager::GetInstance();
  const float points = manager != nullptr ? manager->GetConfigData().GetHealthPoints(m_type) : 0.0f;
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Without episode data no energy is given, yet the sound and the kill below still follow.
  if (episode != nullptr) {
    gmMetaGameHeliantData* hero = episode->GetHeliantData();
    const float before = hero->GetVitrionLevel();
    hero->IncrementVitrionLevel(points);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmPickupHealth: %s orb at (%.1f, %.1f, %.1f) gives %.0f: energy %.2f -> %.2f of %.2f\n",
        m_type == gmPickupType_HealthSmall ? "small" : "large", GetPosition().x, GetPosition().y, GetPosition().z,
        points, before, hero->GetVitrionLevel(), hero->GetVitrionMaximum()));
  }
  if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance())
    sounds->PlayVoice(static_cast<gmSoundID>(c_touchSound), GetPosition(), false,
                      static_cast<gmSoundList::soundPriority>(c_touchSoundPriority), false, false);
  DoKill();
}

void gmPickupHealth::DoKill() {
  gmPickupBase::DoKill();
  EndEffect(m_waitingEffect);
  StartEffect(m_gotEffect);
}
