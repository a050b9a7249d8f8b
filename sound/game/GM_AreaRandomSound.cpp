/*
 * Counts the timers down, plays a call when one runs out and draws it a new interval. A new call
 * overwrites the shared handle, so Ramp no longer reaches the call before it.
 */
#include "sound/game/GM_AreaRandomSound.h"

#include "sound/game/GM_AmbienceManager.h"

void gmAreaRandomSound::Start() {
  for (float& timer : m_timers) timer = RandomInterval();
}

void gmAreaRandomSound::UpdateMasterVolume(float master) {
  TargetForMaster(master);
}

void gmAreaRandomSound::Update(float dt) {
  for (float& timer : m_timers) {
    timer -= dt;
    if (timer <= 0.0f) {
      m_voice = PlayCall(ChoosePosition(gmAmbienceManager::Instance()->GetMasterVolume()));
      timer = RandomInterval();
    }
    if (m_voice != 0) Ramp(m_voice);
  }
}
