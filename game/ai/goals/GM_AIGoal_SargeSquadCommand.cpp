/*
 * Runs a squad leader in two modes, searching and fighting, each a small step machine driven by
 * Update. Both first read the order standing in the squad, gesture and give an order if none will
 * do, and then stay in step 3, where reactions to hits, following and attacks are handled. The
 * modes share m_subState, the hit counts and m_timer, so a change of mode clears them all. The
 * order itself lives in the squad rather than in the goal, so it outlasts a Reset and lets a
 * restarted goal skip the gesture. Moves go through path searches, rolls through a separate check
 * of their end point.
 */
#include "game/ai/goals/GM_AIGoal_SargeSquadCommand.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"
#include "game/ai/actions/GM_Action_Search.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_SargeGoalRoutines.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadMemberGiveScatterAttackOrder.h"
#include "game/ai/squads/GM_SquadMemberPincerAttackToTheLeft.h"
#include "game/ai/squads/GM_SquadMemberPincerAttackToTheRight.h"
#include "game/ai/squads/GM_SquadMemberSendMessage.h"

#include <cmath>

using R = gmSargeGoalRoutines;

namespace gmAIGoal_SargeSquadCommandImpl {
constexpr float c_noRangeLimit = 3.4e37f;
constexpr int c_waitKind = 2;
constexpr float c_shortBurst = 1.0f;
constexpr float c_longBurst = 3.5f;
constexpr float c_longWait = 3.5f;
constexpr float c_approachStep = 0.1f;
constexpr float c_approachJitter = 5.0f;
constexpr float c_smallMoveJitter = 17.0f;
constexpr float c_evadeJitter = 3.0f;
constexpr float c_evadeSteepness = 0.2f;
constexpr int c_evadeAttempts = 5;

void Report(const gmCreatureAI* creature, const char* what) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmAIGoal_SargeSquadCommand: %d %s\n",
                                                              gmCreatureBase::ObjectIdOf(creature), what));
}

// Three offsets of -j to j, drawn z, y, x.
mlVector3D Jitter(float j) {
  // Each draw is a statement of its own because C++ does not fix the order in which arguments are
  // evaluated. With j = 5, a fraction of 0.75 gives -5 + 7.5 = 2.5.
  const float z = -j + 2.0f * j * R::Fraction();
  const float y = -j + 2.0f * j * R::Fraction();
  const float x = -j + 2.0f * j * R::Fraction();
  return mlVector3D(x, y, z);
}
}  // namespace gmAIGoal_SargeSquadCommandImpl

using namespace gmAIGoal_SargeSquadCommandImpl;

gmAIGoal_SargeSquadCommand::gmAIGoal_SargeSquadCommand(gmCreatureAI* creature) : gmAIMovementGoal(creature) {
  // The order matters: a draw walks the entries as they were added.
  m_reactionTable.AddValue(0, 1.0f);
  m_reactionTable.AddValue(1, 1.0f);
  m_reactionTable.AddValue(2, 0.0f);
  // The weights add up to 4.3, not 1, and value 1, the short burst, is the heaviest at 1.5. Values
  // 3 and 5 carry no weight, but 6 leads to the same small move as 3.
  m_attackTable.AddValue(0, 1.0f);
  m_attackTable.AddValue(1, 1.5f);
  m_attackTable.AddValue(2, 0.5f);
  m_attackTable.AddValue(3, 0.0f);
  m_attackTable.AddValue(4, 0.3f);
  m_attackTable.AddValue(5, 0.0f);
  m_attackTable.AddValue(6, 0.5f);
  m_attackTable.AddValue(7, 0.5f);
}

// Leaves m_mode and m_lastChoice alone; the callers set the mode themselves.
void gmAIGoal_SargeSquadCommand::Clear() {
  m_subState = 0;
  m_lowHits = 0;
  m_highHits = 0;
  m_timer = 0.0f;
}

