/*
 * Runs a turret's aim and fire as a state machine stepped by Update. Reset chooses the opening
 * state, StartBurst fills m_shotsLeft from the clip size, and Fire spends it and sets m_timer,
 * which Update counts down while firing and pausing. StartBurst and Fire use m_traits and m_actor
 * without checking them, relying on the tests at the top of Update.
 */
#include "game/ai/goals/GM_AIGoal_TurretAttack.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorTurretBase.h"
#include "game/actors/actors/GM_TurretTraits.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>

namespace gmAIGoal_TurretAttackImpl {

float Draw01() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

}  // namespace gmAIGoal_TurretAttackImpl

using namespace gmAIGoal_TurretAttackImpl;

gmAIGoal_TurretAttack::gmAIGoal_TurretAttack(gmCreatureAI* owner, const gmTurretTraits* traits)
    : gmAIGoal(owner), m_traits(traits), m_shotsLeft(traits != nullptr ? traits->clipSize : 0) {}

// A goal still running is left alone, so this may be called repeatedly without breaking off a
// burst.
void gmAIGoal_TurretAttack::RestartWhenFinished(gmCreatureAI* turret, std::uint64_t flags) {
  gmAIGoal* goal = turret->GetCurrentGoal();
  if (goal != nullptr && !goal->Finished()) return;
  turret->ResetBehaviour(false);
  turret->SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  turret->SetStateFlagExclusive(flags);
}

void gmAIGoal_TurretAttack::Reset() {
  const int clip = m_traits != nullptr ? m_traits->clipSize : 0;
  if (m_traits != nullptr && m_traits->alwaysAware) {
    // The first pause is about 0.5 to 1.5 times the clip delay, so a delay of 2 gives 1 to 3;
    // turrets started together do not fire in step.
    m_timer = std::max(0.0f, m_traits->delayBetweenClips * (0.5f + Draw01()));
    m_state = State_Pausing;
  } else {
    m_timer = 0.0f;
    m_state = State_Searching;
  }
  m_shotsLeft = clip;
}

void gmAIGoal_TurretAttack::StartBurst() {
  // A timer of zero lets the first shot go on the next Update that finds the guns on target.
  m_timer = 0.0f;
  m_shotsLeft = m_traits->clipSize;
  m_state = State_Firing;
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_PATROL);
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_COMBAT);
}

void gmAIGoal_TurretAttack::Fire(bool seen) {
  const bool bossGuns = m_owner->IsOfCreatureType(c_bossGunsType);
  // Read before the count drops below, while a full clip still marks the burst's first shot.
  const bool firstOfBurst = m_shotsLeft == m_traits->clipSize;
  m_actor->FireWeapon(gmActorTurretBase::Weapon_Main);
  m_actor->FireWeapon(gmActorTurretBase::Weapon_Second);
  ++m_volleys;
  if (firstOfBurst) {
    const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAIGoal_TurretAttack: %d fires at %.1f\n", gmCreatureBase::ObjectIdOf(m_owner),
        static_cast<double>(std::sqrt(knows->m_distanceToEnemySq))));
  }
  // Losing sight ends the burst after this shot: with 5 left the count becomes 0, then -1, and the
  // turret pauses.
  if (!seen) m_shotsLeft = std::min(m_shotsLeft, 0);
  --m_shotsLeft;
  if (m_shotsLeft > 0) {
    const float b = bossGuns ? m_traits->delayBetweenBullets : 0.0f;
    // For the boss's guns the delay is spread evenly about its middle: a delay of 2 gives 2 - 1 +
    // 2 * draw, so 1 to 3. For other turrets b is 0 and the delay is exact.
    m_timer = std::max(0.0f, m_traits->delayBetweenBullets - 0.5f * b + b * (bossGuns ? Draw01() : 0.0f));
  } else {
    const float c = bossGuns ? m_traits->delayBetweenClips : 0.0f;
    m_timer = std::max(0.0f, m_traits->delayBetweenClips - 0.5f * c + c * (bossGuns ? Draw01() : 0.0f));
    m_state = State_Pausing;
  }
}

void gmAIGoal_TurretAttack::Update(float dt) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (m_traits == nullptr || m_actor == nullptr || knows == nullptr) return;
  // Returning here also freezes m_timer and m_state, so an interrupted burst or pause resumes
  // where it stopped.
  if (!m_traits->alwaysAware && knows->GetAttentionLevel() < gmKnowledgeModel::Awareness_Lost) return;
  const bool seen = m_traits->alwaysAware || knows->CanSeePlayer();
  gmActorWeapon* gun = m_actor->GetWeapon(gmActorTurretBase::Weapon_Main);
  gmActorInterestPointInfo* interest = gun != nullptr ? gun->GetInterest() : nullptr;
  switch (m_state) {
    case State_Searching:
      if (interest != nullptr) interest->SetInterest(knows->GetOpponentPosition());
      if (seen) {
        StartBurst();
      } else {
        m_owner->ClearStateFlag(gmCreatureAI::AISTATE_COMBAT);
        m_owner->SetStateFlag(gmCreatureAI::AISTATE_PATROL);
      }
      break;
    case State_StartBurst:
      StartBurst();
      break;
    case State_Firing: {
      if (interest != nullptr)
        if (gmCreatureBase* enemy = knows->GetEnemyInterest()) interest->SetInterest(enemy);
      // The timer runs on while the guns are still turning, so a shot that has fallen due goes off
      // as soon as they bear. Fire sets the timer afresh, so missed time does not build up extra
      // shots.
      m_timer -= dt;
      if (!m_actor->IsOnTarget()) break;
      if (m_owner->IsOfCreatureType(c_bossGunsType)) {
        const float d = std::sqrt(knows->m_distanceToEnemySq);
        // A negative limit means no limit on that side.
        if (m_traits->attackRangeMin >= 0.0f && d < m_traits->attackRangeMin) break;
        if (m_traits->attackRangeMax >= 0.0f && d > m_traits->attackRangeMax) break;
      }
      if (m_timer <= 0.0f) Fire(seen);
      break;
    }
    case State_Pausing:
      if (interest != nullptr) {
        gmCreatureBase* enemy = knows->GetEnemyInterest();
        if (seen && enemy != nullptr)
          interest->SetInterest(enemy);
        else
          interest->SetInterest(knows->GetOpponentPosition());
      }
      m_timer -= dt;
      // A new burst passes through State_StartBurst, so its clip is filled on the next Update and
      // its first shot comes on a later one.
      if (m_timer <= 0.0f) m_state = seen ? State_StartBurst : State_Searching;
      break;
    default:
      break;
  }
}
