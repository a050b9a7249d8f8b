/*
 * Plays and stops the idle animation of the current type, through the actor's mixer if it has one
 * and directly on the actor otherwise. Only a soft stop without a mixer leaves time to run, which
 * Update then counts down.
 */
#include "game/actors/commands/GM_IdleCommand.h"

#include "animation/AN_AnimationController.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

gmIdleCommand::gmIdleCommand(gmActorSimple* actor) : gmCommandBase(actor) {}

void gmIdleCommand::SetAnimID(AnimType type, int animation) {
  if (ValidType(type)) m_anims[type] = animation;
}

bool gmIdleCommand::Start() {
  const int anim = CurrentAnim();
  if (anim != c_noAnim && GetActor() != nullptr) {
    if (gmAnimationMixer* mixer = GetActor()->GetMixer())
      mixer->StartAnim(anim, c_defaultStartAnimDesc);
    else
      GetActor()->StartAnim(anim, 1.0f, false);
  }
  StartCommand();
  m_stopped = false;
  return true;
}

void gmIdleCommand::Update(float dt) {
  if (m_stopped) m_remaining -= dt;
}

void gmIdleCommand::Stop() {
  // Clearing the time first means that a second Stop ends a cycle still playing out, since the
  // block below is skipped once stopped.
  m_remaining = 0.0f;
  const int anim = CurrentAnim();
  if (anim != c_noAnim && !m_stopped && GetActor() != nullptr) {
    if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
      mixer->StopAnim(anim);
    } else if (anAnimationController* controller = GetAnimController(anim)) {
      // The loop plays once more, to the end of its current cycle.
      controller->SetPlaybackType(anAnimationPlaybackType_Once);
      // With a 2 second clip at 1.5 seconds, 0.5 remains and IsActive stays true until Update has
      // used it up.
      m_remaining = controller->GetLength() - controller->GetTime();
      if (!controller->IsPlaying()) GetActor()->StopAnim(anim);
    }
  }
  m_stopped = true;
}

void gmIdleCommand::SnapStop() {
  const int anim = CurrentAnim();
  if (anim != c_noAnim && GetActor() != nullptr) {
    if (gmAnimationMixer* mixer = GetActor()->GetMixer())
      mixer->StopAnim(anim);
    else
      GetActor()->StopAnim(anim);
  }
  m_stopped = true;
  m_remaining = 0.0f;
}
