/*
 * Fights from a cover point: the creature moves into cover with its back to the enemy, waits,
 * steps out sideways, fires or searches, and steps back in. Update is the state machine, one state
 * per call; Hide, reached after an attack or a search, chooses between going back into cover and
 * ending. The step out computed in state 2 is kept and reversed by Hide, so the way back matches
 * the way out. Two timers run beside the states: time since the start, and time left in hiding.
 */
#include "game/ai/actions/GM_Action_AttackFromCover.h"

#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/actors/commands/GM_SearchCommand.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmActionAttackFromCoverImpl {
gmActorSimple* CoverBody(gmActorBase* actor) {
  return dynamic_cast<gmActorSimple*>(actor);
}
gmCommandTurn* CoverTurn(gmActorSimple* actor) {
  return actor != nullptr ? dynamic_cast<gmCommandTurn*>(actor->GetTurnCommand()) : nullptr;
}
gmAttackCommand* CoverAttack(gmActorSimple* actor) {
  return actor != nullptr ? dynamic_cast<gmAttackCommand*>(actor->GetAttackCommand(0)) : nullptr;
}
gmSearchCommand* CoverSearch(gmActorSimple* actor) {
  return actor != nullptr ? dynamic_cast<gmSearchCommand*>(actor->GetSearchCommand()) : nullptr;
}
// The side the creature steps out to: from two values nothing sets, so always the one of the same signs.
constexpr float c_sideA = 0.0f;
constexpr float c_sideB = 0.0f;
float StepSide() {
  return (c_sideA > 0.0f && c_sideB < 0.0f) || (c_sideA < 0.0f && c_sideB > 0.0f) ? -1.0f : 1.0f;
}
}  // namespace gmActionAttackFromCoverImpl

using namespace gmActionAttackFromCoverImpl;

gmAction_AttackFromCover* gmAction_AttackFromCover::GetAction(gmCreatureAI* creature, gmCoverPoint* cover,
                                                              const mlVector3D& coverPosition) {
  gmAction_AttackFromCover* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_shotsLeft = c_shots;
  action->m_cover = cover;
  action->m_coverPosition = coverPosition;
  action->m_elapsed = 0.0f;
  action->m_hideTimer = 0.0f;
  // The cover is claimed as soon as the action is made, before it is at the front of the plan.
  if (cover != nullptr) cover->Allocate(creature);
  return action;
}

