/*
 * Gives attack commands one way to play, speed up and await an animation, whether the actor has a
 * mixer or not. Each helper asks for the mixer on every call and otherwise falls back on the actor
 * or the animation's controller. CheckHitReaction() builds on them to start the flinch, but leaves
 * it to the calling command to change its own mode.
 */
#include "game/ai/commands/GM_AttackCommand.h"

#include "animation/AN_AnimationController.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_MeleeHitReaction.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "foundation/support/QOR_DebugOutput.h"

void gmAttackCommand::StartAnimation(int anim) {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    mixer->StartAnim(anim, c_defaultStartAnimDesc);
  else
    GetActor()->StartAnim(anim, 1.0f, false);
}

// Does nothing when there is neither a mixer nor a controller for the animation.
void gmAttackCommand::SetAnimationSpeed(int anim, float speed) {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    mixer->SetPlaybackSpeed(anim, speed);
  else if (anAnimationController* controller = GetAnimController(anim))
    controller->SetSpeed(speed);
}

bool gmAttackCommand::AnimationFinishes(int anim, float dt) {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) return mixer->FinishesWithinTime(anim, dt);
  const anAnimationController* controller = GetAnimController(anim);
  // A missing controller counts as finished, so that a mode waiting for the end cannot hang on it.
  return controller == nullptr || controller->FinishesWithinTime(dt);
}

int gmAttackCommand::HitAnimation() const {
  // The cast gives null both for a missing command and for one of another class, so both end in
  // -1.
  const auto* reaction = dynamic_cast<const gmMeleeHitReaction*>(GetActor()->GetMeleeHitReactionCommand());
  return reaction != nullptr ? reaction->GetHitAnimID() : -1;
}

bool gmAttackCommand::CheckHitReaction() {
  gmCreatureAI* creature = GetActor()->GetAICreature();
  // This question consumes the report, and it comes before the test for a hit reaction: an actor
  // without one loses the report and does not flinch.
  if (creature == nullptr || !creature->GetKnowledgeModel()->NeedToReactToAttack(true)) return false;
  if (GetActor()->GetMeleeHitReactionCommand() == nullptr) return false;
  const gmCreatureBase* body = GetActor()->GetCreature();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmAttackCommand: %d flinches with animation %d\n",
      body != nullptr && body->GetInitialData() != nullptr ? body->GetInitialData()->GetObjectID() : -1,
      HitAnimation()));
  StartAnimation(HitAnimation());
  return true;
}
