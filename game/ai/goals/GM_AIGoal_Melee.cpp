/*
 * Runs a close fight as a series of short plans. Each Update first lets a hit or an incoming
 * attack replace the plan, then cuts short a wait or a shield that has gone on too long, and picks
 * new steps only when nothing is left to do. Pick draws a step type from a weighted table, and
 * MakeAction turns it into actions and records it in the history that the next Pick reads. The
 * count of updates since the last move links the two as well: closing in clears it, and Pick holds
 * back further moves until it has grown.
 */
#include "game/ai/goals/GM_AIGoal_Melee.h"

#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_MeleeCombo.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/flow/executor/GM_GameTime.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

bool gmAIGoal_Melee::s_initialisedStaticData = false;

namespace gmAIGoal_MeleeImpl {
constexpr int c_waitIdleType = 2;
constexpr float c_waitShortest = 0.2f;
constexpr float c_waitSpread = 0.8f;
constexpr float c_blockChanceOfSuppression = 0.6f;
constexpr float c_otherBlockChance = 0.3f;
constexpr int c_comboLow = 0;
constexpr int c_comboHigh = 1;

float Fraction() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

// Prefers the actor's position, so that distances are taken from the body; the creature's own
// position is the fallback when it has no actor.
mlVector3D BodyPosition(const gmCreatureAI* creature) {
  const gmActorBase* actor = creature->GetActor();
  return actor != nullptr ? actor->GetPosition() : creature->GetPosition();
}
}  // namespace gmAIGoal_MeleeImpl

gmAIGoal_Melee::gmAIGoal_Melee(gmCreatureAI* creature) : gmAIMovementGoal(creature), m_pathHelper(creature) {
  // The probability tables are shared by all instances, so the first one built fills them and the
  // flag keeps later ones from doing it again.
  if (!s_initialisedStaticData) {
    s_initialisedStaticData = true;
    GoalMelee::DefineMeleeProbabilityDistributions();
  }
}

void gmAIGoal_Melee::ClearHistory() {
  // MeleeAction_History serves as the empty mark; MakeAction builds nothing for it.
  for (int& entry : m_history) entry = MeleeAction_History;
  m_historyIndex = 0;
}

void gmAIGoal_Melee::Initialise(const gmAIGoalParameters*) {
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_MELEE);
}

void gmAIGoal_Melee::Reset() {
  m_pathHelper.Reset();
  // Update raises the flag again on its next run, and with the target cleared it also takes a
  // fresh one from the knowledge model.
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_MELEE);
  m_target = nullptr;
  ClearHistory();
  m_updatesSinceMove = 0.0f;
}

void gmAIGoal_Melee::Exit() {
  // Reset does not give the token back itself, so leaving the goal has to pass through here.
  m_owner->ReleaseMeleeToken();
}

bool gmAIGoal_Melee::Interruptable() {
  const gmAIAction* front = m_owner->GetCurrentAction();
  return front == nullptr || front->Interruptable();
}

// Appends to the plan and records one history entry per call, even for the closing move with a
// punch, which queues two actions. A type without a case changes neither plan nor history.
void gmAIGoal_Melee::MakeAction(MeleeActionType type, float distance, float r) {
  gmAIAction* action = nullptr;
  switch (type) {
    case MeleeAction_Wait:
      // The pause runs from 0.2 upwards: a fraction of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
      action = gmAction_Wait::GetAction(
          m_owner,
          gmAIGoal_MeleeImpl::c_waitShortest + gmAIGoal_MeleeImpl::c_waitSpread * gmAIGoal_MeleeImpl::Fraction(),
          gmAIGoal_MeleeImpl::c_waitIdleType, m_target, 0);
      break;
    case MeleeAction_Combo:
      action = gmAction_MeleeCombo::GetAction(
          m_owner, r <= 0.5f ? gmAIGoal_MeleeImpl::c_comboLow : gmAIGoal_MeleeImpl::c_comboHigh);
      break;
    case MeleeAction_ChosenCombo: {
      gmMeleeComboID combo{};
      GoalMelee::c_comboProbabilities.GetValueOrLastWeighted(r, combo);
      action = gmAction_MeleeCombo::GetAction(m_owner, static_cast<int>(combo));
      break;
    }
    case MeleeAction_Block:
      action = gmAction_Shield::GetAction(m_owner, c_shieldHold, 0.0f, m_target);
      break;
    case MeleeAction_CloseInAndPunch:
    case MeleeAction_CloseInFar:
    case MeleeAction_CloseIn: {
      const float k = type == MeleeAction_CloseInFar ? c_closeInFar : c_closeIn;
      const mlVector3D target =
          m_target != nullptr ? m_target->GetPosition() : gmAIGoal_MeleeImpl::BodyPosition(m_owner);
      const mlVector3D offset = gmAIGoal_MeleeImpl::BodyPosition(m_owner) - target;
      // A creature standing on its target has no line to close along: it stays where it is.
      const float along = distance > 0.0f ? k / distance : 1.0f;
      mlVector3D destination = target + offset * along;
      if (gmPathfindSector* sector = m_pathHelper.GetClosestReachableSector(m_owner->GetPosition(), destination))
        sector->Capture(destination);
      // Taken from the factor, before the sector capture, so it can differ from the real way to
      // the captured destination.
      const float travel = (offset * (1.0f - along)).Magnitude();
      auto* actor = dynamic_cast<gmActorSimple*>(m_owner->GetActor());
      if (actor != nullptr && actor->GetShuffleCommand() != nullptr && travel < c_shuffleLimit)
        action = gmAction_ShuffleToLocation::GetAction(m_owner, destination, m_target, 2);
      else
        action = gmAction_MoveToLocation::GetAction(m_owner, destination, m_target, 2);
      m_updatesSinceMove = 0.0f;
      if (type == MeleeAction_CloseInAndPunch) {
        // The move must enter the plan before the punch; the punch itself is added by the common
        // code at the end.
        m_owner->AddToPlan(action);
        action = gmAction_Punch::GetAction(m_owner);
      }
      break;
    }
    default:
      break;
  }
  if (action == nullptr) return;
  m_owner->AddToPlan(action);
  // The index advances before the write, so it always names the newest entry; with three slots it
  // runs 0, 1, 2, 0.
  m_historyIndex = (m_historyIndex + 1) % c_historySize;
  m_history[m_historyIndex] = type;
}

