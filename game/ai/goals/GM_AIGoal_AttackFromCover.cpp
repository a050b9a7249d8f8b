/*
 * Drives a hide and shoot cycle as a state machine stepped once per Update. Initialise claims a
 * cover point and starts a search to it; after that InitiateHide and InitiateAttack choose between
 * a leap and a walked path, and MoveToCover and MoveOut carry the walk along. A path passes
 * through three stages on the way: a running search in the helper, a finished result in
 * m_pendingPath, and a move action in the owner's plan. The states share one set of timers,
 * advanced at the end of Update, and a hold on the point that must be given back before another is
 * taken.
 */
#include "game/ai/goals/GM_AIGoal_AttackFromCover.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_Crouch.h"
#include "game/ai/actions/GM_Action_Evade.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"
#include "game/ai/actions/GM_Action_ThrowGrenade.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "game/ai/goals/GM_CoverPointGroup.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <algorithm>
#include <cmath>

namespace gmAIGoalAttackFromCoverImpl {
// Dropping the height makes the distance and angle tests that use this purely horizontal, so a
// slope or step does not affect them.
mlVector3D Flat(mlVector3D v) {
  v.z = 0.0f;
  return v;
}
}  // namespace gmAIGoalAttackFromCoverImpl

gmAIGoal_AttackFromCover::gmAIGoal_AttackFromCover(gmCreatureAI* creature)
    : gmAIMovementGoal(creature),
      m_ownHelper(creature),
      m_target(creature != nullptr ? creature->GetKnowledgeModel() : nullptr) {}

gmAIGoal_AttackFromCover::~gmAIGoal_AttackFromCover() {
  // The point's allocation and the path reference are both held by hand, so they have to be given
  // back here or they would outlive the goal.
  ReleaseCover();
  ForgetPendingPath();
}

float gmAIGoal_AttackFromCover::HealthFraction() const {
  const gmActorBase* actor = m_owner->GetActor();
  // A missing actor or a maximum of zero reads as full health, which avoids the division by zero
  // and selects the short hiding times.
  if (actor == nullptr || actor->GetMaxHealth() <= 0.0f) return 1.0f;
  return actor->GetHealth() / actor->GetMaxHealth();
}

bool gmAIGoal_AttackFromCover::Hurt(float window) {
  return m_owner->GetKnowledgeModel()->TookDamageFromEnemy(window, true);
}

void gmAIGoal_AttackFromCover::ForgetPendingPath() {
  if (m_pendingPath != nullptr) m_pendingPath->Release();
  m_pendingPath = nullptr;
}

void gmAIGoal_AttackFromCover::ReleaseCover() {
  if (m_coverPoint != nullptr) m_coverPoint->Release(m_owner);
}

void gmAIGoal_AttackFromCover::TakeCover(gmCoverPoint* point) {
  ReleaseCover();
  m_coverPoint = point;
  // A point that is already allocated is remembered but not claimed. If another creature has it,
  // the check at the top of Update sees that and asks for a new decision instead of using it.
  if (point != nullptr && point->CurrentlyAllocatedTo() == nullptr) point->Allocate(m_owner);
  m_usingCover = false;
}

void gmAIGoal_AttackFromCover::SendCoverTimer(float dt) {
  gmCreatureMessageManager::SendDelayedMessage(dt * 0.5f, m_owner, gmCreatureMessage::MSG_COVER_TIMER, m_owner);
}

void gmAIGoal_AttackFromCover::Search(const mlVector3D& to) {
  // The old result is released before the pointer is overwritten, otherwise its reference would be
  // lost. The new result may be null while the helper is still working; MoveOut and MoveToCover
  // then poll for it.
  ForgetPendingPath();
  m_pendingPath = m_ownHelper.StartSearch(m_owner->GetPosition(), to, nullptr);
}

void gmAIGoal_AttackFromCover::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  // The previous point goes back before the best one is chosen, so a restart of the goal does not
  // keep two allocations.
  ReleaseCover();
  m_coverPoint = nullptr;
  ForgetPendingPath();
  m_ownHelper.Reset();
  const gmAIOpportunity_Cover& cover = m_owner->GetKnowledgeModel()->m_coverOpportunity;
  m_coverPoint = cover.GetBestPoint();
  // With no best point the pointer stays null and Update does no more than send the cover-timer
  // message.
  if (m_coverPoint != nullptr) {
    m_direction = cover.GetDirection();
    Search(m_coverPoint->GetPosition());
    if (m_coverPoint->CurrentlyAllocatedTo() == nullptr) m_coverPoint->Allocate(m_owner);
  }
  m_stateTimer = 0.0f;
  m_countdown = 0.0f;
  m_evadeTimer = 0.0f;
  m_usingCover = false;
  m_state = State_MovingToCover;
}

