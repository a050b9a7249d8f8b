/*
 * Plays one animation on the actor and finishes when it ends or a time limit runs out. An actor
 * with a mixer plays through it; otherwise the actor's own controller is used, and start, polling
 * and stop each follow that same choice. Release stops an animation that is still playing.
 */
#include "game/ai/actions/GM_Action_SimpleAnim.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"

namespace gmAction_SimpleAnimImpl {

// The controller the actor plays its own animation `id` on, without a mixer.
anAnimationController* ControllerOf(gmActorSimple* actor, int id) {
  anAnimationActor* animActor = actor->GetAnimationActor();
  const int index = actor->GetAnim(id);
  // An id that maps to no controller gives null here instead of an index out of range.
  if (animActor == nullptr || index < 0 || index >= animActor->GetControllerCount()) return nullptr;
  return animActor->GetController(index);
}

}  // namespace gmAction_SimpleAnimImpl

gmAction_SimpleAnim* gmAction_SimpleAnim::GetAction(gmCreatureAI* creature, int animIndex, float timeLimit) {
  gmAction_SimpleAnim* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_animIndex = animIndex;
  action->m_timeLimit = timeLimit;
  return action;
}

gmAIAction* gmAction_SimpleAnim::Clone(gmCreatureAI* creature) {
  // The clone gets no time limit, as Update applies only limits above zero.
  gmAction_SimpleAnim* copy = GetAction(creature, m_animIndex, -1.0f);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_SimpleAnim::Update(float dt) {
  gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor());
  gmAnimationMixer* mixer = actor != nullptr ? actor->GetMixer() : nullptr;
  switch (m_state) {
    case 0:
      if (mixer != nullptr)
        mixer->StartAnim(m_animIndex, c_defaultStartAnimDesc);
      else if (actor != nullptr)
        actor->StartAnim(m_animIndex, 1.0f, false);
      m_state = 1;
      break;
    case 1: {
      if (actor == nullptr) {
        Finish();
        return;
      }
      // The limit counts only with a mixer and for playback types 2 and 3; a limit of zero or less
      // means none.
      if (m_timeLimit > 0.0f && mixer != nullptr) {
        const int type = mixer->GetPlaybackType(m_animIndex);
        if (type == 2 || type == 3) {
          m_timeLimit -= dt;
          // A limit of 1.0 with a dt of 0.4 goes to 0.6, 0.2 and then below zero, finishing on the
          // third Update.
          if (m_timeLimit <= 0.0f) {
            Finish();
            return;
          }
        }
      }
      bool finished = false;
      if (mixer != nullptr) {
        // Looks ahead by dt, so the action finishes in the frame where the animation would run
        // out.
        finished = mixer->FinishesWithinTime(m_animIndex, dt);
      } else {
        const anAnimationController* controller = gmAction_SimpleAnimImpl::ControllerOf(actor, m_animIndex);
        // A missing controller counts as finished; otherwise the action would wait forever for an
        // animation that can't play.
        finished = controller == nullptr || controller->IsFinished();
      }
      if (finished) Finish();
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_SimpleAnim::Release() {
  if (gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor())) {
    if (gmAnimationMixer* mixer = actor->GetMixer()) {
      // Only a playing animation is stopped, so one that has already ended is left alone.
      if (mixer->IsPlaying(m_animIndex)) mixer->StopAnim(m_animIndex);
    } else if (const anAnimationController* controller = gmAction_SimpleAnimImpl::ControllerOf(actor, m_animIndex);
               controller != nullptr && controller->IsPlaying()) {
      actor->StopAnim(m_animIndex);
    }
  }
  s_pool.ReturnObject(this);
}