void gmAIGoal_SargeSquadCommand::Initialise(const gmAIGoalParameters* params) {
  Clear();
  m_mode = Mode_FindEnemy;
  gmAIMovementGoal::Initialise(params);
}

void gmAIGoal_SargeSquadCommand::Reset() {
  Clear();
  m_mode = Mode_FindEnemy;
  gmAIMovementGoal::Reset();
}

// Without a squad this reads as no order, and SetSquadOrder does nothing, so the step machines run
// on without a null test of their own.
int gmAIGoal_SargeSquadCommand::SquadOrder() const {
  const gmSquad* squad = m_owner->GetSquad();
  return squad != nullptr ? squad->GetManoeuvre() : gmSquad::c_manoeuvreNone;
}

void gmAIGoal_SargeSquadCommand::SetSquadOrder(int order) {
  if (gmSquad* squad = m_owner->GetSquad()) squad->SetManoeuvre(order);
}

void gmAIGoal_SargeSquadCommand::Update(float dt) {
  const int mode = m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SEARCH) ? Mode_FindEnemy : Mode_AttackEnemy;
  // Both modes count their steps in m_subState. Without the restart, a search in step 3 would
  // carry over into the fight and skip the gesture and the order.
  if (mode != m_mode) Clear();
  m_mode = mode;
  if (mode == Mode_FindEnemy)
    UpdateFindEnemy(dt);
  else
    UpdateAttackEnemy(dt);
  // Hits and time are added after the mode has run, so the steps see them in the next Update.
  R::CountHits(m_owner, m_lowHits, m_highHits);
  m_timer += dt;
}

void gmAIGoal_SargeSquadCommand::Gesture(float dt) {
  R::TurnToEnemy(m_owner, dt);
  R::AddCommandAction(m_owner, c_gestureCommand);
}

void gmAIGoal_SargeSquadCommand::UpdateFindEnemy(float dt) {
  switch (m_subState) {
    case 0: {
      const int order = SquadOrder();
      if (order == gmSquad::c_manoeuvreFindEnemy) {
        m_subState = 3;
      } else if (order == gmSquad::c_manoeuvrePincer || order == gmSquad::c_manoeuvreScatter ||
                 order == gmSquad::c_manoeuvreAttackOrder) {
        const gmSquad* squad = m_owner->GetSquad();
        // A standing attack order is kept during a search if at least two members are counted as
        // seeing the opponent. Otherwise it is replaced and the squad is alerted anew.
        if (squad != nullptr && squad->MemberCount(gmSquad::c_seesOpponent) >= 2) {
          m_subState = 3;
        } else {
          SetSquadOrder(gmSquad::c_manoeuvreFindEnemy);
          m_subState = 1;
        }
      } else {
        m_subState = 1;
      }
      break;
    }
    case 1:
      Gesture(dt);
      m_subState = 2;
      break;
    case 2:
      if (const gmSquad* squad = m_owner->GetSquad()) {
        squad->ForEachMember(gmSquadMemberSendMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, m_owner, c_alertShortest,
                                                      c_alertLongest, true),
                             gmSquad::c_subordinate);
      }
      Report(m_owner, "alerts his squad");
      // Marks the alert as given: if the goal restarts while this order stands, step 0 goes
      // straight to step 3.
      SetSquadOrder(gmSquad::c_manoeuvreFindEnemy);
      m_subState = 3;
      break;
    case 3: {
      // Six hits of one kind are needed; three low and three high do not add up. Both counts
      // restart even if no roll was possible, and following waits for the next tick.
      if (m_lowHits >= c_hitsForReaction || m_highHits >= c_hitsForReaction) {
        AttemptEvadeMove();
        m_lowHits = 0;
        m_highHits = 0;
        break;
      }
      const gmAIAction* current = m_owner->GetCurrentAction();
      // Follows when idle, or renews the path when a move nears its end. Other actions, such as
      // the gesture or a roll, are left to finish.
      if (current == nullptr) {
        FollowSquad(dt);
      } else if (R::IsMoveAction(current)) {
        auto* move = dynamic_cast<gmAction_MoveToLocationBase*>(const_cast<gmAIAction*>(current));
        if (move != nullptr && move->IsApproachingDestination()) FollowSquad(dt);
      }
      break;
    }
    default:
      break;
  }
}

