/*
 * Runs the shell pose as a small state machine paced by the owner's plan: Update does nothing
 * until the plan is empty, which is how it learns that a pose or a wait has ended. The play
 * direction is a setting on the body, shared by closing and opening, so it is set before the pose
 * action is queued.
 */
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_Turtle.h"

#include "game/ai/actions/GM_Action_ArtilleryGuyTurtle.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"

gmActorArtilleryGuy* gmAIGoal_ArtilleryGuy_Turtle::Body() const {
  return dynamic_cast<gmActorArtilleryGuy*>(m_owner->GetActor());
}

void gmAIGoal_ArtilleryGuy_Turtle::Initialise(const gmAIGoalParameters*) {
  m_state = State_Closed;
  if (gmActorArtilleryGuy* body = Body()) body->SetTortoiseAnimationPlayDirection(false);
  m_owner->AddToPlan(gmAction_ArtilleryGuyTurtle::GetAction(m_owner, gmActorArtilleryGuy::Anim_Tortoise));
}

void gmAIGoal_ArtilleryGuy_Turtle::Reset() {
  m_owner->ClearPlan(false);
}

void gmAIGoal_ArtilleryGuy_Turtle::Exit() {
  // The body keeps its direction after this goal, so it is put back to forwards even if the goal
  // ends half way.
  if (gmActorArtilleryGuy* body = Body()) body->SetTortoiseAnimationPlayDirection(false);
}

void gmAIGoal_ArtilleryGuy_Turtle::Update(float) {
  if (m_owner->GetPlanSize() > 0) return;
  if (m_state == State_Opening) {
    m_state = State_Done;
    return;
  }
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // Having no knowledge model counts like having no visible opponent near: the shell opens.
  if (knows != nullptr && !knows->OpponentIsStealthed() && knows->m_distanceToEnemySq <= c_closedWithinSquared) {
    m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_closedWait, 1, nullptr, 0));
    return;
  }
  if (gmActorArtilleryGuy* body = Body()) body->SetTortoiseAnimationPlayDirection(true);
  m_owner->AddToPlan(gmAction_ArtilleryGuyTurtle::GetAction(m_owner, gmActorArtilleryGuy::Anim_Tortoise));
  m_state = State_Opening;
}
