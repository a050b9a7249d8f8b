/*
 * Keeps a moving creature's running destination ahead of the one it leads, then hands a shield-arm
 * soldier over to an unwrap. UpdateDestination spends side swaps and raises m_unwrapState once
 * they run out. Update reads that state while the plan is empty, tries the unwrap, and then sends
 * the follow-me message. ExtendPlan renews the swap allowance but leaves the state alone, so a
 * pending unwrap survives a new move.
 */
#include "game/ai/goals/GM_AIGoal_LeadCreature.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_ShieldArmUnwrap.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

gmAIGoal_LeadCreature::gmAIGoal_LeadCreature(gmCreatureAI* creature, float distance)
    : gmAIGoal_FollowCreature(creature, distance) {}

// Scales a 16-bit draw by integer arithmetic: with n = 3, a draw of 40000 gives 120000 / 65536 =
// 1. A draw below 65536 keeps the result below n.
int gmAIGoal_LeadCreature::Below(int n) {
  return static_cast<int>(gmSoundRandom::Draw() * static_cast<unsigned int>(n) / 65536u);
}

void gmAIGoal_LeadCreature::Reset() {
  m_side = Below(2);
  m_swaps = 0;
  m_maximumSwaps = Below(c_maxSwapsChoices);
  m_unwrapState = Unwrap_Leading;
  gmAIMovementGoal::Reset();
}

void gmAIGoal_LeadCreature::Initialise(const gmAIGoalParameters* params) {
  gmAIGoal_FollowCreature::Initialise(params);
  m_unwrapState = Unwrap_Leading;
}

void gmAIGoal_LeadCreature::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
  m_maximumSwaps = Below(c_maxSwapsChoices);
  m_swaps = 0;
}

bool gmAIGoal_LeadCreature::Finished() {
  return (m_owner->GetPosition() - m_owner->GetLastPlannedPosition()).MagnitudeSquared() < c_finishedWithinSquared;
}

void gmAIGoal_LeadCreature::UpdateDestination(float, gmAction_MoveToLocationBase* moveAction) {
  if (moveAction == nullptr || m_followed == nullptr) return;
  const mlVector3D led = m_followed->GetPosition();
  const mlVector3D velocity = m_followed->GetVelocity();
  const float speed = velocity.Magnitude();
  mlVector3D destination = led;
  // Below this speed the division for the direction would be meaningless or by zero, so the led
  // creature's own position is used and no swap is counted.
  if (speed >= c_stillSpeed) {
    const mlVector3D d = velocity * (1.0f / speed);
    // The sideways vector is the heading turned a quarter in the ground plane. For heading (1, 0,
    // 0) the left side gives an offset of (50, 15, 0) and the right side (50, -15, 0).
    const mlVector3D aside = m_side == Side_Left ? mlVector3D(-c_aside * d.y, c_aside * d.x, 0.0f)
                                                 : mlVector3D(c_aside * d.y, -c_aside * d.x, 0.0f);
    destination = led + d * c_ahead + aside;
    if (const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(destination)) sector->Capture(destination);
    const mlVector3D here = m_owner->GetPosition();
    const float dx = destination.x - here.x, dy = destination.y - here.y;
    // Height is ignored here. The swap changes only m_side, so the new side shows from the next
    // call on.
    if (dx * dx + dy * dy < c_swapWithinSquared && m_swaps <= m_maximumSwaps) {
      m_side = m_side == Side_Left ? Side_Right : Side_Left;
      ++m_swaps;
    }
  }
  if (m_owner->IsOfCreatureType(c_shieldArmType) && m_swaps > m_maximumSwaps) m_unwrapState = Unwrap_SwapsUsedUp;
  m_lastDestination = destination;
  moveAction->SetNewDestination(destination);
  InitialiseNextPosition(m_nextPosition);
}

void gmAIGoal_LeadCreature::TryUnwrap() {
  // Set before the checks, so an early return below still counts as the attempt and is not
  // repeated on the next update.
  m_unwrapState = Unwrap_Done;
  auto* actor = dynamic_cast<gmActorEvenSimpler*>(m_owner->GetActor());
  if (actor == nullptr) return;
  const mlVector3D forward = actor->GetOrientation().TransformVectorX();
  const mlVector3D here = m_owner->GetPosition();
  mlVector3D point = here + forward * c_unwrapAhead;
  const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(point);
  if (sector == nullptr) return;
  sector->Capture(point);
  // The capture may have changed the height; the ground probe has to start from the creature's own
  // level.
  point.z = here.z;
  gmHeightMapResultHelper ground;
  gmScriptRoutines::GetHeightAboveGround(point, &ground, c_groundProbe, mlVector3D(0.0f, 0.0f, 1.0f),
                                         c_groundProbeRadius, false, 0);
  if (!ground.found) return;
  point.z = ground.groundHeight;
  const gmPathfindSector* own = gmPathfinderManager::OnMap(here, 0);
  if (own == nullptr) own = gmPathfinderManager::ClosestSectorTo(here);
  // A point in the creature's own sector needs no line test; one in another sector must be
  // reachable in a straight line.
  if (own != sector && (own == nullptr || !own->StraightLineBetweenPointsExists(here, point))) return;
  // The capture can pull the point back towards the creature, and under 10 units there is too
  // little room.
  if ((point - here).MagnitudeSquared() < c_unwrapNearestSquared) return;
  actor->StopAllCommands();
  actor->SetOrientation(mlQuaternion(mlAxis::Z, std::atan2(-forward.y, -forward.x)));
  m_owner->AddToPlan(gmAction_ShieldArmUnwrap::GetAction(m_owner, point));
}

void gmAIGoal_LeadCreature::Update(float dt) {
  if (m_owner->GetPlanSize() == 0 && m_unwrapState == Unwrap_SwapsUsedUp) TryUnwrap();
  // Tested after TryUnwrap on purpose: an attempt that gave up leaves the plan empty, so the
  // message goes out in the same update, while a successful one delays it until the unwrap is
  // over.
  if (m_owner->GetPlanSize() == 0 && m_unwrapState == Unwrap_Done)
    gmCreatureMessageManager::SendDelayedMessage(dt * 0.5f, m_owner, gmCreatureMessage::MSG_FOLLOW_ME, m_owner);
  gmAIGoal_FollowCreature::Update(dt);
}