// Leaves the squad's order untouched, so the first caller sets it afterwards and the repeat in
// step 3 relies on it still standing.
void gmAIGoal_SargeSquadCommand::GivePincerOrder() {
  gmSquad* squad = m_owner->GetSquad();
  if (squad == nullptr) return;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  gmAIGoalParameters parameters;
  parameters.subject = knows->GetEnemyInterest();
  // The squad's smallest combat range sets the distance for both wings: if it is 50, each gets 40.
  parameters.value1 = c_pincerRangeShare * squad->GetSmallestCombatRange();
  parameters.flag = true;
  const gmSquadMemberPincerAttackToTheLeft left(parameters, AIGOAL_SQUAD_PINCER_ATTACK);
  parameters.flag = false;
  const gmSquadMemberPincerAttackToTheRight right(parameters, AIGOAL_SQUAD_PINCER_ATTACK);
  // The line from the leader to the enemy is the direction by which the formation is split into
  // left and right.
  mlVector3D direction = R::EnemyPosition(m_owner) - m_owner->GetPosition();
  direction.NormaliseSafe();
  squad->ForEachInFormationLeftRight(left, right, direction, gmSquad::c_subordinate);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmAIGoal_SargeSquadCommand: %d orders a pincer, range %.2f\n", gmCreatureBase::ObjectIdOf(m_owner),
      static_cast<double>(parameters.value1)));
}

