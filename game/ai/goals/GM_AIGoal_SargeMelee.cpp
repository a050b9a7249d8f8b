/*
 * Decides, tick by tick, how a sword fighter closes with its enemy and which attack it plans.
 * Update is the hub: an empty plan leads to a new attack or an approach path, a busy one to a
 * shield, a flank attack, a strike on the move or a refreshed path. Choices drawn from weighted
 * tables go to the TryTo methods, and those that aim at a point check ground and line of sight
 * before they plan. A try that fails plans nothing, and a later Update draws again. m_engaged
 * carries the close-fight state between ticks.
 */
#include "game/ai/goals/GM_AIGoal_SargeMelee.h"

#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_SargeGoalRoutines.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <cmath>

using R = gmSargeGoalRoutines;

namespace gmAIGoal_SargeMeleeImpl {
const mlVector3D c_worldUp(0.0f, 0.0f, 1.0f);

// Callers hand over GetEnemyInterest untested, so null is handled here: a missing enemy counts as
// upright and the sideways vectors can still be formed.
mlVector3D UpOf(const gmCreatureBase* creature) {
  return creature != nullptr ? creature->GetOrientation().TransformVectorZ() : c_worldUp;
}

// A null enemy counts as standing still, so the predictions below add nothing to the known
// position.
mlVector3D VelocityOf(const gmCreatureBase* creature) {
  return creature != nullptr ? creature->GetVelocity() : mlVector3DZero;
}
}  // namespace gmAIGoal_SargeMeleeImpl

using namespace gmAIGoal_SargeMeleeImpl;

gmAIGoal_SargeMelee::gmAIGoal_SargeMelee(gmCreatureAI* creature) : gmAIMovementGoal(creature) {
  m_closeTable.AddValue(Choice_Barrage, 1.0f);
  m_closeTable.AddValue(Choice_Punch, 1.0f);
  m_closeTable.AddValue(Choice_Flank, 1.0f);
  // The shield has no weight in the draw; Update picks it from the hit counts instead.
  m_closeTable.AddValue(Choice_Shield, 0.0f);
  m_closeTable.AddValue(Choice_Roll, 0.0f);
  m_midRangeTable.AddValue(Choice_LungeA, 1.0f);
  m_midRangeTable.AddValue(Choice_SwordJump, 1.0f);
  m_midRangeTable.AddValue(Choice_None, 1.0f);
  m_longRangeTable.AddValue(Choice_Charge, 1.0f);
  m_longRangeTable.AddValue(Choice_LungeB, 1.0f);
  m_longRangeTable.AddValue(Choice_None, 1.0f);
}

// Works as a pair with Reset: the melee flag set here stays on the creature until Reset clears it.
// The parameters are not read.
void gmAIGoal_SargeMelee::Initialise(const gmAIGoalParameters*) {
  m_nextPosition = m_owner->GetLastPlannedPosition();
  m_engaged = false;
  m_lowHits = 0;
  m_highHits = 0;
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_MELEE);
}

void gmAIGoal_SargeMelee::Reset() {
  m_nextPosition = m_owner->GetLastPlannedPosition();
  m_lowHits = 0;
  m_highHits = 0;
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_MELEE);
}

mlVector3D gmAIGoal_SargeMelee::BarragePoint(const mlVector3D& from, const mlVector3D& enemy) {
  // Along the line to the enemy, however far it stands: the barrage covers a few strides, not the distance.
  mlVector3D line = enemy - from;
  line.NormaliseSafe();
  return from + line * c_barrageReach;
}

float gmAIGoal_SargeMelee::FacingCosine() const {
  mlVector3D to = R::EnemyPosition(m_owner) - m_owner->GetPosition();
  // With no direction to the enemy, as when both stand on one spot, he counts as facing it
  // exactly.
  if (!to.NormaliseSafe()) return 1.0f;
  return m_owner->GetOrientation().TransformVectorX() * to;
}

int gmAIGoal_SargeMelee::DrawMidRange(float d2) {
  int choice = Choice_None;
  m_midRangeTable.GetValue(R::Fraction(), choice);
  // A lunge drawn closer than 16 becomes a jump: at 12 away d2 is 144, below 256, while at 20 it
  // is 400 and the lunge stays.
  if (choice == Choice_LungeA && d2 < c_lungeToJumpSquared) choice = Choice_SwordJump;
  return choice;
}

