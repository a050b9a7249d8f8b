/*
 * Turns lists of clip times into sounds: MakeTriggers builds the triggers once the lists are
 * filled in, and Update polls them and plays a voice for each that fires. Both sounds share one
 * time count, which also sizes the trigger arrays, so it must not change after the triggers are
 * made.
 */
#include "game/enemies/spidertank/GM_SpiderTankClipSounds.h"

#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundID.h"

gmSpiderTankClipSounds::~gmSpiderTankClipSounds() {
  for (gmAnimationTimeTrigger**& triggers : m_triggers) {
    if (triggers == nullptr) continue;
    for (int i = 0; i < soundTimeCount; ++i) delete triggers[i];
    delete[] triggers;
    triggers = nullptr;
  }
  // The time lists must come from new[] or be null, since they are freed here.
  delete[] sound1Times;
  delete[] sound2Times;
}

void gmSpiderTankClipSounds::MakeTriggers(anAnimationController* clip) {
  const int sounds[2] = {sound1, sound2};
  const float* times[2] = {sound1Times, sound2Times};
  for (int s = 0; s < 2; ++s) {
    // A sound that already has triggers is skipped, so a repeated call neither leaks nor rebuilds
    // them.
    if (sounds[s] == 0 || m_triggers[s] != nullptr || clip == nullptr || soundTimeCount <= 0 || times[s] == nullptr)
      continue;
    m_triggers[s] = new gmAnimationTimeTrigger*[static_cast<std::size_t>(soundTimeCount)];
    for (int i = 0; i < soundTimeCount; ++i) m_triggers[s][i] = new gmAnimationTimeTrigger(clip, times[s][i]);
  }
}

void gmSpiderTankClipSounds::Update(const mlVector3D& at) {
  const int sounds[2] = {sound1, sound2};
  for (int s = 0; s < 2; ++s) {
    if (sounds[s] == 0 || m_triggers[s] == nullptr) continue;
    for (int i = 0; i < soundTimeCount; ++i) {
      m_triggers[s][i]->Update();
      if (!m_triggers[s][i]->IsTriggered()) continue;
      if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
        player->PlayVoice(static_cast<gmSoundID>(sounds[s]), at, true, c_priority, false, false);
    }
  }
}