void gmAIGoal_SargeSquadCommand::UpdateAttackEnemy(float dt) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  switch (m_subState) {
    case 0: {
      const int order = SquadOrder();
      // A standing attack order means the men already have their task, so the gesture and a second
      // order are skipped.
      m_subState = (order == gmSquad::c_manoeuvrePincer || order == gmSquad::c_manoeuvreScatter ||
                    order == gmSquad::c_manoeuvreAttackOrder)
                       ? 3
                       : 1;
      break;
    }
    case 1:
      Gesture(dt);
      // Starts the delay at the gesture. With ticks of 0.25 s the timer holds 0.25 after this
      // Update and 0.5 after the next, and the order goes out in the third.
      m_timer = 0.0f;
      m_subState = 2;
      break;
    case 2:
      if (m_timer < c_orderDelay) break;
      if (knows->m_distanceToEnemySq < c_pincerWithinSquared) {
        GivePincerOrder();
        SetSquadOrder(gmSquad::c_manoeuvrePincer);
      } else {
        if (const gmSquad* squad = m_owner->GetSquad()) {
          gmAIGoalParameters parameters;
          parameters.subject = knows->GetEnemyInterest();
          parameters.value1 = c_scatterValue;
          squad->ForEachMember(gmSquadMemberGiveScatterAttackOrder(parameters, AIGOAL_SQUAD_SCATTER_ATTACK),
                               gmSquad::c_subordinate);
        }
        Report(m_owner, "orders a scatter");
        SetSquadOrder(gmSquad::c_manoeuvreScatter);
      }
      // The wait fills the plan, and step 3 chooses no attack while the plan is not empty. Hits
      // are tested before that, so he can still react during the wait.
      m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_orderWait, c_waitKind, nullptr, 0));
      m_subState = 3;
      break;
    case 3: {
      if (m_lowHits >= c_hitsForReaction || m_highHits >= c_hitsForReaction) {
        // The default matches neither branch below, so if the table gives no value he does
        // nothing, yet the counts still restart.
        int reaction = c_reactionDefault;
        m_reactionTable.GetValue(R::Fraction(), reaction);
        if (reaction == 0)
          AttemptEvadeMove();
        else if (reaction == 1)
          m_owner->AddToPlan(gmAction_Shield::GetAction(m_owner, c_shieldTime, 0.0f, knows->GetEnemyInterest()));
        m_lowHits = 0;
        m_highHits = 0;
        break;
      }
      if (m_owner->GetPlanSize() != 0) break;
      const gmSquad* squad = m_owner->GetSquad();
      // The timer has run since the gesture, not since the order, and this line is reached only
      // with an empty plan, so a repeat may come later than 4 s. The timer restarts even when the
      // standing order is not a pincer.
      if (m_timer > c_repeatPincerAfter && squad != nullptr && squad->MemberCount(0) >= c_repeatPincerMembers) {
        m_timer = 0.0f;
        if (SquadOrder() == gmSquad::c_manoeuvrePincer) GivePincerOrder();
      }
      // Out of combat range no attack is drawn; he closes up with his squad instead.
      if (!knows->InsideCombatRange(0.0f)) {
        FollowSquad(dt);
        break;
      }
      int choice = c_choiceNothing;
      m_attackTable.GetValue(R::Fraction(), choice);
      R::TurnToEnemy(m_owner, dt);
      // Overrides whatever was drawn. With a combat range of 50, an enemy more than 45 away forces
      // the approach. The root is needed because the stored distance is squared.
      if (std::sqrt(knows->m_distanceToEnemySq) > c_approachShare * knows->m_combatRange) choice = c_choiceApproach;
      m_lastChoice = choice;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmAIGoal_SargeSquadCommand: %d chooses %d\n", gmCreatureBase::ObjectIdOf(m_owner), choice));
      switch (choice) {
        case 0:
          AttemptEvadeMove();
          break;
        case 1:
          m_owner->AddToPlan(gmAction_AttackLoop::GetAction(m_owner, c_shortBurst, c_noRangeLimit, 2));
          break;
        case 2:
          R::AddCommandAction(m_owner, c_gestureCommand);
          break;
        case 3:
        case 6:
          SmallMovement(dt);
          break;
        case 4:
          m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_longWait, c_waitKind, nullptr, 0));
          break;
        case 5:
          m_owner->AddToPlan(gmAction_Search::GetAction(m_owner));
          break;
        case 7:
          m_owner->AddToPlan(gmAction_AttackLoop::GetAction(m_owner, c_longBurst, c_noRangeLimit, 1));
          break;
        case c_choiceApproach:
          ApproachWithinCombatRange(dt);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

// Returns true only when a path was handed to a running move or to a new one.
bool gmAIGoal_SargeSquadCommand::FollowSquad(float dt) {
  if (!m_owner->LeadsASquad()) return false;
  const gmSquad* squad = m_owner->GetSquad();
  if (squad == nullptr) return false;
  mlVector3D sum = mlVector3DZero;
  int found = 0;
  const int count = squad->MemberCount(0);
  for (int slot = 0; slot < count; ++slot) {
    // Slots may be empty, so the sum is divided by the members found: three members in four slots
    // give a third of the sum. With none found, the test below prevents a division by zero.
    if (const gmCreatureAI* member = squad->GetMember(slot)) {
      sum = sum + member->GetPosition();
      ++found;
    }
  }
  if (found == 0) return false;
  mlVector3D centre = sum * (1.0f / static_cast<float>(found));
  const mlVector3D here = m_owner->GetPosition();
  if ((centre - here).Magnitude() < c_followWithin) return false;
  R::GroundSnap(centre);
  utPathResult* path = m_pathfindHelper.DoSearchImmediate(here, centre);
  if (path == nullptr) return false;
  gmAIAction* current = m_owner->GetCurrentAction();
  if (R::IsMoveAction(current)) {
    auto* move = dynamic_cast<gmAction_MoveToLocationBase*>(current);
    gmMoveCommand* command = move != nullptr ? move->GetMoveCommand() : nullptr;
    if (command != nullptr && command->IsActive()) {
      // The end position is read before the path is handed over, since from then on the path is in
      // the command's hands.
      m_nextPosition = path->m_endPosition;
      command->SetNewPath(path);
      return true;
    }
    // No active command could take the path, so it is released here and the current move is left
    // as it is.
    path->Release();
    return false;
  }
  const mlVector3D end = path->m_endPosition;
  gmAIAction* action = gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 1);
  m_owner->AddToPlan(action);
  // Gives the new move its first update within this tick.
  action->Update(dt);
  m_nextPosition = end;
  return true;
}