void gmAIGoal_SargeMelee::Strike(int command) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmAIGoal_SargeMelee: %d strikes with command %d\n",
                                                              gmCreatureBase::ObjectIdOf(m_owner), command));
  m_lastStrike = command;
  R::AddCommandAction(m_owner, command);
}

// Adds to the plan without clearing it, so the places in Update that break off a running action
// clear the plan first.
void gmAIGoal_SargeMelee::AddShield() {
  m_owner->AddToPlan(gmAction_Shield::GetAction(m_owner, c_shieldTime, 0.0f, m_owner->GetKnowledgeModel()->GetEnemyInterest()));
}

void gmAIGoal_SargeMelee::Update(float dt) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // Leaves before CountHits as well, so neither the plan nor the hit counts change here while the
  // enemy is in this state.
  if (knows->OpponentInState(gmKnowledgeModel::c_robotRagdollState)) return;
  R::CountHits(m_owner, m_lowHits, m_highHits);
  const float d2 = knows->m_distanceToEnemySq;
  if (m_owner->GetPlanSize() == 0) {
    if (d2 <= c_closeSquared) {
      m_engaged = true;
      int choice = Choice_Punch;
      m_closeTable.GetValue(R::Fraction(), choice);
      if (knows->OpponentInState(gmKnowledgeModel::c_robotCarState)) {
        choice = Choice_SwordJump;
      } else {
        // The threshold is drawn afresh at each decision, 3 or 4, and a half chance follows. Three
        // low hits may thus fail where four pass the threshold, and the high hits then get their
        // own draw.
        const int low = 3 + R::Below(2);
        if (m_lowHits >= low && R::Fraction() < 0.5f) {
          choice = Choice_Shield;
        } else {
          const int high = 3 + R::Below(2);
          if (m_highHits >= high && R::Fraction() < 0.5f) choice = Choice_Shield;
        }
      }
      if (choice == Choice_Shield) {
        m_lowHits = 0;
        m_highHits = 0;
      }
      TryToDoCloseMeleeAttack(choice);
      // Returns even if the attack found no valid point. The plan then stays empty and the next
      // Update draws again.
      return;
    }
    m_engaged = false;
    int choice = Choice_None;
    if (d2 < c_midRangeSquared && FacingCosine() > c_facingStill) choice = DrawMidRange(d2);
    if (choice != Choice_None) {
      TryToDoRangeMeleeAttack(choice);
      // No approach is planned in this tick even if the strike was refused. That waits for a draw
      // of Choice_None, or for an enemy out of range or out of his facing.
      return;
    }
    if (utPathResult* path = CalculateMeleeApproachPath()) {
      gmAIAction* move = gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 1);
      m_owner->AddToPlan(move);
      move->Update(dt);
    }
    return;
  }
  if (m_engaged) {
    // A running flank attack, to either side, is left alone: no shield and no second flank attack
    // can cut into it.
    for (int flank : {c_flankPlusCommand, c_flankMinusCommand}) {
      gmCommandBase* command = R::Command(m_owner, flank);
      if (command != nullptr && command->IsActive()) return;
    }
    if (!(d2 < c_closeSquared)) return;
    const gmAIAction* current = m_owner->GetCurrentAction();
    // A hit reaction may be broken off for the shield even when it reports that it is not
    // interruptable. Other actions must allow it.
    if (current != nullptr && current->GetType() != AIACTION_SHIELD && m_lowHits >= 3 &&
        (current->Interruptable() || current->GetType() == AIACTION_MELEE_HIT_REACTION)) {
      m_owner->ClearPlan(false);
      AddShield();
      m_lowHits = 0;
      m_highHits = 0;
    }
    // Fetched again because the plan may just have been replaced. In that case the low hits are 0,
    // so breaking out of the new shield takes three more.
    current = m_owner->GetCurrentAction();
    if (current != nullptr && current->GetType() == AIACTION_SHIELD && m_lowHits >= 3 && R::Fraction() > 0.5f) {
      // The first call shows that a flank point exists, while the shield still stands if there is
      // none. After ClearPlan the second call plans the attack on an empty plan; it draws the side
      // again, so the side may differ.
      if (TryToFlankAttack()) {
        m_lowHits = 0;
        m_highHits = 0;
        m_owner->ClearPlan(false);
        TryToFlankAttack();
      }
    }
    return;
  }
  gmAIAction* current = m_owner->GetCurrentAction();
  if (!R::IsMoveAction(current)) return;
  const int threshold = 5 + R::Below(5);
  if (m_highHits >= threshold && R::Fraction() < 0.5f) {
    m_lowHits = 0;
    m_highHits = 0;
    ClearPlanAndStopMoving(false);
    AddShield();
  } else if (d2 > c_closeSquared && FacingCosine() > c_facingMoving) {
    int choice = Choice_None;
    // Beyond 30 the long-range table takes over, and its lunge is not turned into a jump.
    if (d2 < c_midRangeSquared)
      choice = DrawMidRange(d2);
    else
      m_longRangeTable.GetValue(R::Fraction(), choice);
    if (choice != Choice_None) TryToDoRangeMeleeAttack(choice);
  }
  // The path refresh, while he is still on the move.
  current = m_owner->GetCurrentAction();
  // A strike or shield planned above has replaced the move, and then there is no path left to
  // refresh.
  if (!R::IsMoveAction(current)) return;
  auto* move = dynamic_cast<gmAction_MoveToLocationBase*>(current);
  if (move == nullptr || !move->IsApproachingDestination()) return;
  gmMoveCommand* command = move->GetMoveCommand();
  if (command == nullptr || !command->IsActive()) return;
  utSteeringPath* steering = command->GetSteeringPath();
  if (steering == nullptr) return;
  const mlVector3D target = CalculateMeleeTargetPosition(steering->GetTimeToStop());
  // Keeps the path while the predicted target is within 8 of its destination, which spares a
  // search each tick. Written as a negated test, it also stops on a NaN distance.
  if (!((steering->GetDestination() - target).MagnitudeSquared() > c_refreshSquared)) return;
  utPathResult* path = CalculateMeleeApproachPath();
  if (path == nullptr) return;
  // A path with jump portals is not put into the running move. It has not been handed on, so it is
  // released here and the old path stays in use.
  if (path->ContainsJumpPortals()) {
    path->Release();
    return;
  }
  command->SetNewPath(path);
}