void gmAIGoal_AttackFromCover::Reset() {
  gmAIMovementGoal::Reset();
  ForgetPendingPath();
  // The allocation is returned but m_coverPoint still points at the old place; Initialise chooses
  // afresh.
  ReleaseCover();
  m_usingCover = false;
  if (m_ownHelper.IsActive()) m_ownHelper.Reset();
}

gmPositionable* gmAIGoal_AttackFromCover::MovementTarget() {
  return m_owner->GetKnowledgeModel()->GetEnemyInterest();
}

bool gmAIGoal_AttackFromCover::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

void gmAIGoal_AttackFromCover::ExtendPlan(gmAIAction*) {
  qorFatalErrorMinimal();
}

void gmAIGoal_AttackFromCover::OnPathfindFailed() {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // The 2 second wait gets the last known position as its target if the creature is mindful of its
  // opponent, and no target otherwise.
  gmPositionable* target = knows->MindfulOfTarget() ? knows->GetLastKnownPlayerPosition() : nullptr;
  m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, 2.0f, 1, target, 0));
}

gmAIAction* gmAIGoal_AttackFromCover::GetMoveAction(utPathResult* path) {
  // Short moves are shuffled, measured straight from start to end and not along the path. The
  // limit is 18, or 18 * 0.65 = 11.7 just after damage, so a move of 15 is shuffled when unhurt
  // and made as a full move when hurt. Stepping out to attack is a shuffle at any length.
  float threshold = c_moveThreshold;
  if (Hurt(c_hurtWindow)) threshold *= c_hurtMoveFactor;
  const float d = std::sqrt((path->m_endPosition - path->m_startPosition).MagnitudeSquared());
  if (d < threshold || m_state == State_MovingOut)
    return gmAction_ShuffleToLocation::GetAction(m_owner, path, MovementTarget(), 2);
  return gmAction_MoveToLocation::GetAction(m_owner, path, MovementTarget(), 2);
}

void gmAIGoal_AttackFromCover::Attack() {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (CalculateAttackType() == AIACTION_THROW_GRENADE) {
    m_owner->AddToPlan(gmAction_ThrowGrenade::GetAction(m_owner, knows->GetLastKnownPlayerPosition()));
    return;
  }
  // The first time passed to the attack loop runs from 0.3 to 2.3 seconds; a draw of 0.5 gives
  // 1.3.
  const float r = Uniform(0.0f, 1.0f);
  m_owner->AddToPlan(gmAction_AttackLoop::GetAction(m_owner, 0.3f + 2.0f * r, 3.4028235e37f, 1));
}

bool gmAIGoal_AttackFromCover::EvadeConsidered(const mlVector3D& point) {
  using gmAIGoalAttackFromCoverImpl::Flat;
  auto* actor = dynamic_cast<gmActorSimple*>(m_owner->GetActor());
  auto* evade = actor != nullptr ? dynamic_cast<gmEvadeCommand*>(actor->GetEvadeCommand()) : nullptr;
  if (evade == nullptr) return false;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (!(knows->GetTimeSinceLastKnewPlayerPosition() < c_knewRecently)) return false;
  const mlVector3D here = m_owner->GetPosition();
  mlVector3D toPoint = Flat(point - here);
  mlVector3D away = Flat(here - knows->m_lastKnownPosition);
  // The squared length is taken now because NormaliseSafe below turns toPoint into a unit vector.
  const float distanceSq = toPoint.MagnitudeSquared();
  // This fails when the creature stands on the point or on the opponent's last known position,
  // where there is no direction to compare.
  if (!toPoint.NormaliseSafe() || !away.NormaliseSafe()) return false;
  // The dot product of the two unit vectors must stay under cos(1.012), about 0.53, in size, so
  // the leap must be more than 58 degrees off the line to the opponent on either side. A leap at
  // 45 degrees gives 0.71 and is refused; one straight across gives 0.
  if (!(std::fabs(toPoint * away) < std::cos(c_coverJumpThreshold))) return false;
  const gmEvadeCommand::EvadeData& s = *evade->GetData();
  return distanceSq > s.nearestLeap * s.nearestLeap && distanceSq < s.fullTimeDistance * s.fullTimeDistance;
}

