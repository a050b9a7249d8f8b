/*
 * Runs a fight as a rotation of moving, firing and diving. Update first answers a fresh blow with
 * a shield; otherwise it has ChooseNewState pick a state when the timer has run out, or when
 * nothing is planned or being searched, and then hands over to the base goal's Update.
 * FindNextPosition and GetMoveAction supply the spot to step to and the shuffle that goes there.
 * Each choice starts from a cleared plan, and only firing and diving add an action of their own.
 */
#include "game/ai/goals/GM_AIGoal_RoundUpOpponent.h"

#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_Dive.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_RandomPositionOnArc.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmAIGoal_RoundUpOpponentImpl {
// Scales a 16-bit draw down to 0 to n - 1: a draw of 40000 with n = 3 gives 120000 / 65536, cut to
// 1.
int Below(unsigned int n) {
  return static_cast<int>(gmSoundRandom::Draw() * n / 65536u);
}
}  // namespace gmAIGoal_RoundUpOpponentImpl

gmAIGoal_RoundUpOpponent::gmAIGoal_RoundUpOpponent(gmCreatureAI* creature) : gmAIMovementGoal(creature) {
  m_direction = gmAIGoal_RoundUpOpponentImpl::Below(2) == 0 ? -1.0f : 1.0f;
  m_state = State_Unchosen;
  m_stateTimer = Uniform(c_stateShortest, c_stateLongest);
}

void gmAIGoal_RoundUpOpponent::Initialise(const gmAIGoalParameters* params) {
  gmAIMovementGoal::Initialise(params);
  ChooseNewState(true);
}

// Only the timer is drawn again; the state and the circling direction survive a reset.
void gmAIGoal_RoundUpOpponent::Reset() {
  gmAIMovementGoal::Reset();
  m_stateTimer = Uniform(c_stateShortest, c_stateLongest);
}

gmPositionable* gmAIGoal_RoundUpOpponent::MovementTarget() {
  // The member is built with a null knowledge model, so the owner's is set here before the pointer
  // is handed out.
  m_lastKnownPlayerPosition.SetKnowledgeModel(m_owner->GetKnowledgeModel());
  return &m_lastKnownPlayerPosition;
}

bool gmAIGoal_RoundUpOpponent::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

gmAIAction* gmAIGoal_RoundUpOpponent::GetMoveAction(utPathResult* path) {
  return gmAction_ShuffleToLocation::GetAction(m_owner, path, MovementTarget(), 2);
}

mlVector3D gmAIGoal_RoundUpOpponent::GetRandomPositionOnArc(const mlVector3D& centre, const mlVector3D& offset,
                                                            mlVector2D angleRange, float lengthVariation,
                                                            bool keepCentreHeight) {
  return gmRandomPositionOnArc(m_owner, centre, offset, angleRange, lengthVariation, keepCentreHeight);
}

bool gmAIGoal_RoundUpOpponent::FindNextPosition(mlVector3D& position) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const mlVector3D opponent = knows->m_lastKnownPosition;
  // The offset runs from the opponent to the creature, so the arc starts on the side where the
  // creature already stands.
  mlVector3D offset = m_owner->GetPosition() - opponent;
  offset.NormaliseSafe();
  offset = offset * knows->IdealDistanceFromEnemy();
  // About three steps in ten turn the circling round; the new direction then holds for later steps
  // too.
  if (Uniform(0.0f, 1.0f) > c_reverseAbove) m_direction = -m_direction;
  // With direction -1 both ends are negative, about -0.35 to -0.70 radians, so the first is the
  // larger of the two.
  const mlVector2D range(c_stepShortest * m_direction, c_stepLongest * m_direction);
  position = GetRandomPositionOnArc(opponent, offset, range, 0.0f, false);
  if (const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(position)) sector->Capture(position);
  return true;
}

void gmAIGoal_RoundUpOpponent::Update(float dt) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  gmCreatureDamageKnowledge& damage = knows->m_damageKnowledge;
  const gmAIAction* front = m_owner->GetCurrentAction();
  // An empty plan gives no shield, and a punch or melee combo under way is not broken off for one.
  const bool canShield = front != nullptr && front->GetType() != AIACTION_PUNCH &&
                         front->GetType() != AIACTION_MELEE_COMBO &&
                         !m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SHIELDING);
  if (canShield && (damage.damageType & c_shieldDamage) != 0 && knows->TimeSinceLastHit() < c_hitMemory) {
    // The old behaviour is reset before the shield is added, so that the reset cannot take the
    // shield with it. The early return also skips the state choice and the base update, which
    // could otherwise replace the shield at once.
    m_owner->ResetBehaviour(false);
    m_owner->AddToPlan(
        gmAction_Shield::GetAction(m_owner, c_shieldHold, c_shieldRaiseDelay, knows->GetLastKnownPlayerPosition()));
    return;
  }
  damage.flags &= ~gmCreatureDamageKnowledge::c_flagRecorded;
  if (m_stateTimer <= 0.0f || (m_owner->GetPlanSize() == 0 && !m_pathfindHelper.IsActive())) ChooseNewState(false);
  // Time counts only while the creature is moving, so a burst or dive performed standing does not
  // use up the 5 to 10 seconds of its state.
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_MOVING)) m_stateTimer -= dt;
  gmAIMovementGoal::Update(dt);
}

