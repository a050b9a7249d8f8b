/*
 * Keeps a creature near its post by planning short moves, each followed by an attack loop or a
 * wait. FindNextPosition picks a point between the post and the enemy's last known position, and
 * ExtendPlan queues the move with what follows it. Update counts the guard time and breaks off a
 * wait when a shot becomes possible. Initialise restarts that count, which Interruptable compares
 * with the least guard time.
 */
#include "game/enemies/behaviours/GM_AIGoal_GuardPosition.h"

#include "files/data/DB_Object.h"
#include "foundation/maths/UT_Interpolation.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

namespace gmAIGoal_GuardPositionImpl {
// The guard's first point lies this fraction of the way from the post to the enemy.
constexpr float c_drift = 0.1f;
// Each axis of the point is jittered by -3 to 3.
constexpr float c_jitter = 3.0f;
// Waits last 5 to 10 seconds.
constexpr float c_waitBase = 5.0f;
constexpr float c_waitSpread = 5.0f;
}  // namespace gmAIGoal_GuardPositionImpl

gmAIGoal_GuardPosition::gmAIGoal_GuardPosition(gmCreatureAI* owner, const dbObject* marker, float leastGuardTime)
    : gmAIMovementGoal(owner),
      m_aimTarget(owner != nullptr ? owner->GetKnowledgeModel() : nullptr),
      m_leastGuardTime(leastGuardTime) {
  // Without a marker the member defaults stand: a post at zero and a radius of 10.
  if (marker == nullptr) return;
  m_post = gmGetBrindleData(*marker, "Position", mlVector3DZero);
  m_radius = gmGetBrindleData(*marker, "Radius", c_defaultRadius);
}

int gmAIGoal_GuardPosition::WaitKind() const {
  return m_owner->GetKnowledgeModel()->GetAttentionLevel() < gmKnowledgeModel::Awareness_Lost ? 1 : 2;
}

void gmAIGoal_GuardPosition::ClampIntoClosestSector(mlVector3D& point) {
  if (const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(point)) sector->Capture(point);
}

void gmAIGoal_GuardPosition::AppendAttackLoop() {
  const float duration = Uniform(c_attackTimeMin, c_attackTimeMax);
  m_owner->AddToPlan(gmAction_AttackLoop::GetAction(m_owner, duration, c_noRangeLimit, 1));
}

void gmAIGoal_GuardPosition::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  m_aimTarget.SetKnowledgeModel(knows);
  m_guardTimer = 0.0f;
  // A creature that is still unaware but has heard something takes the place of the sound as its
  // guess of where the opponent is.
  if (knows->GetAttentionLevel() < gmKnowledgeModel::Awareness_Lost && knows->m_soundLoudness > 0.0f)
    knows->GuessOpponentPosition(knows->LastKnownSoundPosition());
}

void gmAIGoal_GuardPosition::Update(float dt) {
  m_guardTimer += dt;
  const gmAIAction* front = m_owner->GetCurrentAction();
  // Only a wait is cut short; a move or an attack loop in front runs on. Half the time an attack
  // loop replaces the cleared plan, otherwise nothing is added here before the base update runs.
  if (m_owner->GetKnowledgeModel()->CanShootTarget() && front != nullptr && front->GetType() == AIACTION_WAIT) {
    m_owner->ClearPlan(false);
    if (Uniform(0.0f, 1.0f) < 0.5f) AppendAttackLoop();
  }
  gmAIMovementGoal::Update(dt);
}

bool gmAIGoal_GuardPosition::Interruptable() {
  // The time must be exceeded, not just reached: with a least time of 20, a timer at exactly 20
  // still refuses. After that the goal yields only while KNOW_HAS_SEEN is clear.
  if (!(m_guardTimer > m_leastGuardTime)) return false;
  return !m_owner->GetKnowledgeModel()->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN);
}

bool gmAIGoal_GuardPosition::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

bool gmAIGoal_GuardPosition::FindNextPosition(mlVector3D& position) {
  using namespace gmAIGoal_GuardPositionImpl;
  const mlVector3D aim = m_aimTarget.GetPosition();
  // With the post at zero and the enemy last known at (50, 0, 0), the point starts at (5, 0, 0)
  // and the jitter then leaves its x between 2 and 8.
  mlVector3D point = mlInterpolate(c_drift, m_post, aim);
  point.z += Uniform(-c_jitter, c_jitter);
  point.y += Uniform(-c_jitter, c_jitter);
  point.x += Uniform(-c_jitter, c_jitter);
  // Drift and jitter together can pass the radius: an enemy 100 away already puts the point 10
  // out, the whole default radius. Squares are compared to spare a root.
  if ((point - m_post).MagnitudeSquared() > m_radius * m_radius) utIterpolateDistLimit(m_post, aim, m_radius, point);
  // Comes after the radius limit, so the sector has the last word on where the point lies.
  ClampIntoClosestSector(point);
  // Tested on the clamped point, since clamping can bring different candidates to nearly the same
  // place. The output is written only when the result is true.
  if ((point - m_nextPosition).MagnitudeSquared() > c_nearNextPosition * c_nearNextPosition) {
    position = point;
    const int id = m_owner->GetInitialData() != nullptr ? m_owner->GetInitialData()->GetObjectID() : -1;
    const mlVector3D here = m_owner->GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAIGoal_GuardPosition %d at %.2f %.2f walks to %.2f %.2f, %.2f from its post at %.2f %.2f\n", id,
        static_cast<double>(here.x), static_cast<double>(here.y), static_cast<double>(point.x),
        static_cast<double>(point.y), static_cast<double>((point - m_post).Magnitude()), static_cast<double>(m_post.x),
        static_cast<double>(m_post.y)));
    return true;
  }
  // No move is worth making, so a creature that sees the player attacks from where it stands,
  // provided nothing is left in its plan.
  if (CanExtendCurrentPlan() && m_owner->GetKnowledgeModel()->CanSeePlayer())
    m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, 1, 0));
  return false;
}

void gmAIGoal_GuardPosition::ExtendPlan(gmAIAction* move) {
  using namespace gmAIGoal_GuardPositionImpl;
  m_owner->AddToPlan(move);
  // Decided when the move is queued, not on arrival; if a shot opens up later, during the wait,
  // Update deals with it.
  if (m_owner->GetKnowledgeModel()->CanShootTarget()) {
    AppendAttackLoop();
    return;
  }
  // A draw of 0.4 gives a wait of 7 seconds. The wait action receives the address of the goal's
  // own aim target, not a fixed position.
  const float wait = c_waitBase + c_waitSpread * Uniform(0.0f, 1.0f);
  m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, wait, WaitKind(), &m_aimTarget, 0));
}
