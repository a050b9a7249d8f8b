#include "game/enemies/behaviours/GM_AIGoal_GuardPosition_HeavyGrunt.h"

#include "files/data/DB_Object.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

#include <algorithm>
#include <cmath>

namespace gmAIGoal_GuardPosition_HeavyGruntImpl {
// The advance is the grunt's own share of the way, less 0.05, plus up to 0.2.
constexpr float c_advanceBias = -0.05f;
constexpr float c_advanceSpread = 0.2f;
// The arc is turned by up to a twelfth of a turn either way.
constexpr float c_arcAngle = 0.5235988f;
// Each axis of the candidate is jittered by up to m, m drawn from 2 to 10.
constexpr float c_jitterMin = 2.0f;
constexpr float c_jitterMax = 10.0f;
// Waits last 5 to 10 seconds.
constexpr float c_waitBase = 5.0f;
constexpr float c_waitSpread = 5.0f;
}  // namespace gmAIGoal_GuardPosition_HeavyGruntImpl

gmAIGoal_GuardPosition_HeavyGrunt::gmAIGoal_GuardPosition_HeavyGrunt(gmCreatureAI* owner, const dbObject* marker)
    : gmAIMovementGoal(owner), m_aimTarget(owner != nullptr ? owner->GetKnowledgeModel() : nullptr) {
  if (marker == nullptr) return;
  m_post = gmGetBrindleData(*marker, "Position", mlVector3DZero);
  m_radius = gmGetBrindleData(*marker, "Radius", c_defaultRadius);
}

bool gmAIGoal_GuardPosition_HeavyGrunt::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

void gmAIGoal_GuardPosition_HeavyGrunt::AppendWait() {
  using namespace gmAIGoal_GuardPosition_HeavyGruntImpl;
  const int kind = m_owner->GetKnowledgeModel()->GetAttentionLevel() < gmKnowledgeModel::Awareness_Lost ? 1 : 2;
  const float wait = c_waitBase + c_waitSpread * Uniform(0.0f, 1.0f);
  m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, wait, kind, nullptr, 0));
}

bool gmAIGoal_GuardPosition_HeavyGrunt::FindNextPosition(mlVector3D& position) {
  using namespace gmAIGoal_GuardPosition_HeavyGruntImpl;
  const mlVector3D aim = m_aimTarget.GetPosition();
  const float d1 = (aim - m_post).Magnitude();
  const float d2 = (m_owner->GetPosition() - m_post).Magnitude();
  const float r = Uniform(0.0f, 1.0f);
  // With the enemy's last position on the post itself there is no share of the way to take: the least advance
  // stands (the share would be a division by zero).
  const float t =
      d1 > 0.0f ? std::clamp(d2 / d1 + c_advanceBias + c_advanceSpread * r, c_advanceMin, c_advanceMax) : c_advanceMin;
  m_lastAdvance = t;
  const mlVector3D base = mlInterpolate(t, m_post, aim);
  mlVector3D candidate =
      NextRandomPositionFromArc2(m_post, base - m_post, c_arcAngle, 0.0f, false, c_jitterMin, c_jitterMax);
  if (const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(candidate)) sector->Capture(candidate);
  if ((candidate - m_nextPosition).MagnitudeSquared() > c_nearNextPosition * c_nearNextPosition) {
    position = candidate;
    return true;
  }
  if (CanExtendCurrentPlan()) AppendWait();
  return false;
}

void gmAIGoal_GuardPosition_HeavyGrunt::ExtendPlan(gmAIAction* move) {
  m_owner->AddToPlan(move);
  AppendWait();
}
