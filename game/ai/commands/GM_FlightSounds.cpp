/*
 * Plays a flight's one-shot sounds and runs its looping engine voice. The voice's id is the only
 * state held: StartLoop sets it, Follow moves and repitches that voice, and Stop ends it, with 0
 * meaning that no loop is held. An owner has to call Stop to end the loop, as the class has no
 * destructor that does it.
 */
#include "game/ai/commands/GM_FlightSounds.h"

#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"

#include <algorithm>

namespace {
// The flights' sounds play at this priority; the engine's pitch is its speed over c_pitchSpeed.
constexpr gmSoundList::soundPriority c_soundPriority = 5;
constexpr float c_pitchSpeed = 45.0f;
}  // namespace

// Speed 45 gives pitch 1 and 22.5 gives 0.5, before the clamp to the player's bounds.
float gmFlightSounds::EnginePitch(float speed) {
  return std::clamp(speed / c_pitchSpeed, gmLoopingSoundPlayer::c_minPitch, gmLoopingSoundPlayer::c_maxPitch);
}

// The result is never null or empty, so the flight commands can print it with %s.
const char* gmFlightSounds::SoundName(int sound) {
  if (sound == 0) return "none";
  const char* name = gmSoundList::GetSoundIDName(static_cast<gmSoundID>(sound));
  return name != nullptr && *name != '\0' ? name : "unnamed";
}

void gmFlightSounds::PlayOneShot(int sound, const mlVector3D& at) {
  if (sound == 0) return;
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
    player->PlayVoice(static_cast<gmSoundID>(sound), at, true, c_soundPriority, false, false);
}

void gmFlightSounds::StartLoop(int sound, const mlVector3D& at, float speed) {
  if (m_engineVoice != 0 || sound == 0) return;
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) {
    m_engineVoice = player->PlayVoice(static_cast<gmSoundID>(sound), at, true, c_soundPriority, false, false);
    player->SetVoicePitch(m_engineVoice, EnginePitch(speed), false);
  }
}

void gmFlightSounds::Follow(const mlVector3D& at, float speed) {
  if (m_engineVoice == 0) return;
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) {
    player->SetVoicePosition(m_engineVoice, at, false);
    player->SetVoicePitch(m_engineVoice, EnginePitch(speed), false);
  }
}

void gmFlightSounds::Stop() {
  if (m_engineVoice == 0) return;
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->StopVoice(m_engineVoice, false);
  // Cleared even without a player, since an old id would keep StartLoop from starting another
  // loop.
  m_engineVoice = 0;
}
