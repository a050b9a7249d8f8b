#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_Turtle.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"

void gmAIGoal_ArtilleryGuy_Turtle::Initialise(const gmAIGoalParameters*) {
  m_owner->ClearPlan(false);
  auto* body = dynamic_cast<gmActorArtilleryGuy*>(m_owner->GetActor());
  if (body == nullptr) return;
  body->SetTortoiseAnimationPlayDirection(false);
  body->StartAnim(gmActorArtilleryGuy::Anim_Tortoise, 1.0f, false);
}

void gmAIGoal_ArtilleryGuy_Turtle::Exit() {
  auto* body = dynamic_cast<gmActorArtilleryGuy*>(m_owner->GetActor());
  if (body == nullptr) return;
  // Out of the shell: the pose played backwards, then the direction is forwards again for the next curl.
  body->SetTortoiseAnimationPlayDirection(true);
  body->StartAnim(gmActorArtilleryGuy::Anim_Tortoise, 1.0f, false);
  body->SetTortoiseAnimationPlayDirection(false);
}