bool gmAIGoal_AttackFromCover::TryEvade(const mlVector3D& point) {
  // The timer counts up in Update and is zeroed by a leap and by Initialise, so no leap happens in
  // the first 2 seconds either.
  if (!(m_evadeTimer > c_evadeRecharge)) return false;
  const mlVector3D here = m_owner->GetPosition();
  const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(here);
  if (sector == nullptr || !sector->StraightLineBetweenPointsExists(here, point)) return false;
  m_owner->AddToPlan(gmAction_Evade::GetAction(m_owner, point));
  m_evadeTimer = 0.0f;
  return true;
}

void gmAIGoal_AttackFromCover::InitiateHide(float) {
  const mlVector3D point = m_coverPoint->GetPosition();
  // TryEvade stands last because it has effects: it queues the leap and restarts the timer. A
  // suitable leap is tried half the time, and on every occasion when the creature was just hurt.
  if (EvadeConsidered(point) && (Uniform(0.0f, 1.0f) < 0.5f || Hurt(c_hurtWindow)) && TryEvade(point)) {
    m_state = State_EvadingToCover;
    return;
  }
  Search(point);
  // Remembering the view at the start lets the moving state notice the moment when sight is lost.
  m_wasInView = m_owner->GetKnowledgeModel()->IsFlagSet(gmKnowledgeModel::KNOW_IN_VIEW);
  m_searchCount = 0;
  m_state = State_MovingToCover;
}

void gmAIGoal_AttackFromCover::InitiateAttack(float) {
  // A search still running towards cover must be dropped, or its result would be taken for the way
  // out.
  if (m_ownHelper.IsActive()) m_ownHelper.Reset();
  gmCoverPointGroup* group = gmCoverPointManager::GetGroup(m_coverPoint->GetGroupIndex());
  // Stepping out uses the neighbour on the side opposite to m_direction, while MoveToCover looks
  // along m_direction for the next place to hide.
  gmCoverPoint* attackPoint = group != nullptr ? group->GetMemberFromOffset(m_coverPoint->GetMemberIndex(), -m_direction) : nullptr;
  if (attackPoint != nullptr && attackPoint != m_coverPoint && EvadeConsidered(attackPoint->GetPosition()) &&
      Uniform(0.0f, 1.0f) < 0.7f && TryEvade(attackPoint->GetPosition())) {
    m_state = State_EvadingOut;
    return;
  }
  m_state = State_MovingOut;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  Search(enemy != nullptr ? enemy->GetPosition() : knows->m_lastKnownPosition);
  m_stateTimer = 0.0f;
  m_wasInView = false;
}

// Each call does one stage: hand a finished path to the plan, poll a running search, or start a
// new one once the plan has run out. The new search aims at the closest reachable position to the
// last sighting, not at the enemy itself.
void gmAIGoal_AttackFromCover::MoveOut() {
  if (m_pendingPath != nullptr && m_owner->GetPlanSize() == 0) {
    m_owner->AddToPlan(GetMoveAction(m_pendingPath));
    // The path now belongs with the move action, so the pointer is cleared without a Release.
    m_pendingPath = nullptr;
  } else if (m_ownHelper.IsActive()) {
    bool failed = false;
    if (utPathResult* path = m_ownHelper.Update(&failed)) {
      ForgetPendingPath();
      m_pendingPath = path;
    }
    if (failed) OnPathfindFailed();
  } else if (m_owner->GetPlanSize() == 0) {
    mlVector3D here = m_owner->GetPosition();
    gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
    if (const gmPathfindSector* sector = knows->LastValidSector()) sector->Capture(here);
    Search(m_ownHelper.GetClosestReachablePosition(here, knows->m_lastKnownPosition));
  }
}