gmAIAction* gmAction_AttackFromCover::Clone(gmCreatureAI* creature) {
  gmAction_AttackFromCover* copy = GetAction(creature, m_cover, m_coverPosition);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_AttackFromCover::Release() {
  if ((m_flags & c_flagClone) == 0 && m_cover != nullptr) m_cover->Release(m_owner);
  // Cleared so that the pooled action keeps no pointer to the cover.
  m_cover = nullptr;
  s_pool.ReturnObject(this);
}

mlVector3D gmAction_AttackFromCover::EnemyPosition() const {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  return enemy != nullptr ? enemy->GetPosition() : knows->GetOpponentPosition();
}

void gmAction_AttackFromCover::Hide() {
  gmCommandTurn* turn = CoverTurn(CoverBody(GetActor()));
  // Asked again with the enemy's present position: cover that no longer shields from there is
  // given up and the action ends through state 8.
  if (m_cover != nullptr && m_cover->ProvidesCoverAt(EnemyPosition(), m_coverPosition)) {
    if (turn != nullptr) turn->StartBasedOnTranslation(m_peekPoint, m_stepOut * -1.0f, true);
    m_hideTimer = c_hideTime;
    m_state = 5;
  } else {
    m_state = 8;
  }
}

void gmAction_AttackFromCover::Update(float dt) {
  gmActorSimple* actor = CoverBody(GetActor());
  gmCommandTurn* turn = CoverTurn(actor);
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // Squared, to compare with the squared limit without taking a root.
  const float enemySq = (EnemyPosition() - m_owner->GetPosition()).MagnitudeSquared();
  switch (m_state) {
    case 0: {
      m_elapsed = 0.0f;
      m_hideTimer = c_hideTime;
      if (m_cover == nullptr || m_cover->GetType() != gmCoverPoint::c_typeRow) qorFatalErrorMinimal();
      const mlVector3D here = m_owner->GetPosition();
      // The enemy's position mirrored through the creature, so facing it turns the back to the
      // enemy: at x 5 with the enemy at x 8, it faces x 2.
      const mlVector3D away = here + (here - EnemyPosition());
      if (turn != nullptr) turn->Start(away, true, m_coverPosition - here);
      m_state = 1;
      break;
    }
    case 1:
      if (turn != nullptr && turn->IsActive()) break;
      // The timer also runs during the turn, so a turn longer than the hiding time is followed by
      // no further wait.
      if (m_hideTimer <= 0.0f) m_state = 2;
      break;
    case 2: {
      mlVector3D target = knows->GetOpponentPosition();
      if (gmCreatureBase* enemy = knows->GetEnemyInterest()) enemy->GetTargetPosition(0, target);
      const mlTransform transform = actor != nullptr ? actor->GetTransform() : mlTransform();
      const mlMatrix3x4& m = transform.GetMatrix();
      mlVector3D forward(m.row0.x, m.row0.y, m.row0.z);
      mlVector3D side(m.row1.x, m.row1.y, m.row1.z);
      const float scale = transform.GetScale();
      // Brings the axes back to unit length so that a body's scale does not stretch the step: at
      // scale 2 they are 2 long and are halved. Scale 0 is left alone, as it would divide by zero.
      if (scale != 1.0f && scale != 0.0f) {
        forward = forward * (1.0f / scale);
        side = side * (1.0f / scale);
      }
      m_stepOut = side * (StepSide() * c_stepOut);
      m_peekPoint = m_coverPosition + forward * c_peekDistance;
      if (turn != nullptr) turn->StartBasedOnTranslation(target, m_stepOut, false);
      m_state = 3;
      break;
    }
    case 3:
      if (turn != nullptr && turn->IsActive()) break;
      // Stepping out does not ensure a view of the enemy; without one the creature searches and
      // then goes back to hide.
      if (knows->IsFlagSet(gmKnowledgeModel::KNOW_IN_VIEW)) {
        if (gmAttackCommand* attack = CoverAttack(actor)) attack->Start();
        m_state = 4;
      } else {
        m_state = 6;
      }
      break;
    case 4: {
      gmAttackCommand* attack = CoverAttack(actor);
      if (attack != nullptr && attack->IsActive()) break;
      --m_shotsLeft;
      if (m_shotsLeft <= 0 || knows->BeingTargetted())
        Hide();
      else if (knows->TimeSinceLastHit() < m_elapsed || enemySq < c_tooCloseSquared ||
               !knows->IsFlagSet(gmKnowledgeModel::KNOW_IN_VIEW))
        m_state = 8;
      else
        m_state = 3;
      break;
    }
    case 5:
      if (turn != nullptr && turn->IsActive()) break;
      if (knows->BeingTargetted() || enemySq < c_tooCloseSquared) {
        m_state = 8;
        break;
      }
      // Set before the wait goes in front: this action is not updated until the wait is over, and
      // then carries on from state 1 with its timers where they stood.
      m_state = 1;
      if (!m_owner->IsInASquad()) {
        // The draw is scaled to a share of the spread and added to the shortest wait, so that
        // creatures outside a squad do not step out in a fixed rhythm.
        const float wait = c_waitShortest + c_waitSpread * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
        m_owner->AddToFrontOfPlan(gmAction_Wait::GetAction(m_owner, wait, 2, nullptr, 0));
      }
      break;
    case 6:
      if (gmSearchCommand* search = CoverSearch(actor)) search->Start();
      m_state = 7;
      break;
    case 7: {
      gmSearchCommand* search = CoverSearch(actor);
      if (search != nullptr && search->IsActive()) break;
      Hide();
      break;
    }
    case 8:
      Finish();
      // Returns instead of breaking: after Finish the action is back in its pool, and the timers
      // below must not be touched.
      return;
    default:
      qorFatalErrorMinimal();
  }
  m_elapsed += dt;
  m_hideTimer -= dt;
}
