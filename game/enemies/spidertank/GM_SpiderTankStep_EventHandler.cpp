/*
 * Answers an animation event with a sound and a camera shake at one place; the event's own data is
 * ignored, so what differs between handlers is the node, actor and sound given to the constructor.
 */
#include "game/enemies/spidertank/GM_SpiderTankStep_EventHandler.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundID.h"

void gmSpiderTankStep_EventHandler::HandleEvent(anAnimationEvent_InstanceData*) {
  // An event of a node the model has not happens at the model's origin.
  const mlVector3D at = m_node != nullptr ? m_actor->GetWorldSpacePosition(m_node)
                                          : (m_actor->GetLocalToParentTransform() != nullptr
                                                 ? m_actor->GetLocalToParentTransform()->GetTranslation()
                                                 : mlVector3DZero);
  // Without a sound player the step is silent, but the camera still shakes.
  if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance())
    sounds->PlayVoice(static_cast<gmSoundID>(m_sound), at, true, c_priority, false, false);
  gmScriptRoutines::AddWorldShake(at, c_shakeNear, c_shakeFar, c_shake);
}