void gmAIGoal_AttackFromCover::MoveToCover(float dt, bool inView) {
  using gmAIGoalAttackFromCoverImpl::Flat;
  // The walk counts as over when nothing is planned or being searched and the creature is within 1
  // unit horizontally, or when the repeat searches are used up.
  const bool arrived = m_owner->GetPlanSize() == 0 && !m_ownHelper.IsActive() &&
                       (Flat(m_coverPoint->GetPosition() - m_owner->GetPosition()).MagnitudeSquared() < c_arrivedSquared ||
                        m_searchCount >= c_maxSearches);
  if (arrived) {
    // Out of sight on the point is the good outcome and leads to hiding. If it is still in view,
    // or has given up on getting there, another point is looked for below.
    if (!inView && m_searchCount < c_maxSearches) {
      m_state = State_Restart;
      return;
    }
    // This point no longer serves: along the group, or to the opportunity's best point elsewhere.
    m_searchCount = 0;
    gmCoverPointGroup* group = gmCoverPointManager::GetGroup(m_coverPoint->GetGroupIndex());
    gmCoverPoint* next = group != nullptr ? group->GetMemberFromOffset(m_coverPoint->GetMemberIndex(), m_direction) : nullptr;
    int direction = m_direction;
    if (next == nullptr || next == m_coverPoint || next->CurrentlyAllocatedTo() != nullptr) {
      const gmAIOpportunity_Cover& cover = m_owner->GetKnowledgeModel()->m_coverOpportunity;
      gmCoverPoint* best = cover.GetBestPoint();
      // The opportunity's best point is accepted from a different group only, since the neighbour
      // in this group has just been ruled out.
      next = best != nullptr && best->GetGroupIndex() != m_coverPoint->GetGroupIndex() ? best : nullptr;
      direction = cover.GetDirection();
    }
    if (next != nullptr && next != m_coverPoint && next->CurrentlyAllocatedTo() == nullptr) {
      m_direction = direction;
      TakeCover(next);
      InitiateHide(dt);
    } else {
      SendCoverTimer(dt);
    }
    return;
  }
  if (m_pendingPath != nullptr && m_owner->GetPlanSize() == 0) {
    m_owner->AddToPlan(GetMoveAction(m_pendingPath));
    m_pendingPath = nullptr;
  } else if (m_ownHelper.IsActive()) {
    bool failed = false;
    if (utPathResult* path = m_ownHelper.Update(&failed)) {
      ForgetPendingPath();
      m_pendingPath = path;
    }
    if (failed) SendCoverTimer(dt);
  } else if (m_owner->GetPlanSize() == 0) {
    bool failed = false;
    ForgetPendingPath();
    m_pendingPath = m_ownHelper.StartSearch(m_owner->GetPosition(), m_coverPoint->GetPosition(), &failed);
    // This counts repeat searches. The first one comes from InitiateHide, which sets the counter
    // to zero.
    ++m_searchCount;
    if (failed) SendCoverTimer(dt);
  }
}