mlVector3D gmAIGoal_SargeMelee::CalculateMeleeTargetPosition(float t) {
  const gmCreatureBase* enemy = m_owner->GetKnowledgeModel()->GetEnemyInterest();
  mlVector3D p = R::EnemyPosition(m_owner) + VelocityOf(enemy) * t;
  mlVector3D back = m_owner->GetPosition() - p;
  back.NormaliseSafe();
  // Steps back from the predicted place towards himself: an enemy 40 away moving off at 10, with t
  // = 2, is expected at 60 and the target lies at 54.
  p = p + back * c_shortOfEnemy;
  R::GroundSnap(p);
  return p;
}

utPathResult* gmAIGoal_SargeMelee::CalculateMeleeApproachPath() {
  const gmCreatureBase* enemy = m_owner->GetKnowledgeModel()->GetEnemyInterest();
  const mlVector3D here = m_owner->GetPosition();
  const mlVector3D at = R::EnemyPosition(m_owner);
  mlVector3D point = here;
  // Within 6 the goal is his own position. The lead below is then 0, so the enemy's speed does not
  // shift it.
  if ((at - here).MagnitudeSquared() > c_shortOfEnemy * c_shortOfEnemy) {
    mlVector3D line = at - here;
    line.NormaliseSafe();
    point = at - line * c_shortOfEnemy;
  }
  // Estimates the travel time at speed 24: for an enemy 30 away the point is 24 off, the lead 1
  // second, and the point moves by one second of the enemy's velocity.
  const float lead = (point - here).Magnitude() / c_approachSpeed;
  point = point + VelocityOf(enemy) * lead;
  R::GroundSnap(point);
  return m_pathfindHelper.DoSearchImmediate(here, point);
}

