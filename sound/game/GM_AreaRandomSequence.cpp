/*
 * Takes each slot through a cycle: a call at a new place, replays there whenever the voice has
 * ended, then a countdown to the next sequence. Slots have their own timers and voices but share
 * the volumes of the base class.
 */
#include "sound/game/GM_AreaRandomSequence.h"

#include "sound/game/GM_AmbienceManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmAreaRandomSequenceImpl {

// A new sequence replays its call 2 to 4 times after the first.
constexpr int kMinimumReplays = 2;
constexpr unsigned int kReplayChoices = 3;

float ManagerMaster() {
  return gmAmbienceManager::Instance()->GetMasterVolume();
}

}  // namespace gmAreaRandomSequenceImpl

void gmAreaRandomSequence::Start() {
  UpdateMasterVolume(gmAreaRandomSequenceImpl::ManagerMaster());
  // The first calls start at the target instead of ramping towards it.
  m_currentVolume = m_targetVolume;
  for (Slot& slot : m_slots) slot.timer = RandomInterval();
}

void gmAreaRandomSequence::UpdateMasterVolume(float) {
  TargetForMaster(gmAreaRandomSequenceImpl::ManagerMaster());
}

void gmAreaRandomSequence::NewSequence(Slot& slot) {
  using namespace gmAreaRandomSequenceImpl;
  slot.position = ChoosePosition(ManagerMaster());
  slot.voice = PlayCall(slot.position);
  slot.timer = RandomInterval();
  // A draw of 30000 gives 90000 >> 16 = 1, so 2 + 1 = 3 replays and four plays in all.
  slot.playsLeft = kMinimumReplays + static_cast<int>((gmSoundRandom::Draw() * kReplayChoices) >> 16);
}

void gmAreaRandomSequence::Update(float dt) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  for (Slot& slot : m_slots) {
    const bool ended = slot.voice == 0 || !player || !player->IsVoicePlaying(slot.voice, false);
    if (slot.playsLeft > 0 && ended) {
      // A replay is used up even when PlayCall returns 0, so a slot that cannot sound still
      // reaches its countdown.
      --slot.playsLeft;
      slot.voice = PlayCall(slot.position);
    }
    if (slot.voice != 0) Ramp(slot.voice);
    // The countdown begins when the last replay starts, not when it ends.
    if (slot.playsLeft > 0) continue;
    slot.timer -= dt;
    if (slot.timer <= 0.0f) NewSequence(slot);
  }
}
