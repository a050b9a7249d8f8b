/*
 * Links a command to its actor: it registers the command as active, finds the animation node and
 * controllers, and plays voices at the actor's position, with a null actor tolerated throughout.
 */
#include "game/ai/commands/GM_CommandBase.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

bool gmCommandBase::StartCommand() {
  if (m_actor != nullptr) m_actor->SetActiveCommand(this);
  return true;
}

anAnimationActor* gmCommandBase::GetAnimActor() const {
  return m_actor != nullptr ? m_actor->GetAnimationActor() : nullptr;
}

anAnimationController* gmCommandBase::GetAnimController(int id) const {
  anAnimationActor* animActor = GetAnimActor();
  if (animActor == nullptr) return nullptr;
  // The actor is known to exist here, since its node was found through it. An index outside the
  // node's controllers, such as -1, gives null.
  const int index = m_actor->GetAnim(id);
  return index >= 0 && index < animActor->GetControllerCount() ? animActor->GetController(index) : nullptr;
}

void gmCommandBase::PlayVoiceAtActor(int voice) const {
  if (voice == 0 || m_actor == nullptr) return;
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
    player->PlayVoice(static_cast<gmSoundID>(voice), m_actor->GetPosition(), true,
                      static_cast<gmSoundList::soundPriority>(5), false, false);
}