void gmAIGoal_SargeMelee::TryToDoCloseMeleeAttack(int choice) {
  switch (choice) {
    case Choice_Punch:
      Strike(c_punchCommand);
      break;
    case Choice_Flank:
      TryToFlankAttack();
      break;
    case Choice_SwordJump:
      Strike(c_jumpCommand);
      break;
    case Choice_Shield:
      AddShield();
      break;
    case Choice_Roll: {
      const gmCreatureBase* enemy = m_owner->GetKnowledgeModel()->GetEnemyInterest();
      if (VelocityOf(enemy).Magnitude() < c_rollEnemySpeed) TryToRollToFlankingPosition();
      break;
    }
    default:
      // The barrage, and every value the table does not name.
      TryToBarrageAttack();
      break;
  }
}

void gmAIGoal_SargeMelee::TryToDoRangeMeleeAttack(int choice) {
  mlVector3D target = R::EnemyPosition(m_owner);
  // The checks come before the plan is cleared, so a refused strike leaves the current approach
  // running.
  if (!R::GroundSnap(target)) return;
  if (!R::LineOfSight(m_owner, target)) return;
  int command = -1;
  switch (choice) {
    case Choice_SwordJump:
      command = c_jumpCommand;
      break;
    case Choice_LungeA:
    case Choice_LungeB:
      command = c_lungeCommand;
      break;
    case Choice_Charge:
      command = c_chargeCommand;
      break;
    default:
      return;
  }
  ClearPlanAndStopMoving(false);
  Strike(command);
  // Set even when he starts from far off. Update then treats the strike as part of the close fight
  // and plans no new approach until the plan is empty.
  m_engaged = true;
}

void gmAIGoal_SargeMelee::TryToBarrageAttack() {
  mlVector3D point = BarragePoint(m_owner->GetPosition(), R::EnemyPosition(m_owner));
  // The reach is fixed, so with the enemy 5 away the point lies 3.8 past it; that point, not the
  // enemy, must have ground and a clear line.
  if (!R::GroundSnap(point) || !R::LineOfSight(m_owner, point)) return;
  m_nextPosition = point;
  Strike(c_barrageCommand);
}

bool gmAIGoal_SargeMelee::TryFlankSide(bool plus, const mlVector3D& side) {
  mlVector3D candidate = R::EnemyPosition(m_owner) + (plus ? side : side * -1.0f);
  if (!R::GroundSnap(candidate) || !R::LineOfSight(m_owner, candidate)) return false;
  m_nextPosition = candidate;
  Strike(plus ? c_flankPlusCommand : c_flankMinusCommand);
  return true;
}

bool gmAIGoal_SargeMelee::TryToFlankAttack() {
  const gmCreatureBase* enemy = m_owner->GetKnowledgeModel()->GetEnemyInterest();
  // Left at full length on purpose of scale: with the enemy 6 away on level ground, the flank
  // point lies 6 to its side.
  const mlVector3D side = mlVectorCross(UpOf(enemy), R::EnemyPosition(m_owner) - m_owner->GetPosition());
  const bool plus = R::Fraction() < 0.5f;
  if (TryFlankSide(plus, side)) return true;
  // The other side is tried when the first has no ground or no clear line; false means that
  // neither worked and nothing was planned.
  return TryFlankSide(!plus, side);
}

void gmAIGoal_SargeMelee::TryToRollToFlankingPosition() {
  const gmCreatureBase* enemy = m_owner->GetKnowledgeModel()->GetEnemyInterest();
  const bool plus = R::Fraction() < 0.5f;
  const mlVector3D here = m_owner->GetPosition();
  const mlVector3D at = R::EnemyPosition(m_owner);
  mlVector3D line = at - here;
  const float distance = line.Magnitude();
  line.NormaliseSafe();
  // The sideways reach grows with the distance: 4 away gives a roll of 10, measured from himself
  // and not from the enemy.
  mlVector3D side = mlVectorCross(UpOf(enemy), line) * (c_rollReach * distance);
  if (!plus) side = side * -1.0f;
  mlVector3D end = here + side;
  if (!R::GroundSnap(end) || !R::LineOfSight(m_owner, end)) return;
  m_nextPosition = end;
  mlVector3D forward = side * -1.0f;
  forward.NormaliseSafe();
  const mlVector3D up = c_worldUp;
  const mlQuaternion orientation = mlQuaternionFromRotationMatrix(mlMatrix3x3(forward, mlVectorCross(up, forward), up));
  m_owner->AddToPlan(gmAction_SargeTumbleRoll::GetAction(m_owner, end, orientation, true, at));
}
