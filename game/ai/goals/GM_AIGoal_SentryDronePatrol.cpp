#include "game/ai/goals/GM_AIGoal_SentryDronePatrol.h"

#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_Command_FlyToPositionStayingCloseToGround2.h"
#include "game/enemies/behaviours/GM_SearchCommand_Pivot.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/others/GM_ActorSentryDrone.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

namespace gmAIGoal_SentryDronePatrolImpl {

float Draw01() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

}  // namespace gmAIGoal_SentryDronePatrolImpl

void gmAIGoal_SentryDronePatrol::Initialise(const gmAIGoalParameters*) {
  m_sweepNext = true;
}

void gmAIGoal_SentryDronePatrol::Exit() {
  if (auto* body = dynamic_cast<gmActorSentryDrone*>(m_owner->GetActor())) {
    if (body->GetPivotSearch() != nullptr) body->GetPivotSearch()->SnapStop();
    if (body->GetFlyCommand() != nullptr) body->GetFlyCommand()->SnapStop();
  }
}

void gmAIGoal_SentryDronePatrol::Update(float) {
  auto* body = dynamic_cast<gmActorSentryDrone*>(m_owner->GetActor());
  if (body == nullptr || m_owner->GetPlanSize() > 0) return;
  gmSearchCommand_Pivot* sweep = body->GetPivotSearch();
  gmCommand_FlyToPositionStayingCloseToGround2* fly = body->GetFlyCommand();
  if (sweep == nullptr || fly == nullptr || sweep->IsActive() || fly->IsActive()) return;
  if (m_sweepNext) {
    sweep->Start();
    ++m_sweeps;
  } else {
    const gmInitialCreatureData* placed = m_owner->GetInitialData();
    const mlVector3D home = placed != nullptr ? placed->GetPosition() : body->GetPosition();
    const float angle = 6.2831855f * gmAIGoal_SentryDronePatrolImpl::Draw01();
    const float reach = c_wanderRadius * (0.5f + 0.5f * gmAIGoal_SentryDronePatrolImpl::Draw01());
    fly->Start(home + mlVector3D(std::cos(angle) * reach, std::sin(angle) * reach, 0.0f));
    ++m_moves;
  }
  m_sweepNext = !m_sweepNext;
}
