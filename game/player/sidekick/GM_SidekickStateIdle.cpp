/*
 * Alternates two idle animations while watching the player for a reason to leave. The update first
 * runs the animation timer, then looks at the player's jump, distance and latest attack in that
 * order; a player farther off than the limit ends the update before attacks are considered. A
 * missing player leaves the animations running and nothing else.
 */
#include "game/player/sidekick/GM_SidekickStateIdle.h"

#include "animation/instruments/HI_State.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickData.h"

gmSidekickStateIdle::gmSidekickStateIdle(gmSidekickData& data) {
  m_animA = FindOrAddAnimation(data, "IDLEONE", 1.0f, anAnimationPlaybackType_Loop);
  m_animB = FindOrAddAnimation(data, "IDLETWO", 1.0f, anAnimationPlaybackType_Loop);
  // The second idle is switched to play once so that FinishesWithinTime can end its turn; the
  // first loops until the timer runs out.
  if (m_animB != nullptr) m_animB->SetPlaybackType(anAnimationPlaybackType_Once);
}

void gmSidekickStateIdle::DoStart(gmSidekickData&) {
  // The last reaction time is not reset here, so an attack already answered does not set off
  // another burst after the return to Idle.
  m_playingB = 0;
  m_awayTimer = 0.0f;
  m_animTimer = c_firstSwitch;
  if (m_animA != nullptr) m_animA->FadeIn(0.5f);
}

void gmSidekickStateIdle::DoStop(gmSidekickData&) {
  if (m_animA != nullptr) m_animA->SetDoesntWantToBeActive();
  if (m_animB != nullptr) m_animB->SetDoesntWantToBeActive();
}

void gmSidekickStateIdle::DoUpdate(gmSidekickData& data, float dt) {
  // 1. The idles in turn.
  if (m_playingB == 0) {
    m_animTimer -= dt;
    if (m_animTimer <= 0.0f) {
      if (m_animA != nullptr) m_animA->SetDoesntWantToBeActive();
      if (m_animB != nullptr) {
        m_animB->SetPercent(0.0f);
        m_animB->FadeIn(1.0f);
      }
      m_playingB = 1;
      m_animTimer = c_laterSwitch;
    }
  } else if (m_animB == nullptr || m_animB->FinishesWithinTime(dt)) {
    if (m_animB != nullptr) m_animB->SetDoesntWantToBeActive();
    if (m_animA != nullptr) m_animA->FadeIn(1.0f);
    m_playingB = 0;
    m_animTimer = c_laterSwitch;
  }
  gmMorphonActor* player = Player(data);
  if (player == nullptr) return;
  gmMorphonData& playerData = player->GetMorphonData();
  // 2. The player jumped.
  if (playerData.jumps[static_cast<std::size_t>(playerData.jumpReadIndex)].valid)
    data.actor->SetState(gmSidekickActor::State_Follow);
  // 3. - 4. Too far away for long enough.
  const mlVector3D offset = player->GetPosition() - data.actor->GetPosition();
  // Height is left out. An offset of 9 and 12 gives exactly 225, which is not yet away and clears
  // the timer.
  const float distanceSquared = offset.x * offset.x + offset.y * offset.y;
  if (distanceSquared > c_awayDistanceSquared) {
    m_awayTimer += dt;
    if (m_awayTimer >= c_awayTime) data.actor->SetState(gmSidekickActor::State_Follow);
    return;
  }
  // 5. A fresh attack of the player's, with a target in reach.
  m_awayTimer = 0.0f;
  gmMorphonCreature* creature = PlayerCreature(data);
  const gmMorphonCreature::AttackHistory* attack = creature != nullptr ? creature->GetAttackHistory(0) : nullptr;
  const float now = gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->Get(0.0f) : 0.0f;
  // An attack at 10.0 s answered at 10.5 s fails the second test from then on; a new one at 11.0 s
  // can be answered until just before 13.0 s.
  if (attack == nullptr || attack->time <= m_lastReactionTime || now - attack->time >= c_attackMemory) return;
  if (PickTarget(data) == nullptr) return;
  m_lastReactionTime = now;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const gmMetaGameHeliantData* character = episode != nullptr ? episode->GetHeliantData() : nullptr;
  // Without character data or a maximum above zero, the energy counts as full, which also avoids
  // dividing by zero and leads to the plain Shoot state.
  const float energy = character != nullptr && character->GetVitrionMaximum() > 0.0f
                           ? character->GetVitrionLevel() / character->GetVitrionMaximum()
                           : 1.0f;
  if (energy < 0.5f && RandomReal() < c_crazyChance) {
    data.actor->SetState(gmSidekickActor::State_CrazyShoot);
  } else {
    data.actor->SetState(gmSidekickActor::State_Shoot);
  }
}

void gmSidekickStateIdle::DoPostUpdate(gmSidekickData& data, float) { GroundCheck(data); }