void gmAIGoal_AttackFromCover::Update(float dt) {
  // Another creature may hold the point, so this is checked each frame. Returning here also leaves
  // the timers below standing still.
  if (m_coverPoint == nullptr ||
      (m_coverPoint->CurrentlyAllocatedTo() != nullptr && m_coverPoint->CurrentlyAllocatedTo() != m_owner)) {
    SendCoverTimer(dt);
    return;
  }
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const float h = HealthFraction();
  const bool inView = knows->IsFlagSet(gmKnowledgeModel::KNOW_IN_VIEW);
  // This is the plan as the frame began. The hiding state asks again for the size, because it may
  // have cleared the plan in between.
  const bool planEmpty = m_owner->GetPlanSize() == 0;
  switch (m_state) {
    case State_BeginHiding: {
      m_stateTimer = 0.0f;
      // Above 0.3 health the hiding time is 0 to 0.7 seconds, raised to between 2 and 5 if there
      // was damage in the last 10 seconds.
      m_countdown = h > 0.3f ? Uniform(0.0f, 1.0f) * 0.7f : 0.0f;
      if (Hurt(10.0f)) m_countdown = std::max(m_countdown, 2.0f + 3.0f * Uniform(0.0f, 1.0f));
      if (h <= 0.3f) {
        // Low health replaces that time with a longer one: at 0.25 the range is 4 to 9 seconds, at
        // 0.1 it is 10 to 15. The caps hold it to between 10 and 40 as health nears zero.
        const float a = std::min(1.0f / h, 10.0f);
        const float b = std::min(5.0f + 1.0f / h, 40.0f);
        m_countdown = a + Uniform(0.0f, 1.0f) * (b - a);
      }
      // A time of 0.2 seconds or less is not worth a crouch; the hiding state then finds an empty
      // plan and goes straight out to attack.
      if (m_countdown > 0.2f) {
        m_target.SetModel(knows);
        m_owner->AddToPlan(gmAction_Crouch::GetAction(m_owner, m_countdown, &m_target));
      }
      m_state = State_Hiding;
      break;
    }
    case State_Hiding:
      // Being seen or hit means the cover has failed: the crouch is cut short, the creature is
      // asked to decide again, and an emptied plan leads to an attack in this same frame.
      if (inView || Hurt(0.5f)) {
        ClearPlanAndStopMoving(false);
        SendCoverTimer(dt);
      }
      if (m_owner->GetPlanSize() == 0) InitiateAttack(dt);
      // From here the point's use is reported at the end of Update. The flag stays set through
      // stepping out and attacking, until another point is taken or the goal is reset.
      m_usingCover = true;
      break;
    case State_EvadingOut:
      if (!planEmpty) break;
      if (knows->CanShootTarget() && knows->GetTimeSinceLastKnewPlayerPosition() < 0.5f) {
        Attack();
        if (m_ownHelper.IsActive()) m_ownHelper.Reset();
        m_stateTimer = 0.0f;
        m_state = State_Attacking;
      } else {
        m_state = State_MovingOut;
        const gmCreatureBase* enemy = knows->GetEnemyInterest();
        Search(enemy != nullptr ? enemy->GetPosition() : knows->m_lastKnownPosition);
        m_stateTimer = 0.0f;
        m_wasInView = false;
      }
      break;
    case State_MovingOut:
      if (knows->CanShootTarget() && gmPathfindPositionManager::HasRoomToStopAt(m_owner, m_owner->GetPosition()) &&
          knows->GetTimeSinceLastKnewPlayerPosition() < 0.5f) {
        // The timer restarts at the first clear shot of this outing, so a shot must have been open
        // for more than 0.2 seconds before the move is broken off to fire.
        if (!m_wasInView) {
          m_stateTimer = 0.0f;
          m_wasInView = true;
        }
        if (m_stateTimer > 0.2f) {
          ClearPlanAndStopMoving(false);
          Attack();
          m_stateTimer = 0.0f;
          m_state = State_Attacking;
        }
      } else {
        MoveOut();
      }
      break;
    case State_Attacking: {
      // An attack normally runs to its end, but fresh damage sends the creature back to cover at
      // once.
      if (!planEmpty && !Hurt(c_hurtWindow)) break;
      const gmAIOpportunity_Cover& cover = knows->m_coverOpportunity;
      if (cover.GetBestPoint() != nullptr) m_direction = cover.GetDirection();
      // The best point may have changed during the attack; it is taken before InitiateHide, which
      // heads for whatever m_coverPoint holds.
      if (cover.GetBestPoint() != nullptr && cover.GetBestPoint() != m_coverPoint) TakeCover(cover.GetBestPoint());
      InitiateHide(dt);
      break;
    }
    case State_EvadingToCover:
      if (!planEmpty) break;
      if (inView)
        InitiateHide(dt);
      else
        m_state = State_Restart;
      break;
    case State_MovingToCover:
      // Above half health and out of view, the creature gives up the walk to cover: losing sight
      // sets a 0.3 second delay, after which it goes out to attack again. At half health or less
      // it keeps walking to the point.
      if (!inView && h > 0.5f) {
        if (m_wasInView) {
          m_wasInView = false;
          m_countdown = 0.3f;
        } else if (m_countdown <= 0.0f) {
          InitiateAttack(dt);
        }
      } else {
        MoveToCover(dt, inView);
      }
      break;
    case State_Restart:
      m_state = State_BeginHiding;
      break;
    // The constructed state has no case here; before Initialise the null point makes Update return
    // earlier.
    default:
      qorFatalErrorMinimal();
  }
  m_stateTimer += dt;
  m_evadeTimer += dt;
  m_countdown -= dt;
  // The rate is negative, so one second of use reports a total of -4.5 for this point, whatever
  // the frame rate.
  if (m_usingCover && m_coverPoint != nullptr) knows->m_coverOpportunity.UsingCoverPoint(m_coverPoint, c_useRate * dt);
}
