/*
 * Looks each plate controller up by name on the animation actor and stops it from playing; without
 * an animation actor it does nothing.
 */
#include "game/enemies/commands/GM_HeavyGruntDeath.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_String.h"

void gmHeavyGruntDeath::StopProceduralControllers() {
  anAnimationActor* actor = GetAnimActor();
  if (actor == nullptr) return;
  for (const char* name : c_plateControllers)
    if (anAnimationController* controller = actor->GetController(qorString(name))) controller->SetPlaying(false);
}