bool gmAIGoal_Melee::ReactToHit() {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  gmCreatureDamageKnowledge& damage = knows->m_damageKnowledge;
  gmBlockedAttackKnowledge* blocked = knows->GetLastBlockedAttackKnowledge();
  const bool hit =
      (damage.flags & gmCreatureDamageKnowledge::c_flagRecorded) != 0 && (damage.damageType & c_meleeDamage) != 0;
  const bool block = blocked != nullptr && (blocked->flags & gmBlockedAttackKnowledge::c_flagRecorded) != 0 &&
                     (blocked->damageType & c_meleeDamage) != 0;
  if (!hit && !block) return false;
  // Both records are marked as used, whichever of them triggered the answer; otherwise the same
  // blow would be answered again on the next update.
  damage.flags &= ~gmCreatureDamageKnowledge::c_flagRecorded;
  if (blocked != nullptr) blocked->flags &= ~gmBlockedAttackKnowledge::c_flagRecorded;
  // The reset forgets the target; the answer still faces it.
  gmPositionable* target = m_target;
  m_owner->ResetBehaviour(false);
  // Four equally likely results: 0 and 1 raise the shield, 2 plays the high combo and 3 the low
  // one. A draw of 50000 gives 200000 / 65536 = 3.
  int k = static_cast<int>(gmSoundRandom::Draw() * 4u / 65536u);
  // With this trait, a weapon type of 2 or more forces the shield and rules out a combo.
  if (damage.weaponType >= 2 && (m_owner->GetTraits().GetFlags() & c_grenadeTrait) != 0) k = 0;
  if (k <= 1)
    m_owner->AddToPlan(gmAction_Shield::GetAction(m_owner, c_shieldHold, c_shieldRaiseDelay, target));
  else
    m_owner->AddToPlan(gmAction_MeleeCombo::GetAction(
        m_owner, k == 2 ? gmAIGoal_MeleeImpl::c_comboHigh : gmAIGoal_MeleeImpl::c_comboLow));
  return true;
}

bool gmAIGoal_Melee::BlockAttack(int currentType) {
  // A blow under way is not broken off for a block, and a creature that is already shielding does
  // not start over.
  if (currentType == AIACTION_PUNCH || currentType == AIACTION_MELEE_COMBO || m_owner->GetPlanSize() == 0 ||
      m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SHIELDING))
    return false;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const gmKnowledgeModel::LastAttack* attack = knows->GetLastAttackKnowledge();
  // The times must be exactly equal, so an attack stamped at an earlier clock reading gets no
  // second chance at being blocked.
  if (attack == nullptr || gmGameTime::s_instance == nullptr || attack->time != gmGameTime::s_instance->Get(0.0f))
    return false;
  // The chance grows with suppression: at 0.5 it is 0.3, and at 0 the creature does not block.
  if (!(gmAIGoal_MeleeImpl::Fraction() < gmAIGoal_MeleeImpl::c_blockChanceOfSuppression * knows->m_suppression))
    return false;
  const auto type = static_cast<std::uint32_t>(attack->type);
  // Melee damage needs no further luck. The other accepted kinds must also pass a 0.3 draw, so at
  // suppression 0.5 they are blocked about 9 times in 100.
  if ((type & c_meleeDamage) == 0 &&
      !((type & c_otherDamage) != 0 && gmAIGoal_MeleeImpl::Fraction() < gmAIGoal_MeleeImpl::c_otherBlockChance))
    return false;
  gmPositionable* target = m_target;
  m_owner->ResetBehaviour(false);
  m_owner->AddToPlan(gmAction_Shield::GetAction(m_owner, c_shieldHold, c_shieldRaiseDelay, target));
  return true;
}

