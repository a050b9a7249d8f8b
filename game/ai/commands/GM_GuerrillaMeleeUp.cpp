/*
 * Plays a leap clip while sliding the body along a line fixed at the start. Start turns the body,
 * works out both ends of the line and activates the command; Update then places the body from the
 * clip's fraction until the clip runs out. The enemy affects only the facing, so its distance does
 * not change the length of the leap.
 */
#include "game/ai/commands/GM_GuerrillaMeleeUp.h"

#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/flow/executor/GM_Game.h"

#include <algorithm>
#include <cmath>

namespace {
// Time step for the end test when there is no game instance to ask.
constexpr float c_defaultStep = 1.0f / 30.0f;
}  // namespace

// Travel is complete at about 0.478 of the clip, well before its end; fraction 0.413 gives about
// 0.5.
float gmGuerrillaMeleeUp::TravelParameter(float fraction) {
  return std::clamp((fraction - c_travelStart) / c_travelSpan, 0.0f, 1.0f);
}

bool gmGuerrillaMeleeUp::Start() {
  if (m_active) return false;
  gmActorSimple* actor = GetActor();
  const int anim = m_data != nullptr ? m_data->anim : -1;
  if (gmAnimationMixer* mixer = actor->GetMixer()) mixer->StartAnim(anim, c_defaultStartAnimDesc);
  PlayVoiceAtActor(m_data != nullptr ? m_data->voice : 0);
  gmCreatureAI* creature = actor->GetAICreature();
  gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  // The turn has to come before the end point is computed, since that lies along the body's new
  // facing. With an enemy 3 along x and 4 along y, the yaw is about 0.927 and the end lies (3, 4,
  // 0) from the start. Without an enemy the body leaps the way it already faces.
  if (const gmCreatureBase* enemy = knows != nullptr ? knows->GetEnemyInterest() : nullptr) {
    const mlVector3D to = enemy->GetPosition() - actor->GetPosition();
    actor->SetOrientation(mlQuaternion(mlAxis::Z, std::atan2(to.y, to.x)));
  }
  m_start = actor->GetPosition();
  m_end = m_start + actor->GetOrientation().TransformVector(mlVector3D(c_leapLength, 0.0f, 0.0f));
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  if (const gmPathfinderMap* map = pathfinder != nullptr ? pathfinder->GetMap() : nullptr) {
    const gmPathfindSector* hint = knows != nullptr ? knows->LastValidSector() : nullptr;
    const gmPathfindSector* endSector = map->GetSector3D(m_end, hint, 0);
    const gmPathfindSector* startSector = map->GetSector3D(m_start, hint, 0);
    // A missing end sector also differs from the start's, so such an end is pulled back too. With
    // no start sector there is nothing to pull it into and the full leap stands.
    if (startSector != nullptr && startSector != endSector) {
      // The point on the sector's edge lies at the map's height there: the leap keeps the body's own.
      m_end = startSector->MovePointInside2(m_start, m_end);
      m_end.z = m_start.z;
    }
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmGuerrillaMeleeUp: %d leaps from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f)\n",
      gmCreatureBase::ObjectIdOf(actor->GetCreature()), static_cast<double>(m_start.x), static_cast<double>(m_start.y),
      static_cast<double>(m_start.z), static_cast<double>(m_end.x), static_cast<double>(m_end.y),
      static_cast<double>(m_end.z)));
  m_active = true;
  StartCommand();
  return true;
}

void gmGuerrillaMeleeUp::Update(float) {
  if (!m_active) return;
  gmActorSimple* actor = GetActor();
  const int anim = m_data != nullptr ? m_data->anim : -1;
  gmAnimationMixer* mixer = actor->GetMixer();
  const anAnimationController* controller = mixer == nullptr ? GetAnimController(anim) : nullptr;
  // Without a clip the leap is over at once.
  float fraction = 1.0f;
  if (mixer != nullptr && mixer->AnimExists(anim)) fraction = mixer->GetPercent(anim);
  actor->SetPosition(m_start + (m_end - m_start) * TravelParameter(fraction));
  const gmGame* game = gmGame::GetInstance();
  // The argument of Update is ignored; the step comes from the game's time step and simulation
  // scale.
  const float step = game != nullptr ? game->GetTimeStep() * game->GetSimulationTimeScale() : c_defaultStep;
  const bool finished = mixer != nullptr ? mixer->FinishesWithinTime(anim, step)
                                         : controller == nullptr || controller->FinishesWithinTime(step);
  // The position was set above, and the clip's last part lies past the travel stretch, so the body
  // already stands at the end point. The clip itself is not stopped here, only in SnapStop.
  if (finished) m_active = false;
}

// An interrupted leap leaves the body at the point of the line it has reached.
void gmGuerrillaMeleeUp::SnapStop() {
  if (!m_active) return;
  const int anim = m_data != nullptr ? m_data->anim : -1;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    mixer->StopAnim(anim);
  else
    GetActor()->StopAnim(anim);
  m_active = false;
}
