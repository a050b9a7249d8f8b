/*
 * Runs one clip from Start to its end: Update watches the mixer, and SnapStop serves both the
 * finished clip and an early stop.
 */
#include "game/ai/commands/GM_SimpleAnim.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

void gmSimpleAnim::Initialise() {
  if (m_initialised) return;
  if (GetActor()->GetMixer() == nullptr) qorFatalErrorMinimal();
}

bool gmSimpleAnim::Start() {
  if (m_active) return false;
  // Set even without a mixer; the first Update then ends the command.
  m_active = true;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) mixer->StartAnim(m_staticData->anim, c_defaultStartAnimDesc);
  if (m_staticData->sound != gmSoundID_None) {
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoice(m_staticData->sound, GetActor()->GetPosition(), true, 5, false, false);
  }
  return gmCommandBase::StartCommand();
}

bool gmSimpleAnim::StartCommand() {
  return Start();
}

void gmSimpleAnim::Update(float dt) {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr || mixer->FinishesWithinTime(m_staticData->anim, dt)) SnapStop();
}

void gmSimpleAnim::SnapStop() {
  // Update calls this without asking whether the command is active, so this test keeps an idle
  // command from stopping a clip that something else has started.
  if (!m_active) return;
  m_active = false;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) mixer->StopAnim(m_staticData->anim);
}
