#include "game/ai/goals/GM_AIGoal_SentryDroneRetreat.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_Command_FlyToPositionStayingCloseToGround2.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/others/GM_ActorSentryDrone.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

void gmAIGoal_SentryDroneRetreat::Update(float) {
  auto* body = dynamic_cast<gmActorSentryDrone*>(m_owner->GetActor());
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (body == nullptr || knows == nullptr || m_owner->GetPlanSize() > 0) return;
  gmCommand_FlyToPositionStayingCloseToGround2* strafe = body->GetStrafeCommand();
  if (strafe == nullptr || strafe->IsActive()) return;
  const mlVector3D centre = knows->GetOpponentPosition();
  if (m_strafes == 0) {
    const mlVector3D from = body->GetPosition() - centre;
    m_angle = std::atan2(from.y, from.x);
  }
  m_angle += 1.5707964f;
  const float r = static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
  const float reach = c_nearest + (c_farthest - c_nearest) * r;
  const mlVector3D to = centre + mlVector3D(std::cos(m_angle) * reach, std::sin(m_angle) * reach, 0.0f);
  strafe->Start(to);
  ++m_strafes;
  const int id = m_owner->GetInitialData() != nullptr ? m_owner->GetInitialData()->GetObjectID() : -1;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmAIGoal_SentryDroneRetreat: %d strafes to (%.1f, %.1f)\n", id,
                                                              static_cast<double>(to.x), static_cast<double>(to.y)));
}
