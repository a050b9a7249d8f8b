/*
 * Polls one mixer animation and latches the result until Reset.
 */
#include "game/actors/GM_AnimationTimeTrigger.h"

#include "game/actors/GM_AnimationMixer.h"
#include "game/flow/GM_CallRecord.h"

#include <string>

gmAnimationTimeTrigger::gmAnimationTimeTrigger(gmAnimationMixer* mixer, int index, float time)
    : m_mixer(mixer), m_index(index), m_time(time) {
  gmCallRecord::Note("gmAnimationTimeTrigger(" + std::to_string(index) + ")");
}

bool gmAnimationTimeTrigger::Check() {
  // With a trigger time of 0.5, a poll at 0.4 fails and one at 0.6 fires; later polls no longer
  // ask the mixer.
  if (!m_fired && m_mixer != nullptr && m_mixer->IsPlaying(m_index) && m_mixer->GetTime(m_index) >= m_time)
    m_fired = true;
  return m_fired;
}