// Draws until a step is acceptable and returns in r the draw that chose it. Only the newest
// history entry is compared. The rule on moves is not relaxed after many attempts, so a table
// passed here must offer something besides the two plain closing moves.
MeleeActionType gmAIGoal_Melee::Pick(const utProbabilityDistribution<MeleeActionType>& table, float& r) {
  for (int attempts = 0;; ++attempts) {
    r = gmAIGoal_MeleeImpl::Fraction();
    MeleeActionType value = MeleeAction_History;
    table.GetValueOrLastWeighted(r, value);
    // A repeat is let through with a chance of 0.3, and without further question from the twelfth
    // draw on, which bounds the search for something different.
    if (value == m_history[m_historyIndex] &&
        !(gmAIGoal_MeleeImpl::Fraction() < c_repeatChance || attempts >= c_repeatAttempts))
      continue;
    // Update adds 1 before picking, so the update after a move sees 1 and is refused; the one
    // after that sees 2 and may move again.
    if ((value == MeleeAction_CloseInFar || value == MeleeAction_CloseIn) && !(m_updatesSinceMove > 1.0f)) continue;
    return value;
  }
}

void gmAIGoal_Melee::Update(float) {
  m_updatesSinceMove += 1.0f;
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_MELEE);
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (m_target == nullptr) m_target = knows->GetEnemyInterest();
  const gmAIAction* front = m_owner->GetCurrentAction();
  const int currentType = front != nullptr ? static_cast<int>(front->GetType()) : c_noAction;

  if (m_owner->IsOfCreatureType(gmKnowledgeModel::c_mediumGruntType)) {
    if (ReactToHit()) return;
  } else if (BlockAttack(currentType)) {
    return;
  }

  const mlVector3D here = gmAIGoal_MeleeImpl::BodyPosition(m_owner);
  const mlVector3D there = m_target != nullptr ? m_target->GetPosition() : here;
  const float d = (there - here).Magnitude();

  // The target has left feint range, so the rest of the wait is dropped. The closing move goes
  // straight through MakeAction, without the limits that Pick applies.
  if (currentType == AIACTION_WAIT && m_owner->GetPlanSize() != 0 && d * d > c_feintRange * c_feintRange) {
    m_owner->GetCurrentAction()->Release();
    m_owner->PlanPopFront();
    MakeAction(MeleeAction_CloseInFar, d, 0.0f);
  }
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SHIELDING)) {
    auto* shield = dynamic_cast<gmAction_Shield*>(m_owner->GetCurrentAction());
    if (shield != nullptr && shield->GetElapsed() > c_longestShield) {
      shield->Release();
      m_owner->PlanPopFront();
      // Put at the front, so the punch takes the place of the expired shield ahead of whatever
      // else is planned.
      m_owner->AddToFrontOfPlan(gmAction_Punch::GetAction(m_owner));
    }
  }
  if (m_owner->GetPlanSize() != 0) return;

  auto* targetCreature = dynamic_cast<gmCreatureBase*>(m_target);
  const utProbabilityDistribution<MeleeActionType>* table = &GoalMelee::c_outerRangeProbabilities;
  // Both ranges include their limit. A close target at an unpunchable height still gets the outer
  // table.
  if (d <= c_feintRange && m_owner->IsCreatureAtPunchableHeight(m_owner->GetPosition(), targetCreature, there))
    table = d <= c_hitRange ? &GoalMelee::c_hitRangeProbabilities : &GoalMelee::c_feintRangeProbabilities;
  float r = 0.0f;
  const MeleeActionType value = Pick(*table, r);
  // The draw that selected the step is turned into a new fraction within that step's share, which
  // MakeAction can use for its own choice, such as the combo.
  MakeAction(value, d, table->Renormalise(r, value));

  const float r2 = gmAIGoal_MeleeImpl::Fraction();
  const mlTransform transform = m_owner->GetLocalToParentTransform();
  const mlMatrix3x4& m = transform.GetMatrix();
  mlVector3D facing(m.row0.x, m.row0.y, m.row0.z);
  const float scale = transform.GetScale();
  if (scale != 0.0f && scale != 1.0f) facing = facing * (1.0f / scale);
  mlVector3D toTarget = there - m_owner->GetPosition();
  const float lengths = facing.Magnitude() * toTarget.Magnitude();
  // Dividing by both lengths gives the cosine of the angle to the target. A zero length yields 0,
  // which counts as not facing; the limit of 0.89 is about 27 degrees.
  const float c = lengths > 0.0f ? (facing * toTarget) / lengths : 0.0f;
  MeleeActionType second = MeleeAction_Wait;
  if (d <= c_hitRange && c >= c_facingCosine)
    GoalMelee::c_hitRangeProbabilities.GetValueOrLastWeighted(r2, second);
  else
    GoalMelee::c_secondaryActivityProbabilities.GetValueOrLastWeighted(r2, second);
  // The second step uses the distance from before the first one, and it is not drawn by Pick, so
  // it may repeat the first.
  MakeAction(second, d, r2);
}