bool gmAIGoal_SargeSquadCommand::ApproachWithinCombatRange(float dt) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const mlVector3D here = m_owner->GetPosition();
  mlVector3D u = R::EnemyPosition(m_owner) - here;
  const float d = u.Magnitude();
  // Measures again from the enemy position used for the step, not from the stored distance, so a
  // forced approach can still end here without a move.
  if (d <= c_approachShare * knows->m_combatRange) return false;
  u.NormaliseSafe();
  // Takes a short step rather than the whole way: a combat range of 50 gives 5 ahead, plus up to 5
  // either way on each axis. Later choices continue the approach.
  mlVector3D point = here + u * (c_approachStep * knows->m_combatRange) + Jitter(c_approachJitter);
  R::GroundSnap(point);
  return R::MoveImmediate(m_owner, m_pathfindHelper, point, dt, m_nextPosition);
}

bool gmAIGoal_SargeSquadCommand::SmallMovement(float dt) {
  // The height is jittered too, so the point is snapped to the ground before the search.
  mlVector3D point = m_owner->GetPosition() + Jitter(c_smallMoveJitter);
  R::GroundSnap(point);
  return R::MoveImmediate(m_owner, m_pathfindHelper, point, dt, m_nextPosition);
}

void gmAIGoal_SargeSquadCommand::AttemptEvadeMove() {
  const mlVector3D here = m_owner->GetPosition();
  mlVector3D away = here - R::EnemyPosition(m_owner);
  // Flattened so that the roll runs level. If the enemy is straight above or below, no direction
  // is left and he does not roll.
  away.z = 0.0f;
  if (!away.NormaliseSafe()) return;
  for (int attempt = 0; attempt < c_evadeAttempts; ++attempt) {
    // Square to the line to the enemy: with the enemy along x, the roll runs along y. The side is
    // drawn anew for each attempt, so one blocked side does not use up all five.
    mlVector3D side = mlVectorCross(mlVector3D(0.0f, 0.0f, 1.0f), away);
    if (R::Fraction() > 0.5f) side = side * -1.0f;
    side.z = 0.0f;
    side.NormaliseSafe();
    const mlVector3D offset = Jitter(c_evadeJitter);
    mlVector3D candidate = here + side * c_evadeLength;
    // Only x and y of the offset are used, at most about 4.2 together, so the end lies roughly
    // 20.8 to 29.2 away, inside the accepted band of 20 to 30.
    candidate.x += offset.x;
    candidate.y += offset.y;
    candidate.z = here.z;
    if (!R::AcceptRollEnd(m_owner, here, candidate, c_evadeNearest, c_evadeFarthest, c_evadeSteepness)) continue;
    // The plan is cleared only once an end point is accepted; after five refusals the current
    // action simply goes on.
    ClearPlanAndStopMoving(false);
    m_owner->AddToPlan(
        gmAction_SargeTumbleRoll::GetAction(m_owner, candidate, m_owner->GetOrientation(), false, mlVector3DZero));
    m_nextPosition = candidate;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAIGoal_SargeSquadCommand: %d evades to (%.2f, %.2f, %.2f)\n", gmCreatureBase::ObjectIdOf(m_owner),
        static_cast<double>(candidate.x), static_cast<double>(candidate.y), static_cast<double>(candidate.z)));
    return;
  }
}