void gmAIGoal_RoundUpOpponent::ChooseNewState(bool initial) {
  ClearPlanAndStopMoving(false);
  m_stateTimer = Uniform(c_stateShortest, c_stateLongest);
  if (initial) {
    // The first choice is between moving and firing; a dive can come only from a later one.
    m_state = gmAIGoal_RoundUpOpponentImpl::Below(2);
  } else {
    int next = m_state;
    // With even draws the present state comes up four times running, and so is kept, once in 81
    // choices. From State_Unchosen the first draw always differs.
    for (int draw = 0; draw < c_stateDraws; ++draw) {
      next = gmAIGoal_RoundUpOpponentImpl::Below(3);
      if (next != m_state) break;
    }
    m_state = next;
  }
  // Still arriving (held by its carrier, or dropping in), it plans neither a burst nor a dive: the drop planned
  // behind this first choice comes first, and a burst in front of it would fire from inside the carrier. The
  // goal chooses again once the plan has emptied after the landing.
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_DROPPING)) return;
  if (m_state == State_Fire) {
    gmCreatureBase* enemy = m_owner->GetKnowledgeModel()->GetEnemyInterest();
    // With no enemy or a friend in the line of fire the plan stays empty, though m_state still
    // reads State_Fire.
    if (enemy == nullptr ||
        gmScriptRoutines::FriendsBlockingLOSToTarget(m_owner, enemy, gmCreatureAI::CREATURE_TYPE_AI_MASK))
      return;
    m_owner->AddToPlan(
        gmAction_AttackLoop::GetAction(m_owner, Uniform(c_burstShortest, c_burstLongest), c_noDistanceLimit, 1));
  } else if (m_state == State_Dive) {
    PlanDive();
  }
}

// Tests a spot 15 to one side and queues the dive only when every check passes. ChooseNewState
// ignores the result, so a refused dive just leaves the plan empty.
bool gmAIGoal_RoundUpOpponent::PlanDive() {
  gmActorBase* actor = m_owner->GetActor();
  if (actor == nullptr) return false;
  const mlTransform transform = actor->GetTransform();
  const mlMatrix3x4& m = transform.GetMatrix();
  mlVector3D a(m.row0.x, m.row0.y, m.row0.z);
  const float scale = transform.GetScale();
  // Dividing by the scale brings the row back to unit length, so the dive length does not grow
  // with the actor; a zero scale is skipped to avoid the division.
  if (scale != 0.0f && scale != 1.0f) a = a * (1.0f / scale);
  const float side = gmAIGoal_RoundUpOpponentImpl::Below(2) == 1 ? -1.0f : 1.0f;
  const mlVector3D here = m_owner->GetPosition();
  // Swapping x and y and negating one gives a level vector at right angles to the row: for (1, 0,
  // 0) and side 1 the target lies 15 along negative y.
  mlVector3D target = here + mlVector3D(a.y, -a.x, 0.0f) * (c_diveLength * side);
  const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(target);
  if (sector == nullptr) return false;
  sector->Capture(target);
  // The ground probe starts from the creature's own height; the height it measures is then taken
  // off to put the target on the ground.
  target.z = here.z;
  gmHeightMapResultHelper ground;
  const float above = gmScriptRoutines::GetHeightAboveGround(target, &ground, c_groundProbe,
                                                             mlVector3D(0.0f, 0.0f, 1.0f), 1.0f, false, 0);
  if (!ground.found) return false;
  target.z -= above;
  const gmPathfindSector* standing = m_owner->GetKnowledgeModel()->m_currentSector;
  bool clear = false;
  // Within one sector no line test is made; across sectors the straight line must exist, and with
  // no current sector the dive is refused.
  if (standing == sector)
    clear = true;
  else if (standing != nullptr)
    clear = standing->StraightLineBetweenPointsExists(here, target);
  // Capture may have pulled the target closer, so a dive of less than 10 is dropped here.
  if (!clear || (target - here).MagnitudeSquared() < c_shortestDiveSquared) return false;
  // Commands are stopped only once the dive is certain, so a refused one leaves the body's
  // commands running.
  if (gmActorEvenSimpler* body = m_owner->GetFullActor()) body->StopAllCommands();
  m_owner->AddToPlan(gmAction_Dive::GetAction(m_owner, target));
  return true;
}
