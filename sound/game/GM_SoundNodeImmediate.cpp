/*
 * Drives a non-positional voice from the game-side state of one sound, placing it by angle instead
 * of by position. The state, volume, angle and pitch are recorded even without a usable voice, so
 * the getters answer the same with the library off. The sound ID must be set before Play and
 * SetVolume, which use it to find the tone and the volume option. Nodes share one list for
 * PauseAllSounds.
 */
#include "sound/game/GM_SoundNodeImmediate.h"

#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNodeVoice.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundVolume.h"
#include "sound/library/AU_VoiceImmediate.h"

#include <algorithm>

namespace gmSoundNodeImmediateImpl {

std::vector<gmSoundNodeImmediate*>& AllSoundNodeImmediates() {
  static std::vector<gmSoundNodeImmediate*> nodes;
  return nodes;
}

}  // namespace gmSoundNodeImmediateImpl

gmSoundNodeImmediate::gmSoundNodeImmediate()
    : m_soundToPlay(gmSoundID_None),
      m_state(0),
      m_uniqueID(0),
      m_angle(0.0f),
      m_volume(0.0f),
      m_savedVolume(0.0f),
      m_pitch(1.0f),
      m_voice(nullptr) {
  // The voice is created only here, so a node built while the library is off stays silent for
  // life, even if the library is enabled later.
  if (gmSoundSystem3::IsWarblixEnabled()) m_voice = gmSoundSystem3::CreateVoiceImmediate(kVoiceAttributes);
  gmSoundNodeImmediateImpl::AllSoundNodeImmediates().push_back(this);
}

gmSoundNodeImmediate::~gmSoundNodeImmediate() {
  if (LibraryOn()) gmSoundSystem3::DeleteVoiceImmediate(m_voice);
  std::vector<gmSoundNodeImmediate*>& nodes = gmSoundNodeImmediateImpl::AllSoundNodeImmediates();
  nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
}

bool gmSoundNodeImmediate::LibraryOn() const {
  return m_voice && gmSoundSystem3::IsWarblixEnabled();
}

void gmSoundNodeImmediate::Play() {
  m_state = 1;
  if (!LibraryOn() || !g_playSounds) return;
  m_voice->SetTone(gmSoundList::GetToneName(m_soundToPlay));
  m_voice->Rewind();
  const gmSoundSystem3* system = gmSoundSystem3::Instance();
  // Has to precede Play: PauseAllSounds may have paused this voice along with the others in use,
  // and it would otherwise start paused.
  if (system && system->GetPauseState() == gmSoundSystem3::SoundPauseState_Game) m_voice->Unpause();
  m_voice->Play();
}

void gmSoundNodeImmediate::Stop() {
  m_state = 0;
  if (LibraryOn()) m_voice->Stop();
}

// With askVoice false, state 2 answers true at once, while state 4 still goes to the voice.
bool gmSoundNodeImmediate::IsSoundPlaying(bool askVoice) const {
  return gmSoundNodeIsPlaying(m_state, askVoice, m_voice, false);
}

bool gmSoundNodeImmediate::IsSequencePlaying(bool askVoice) const {
  return gmSoundNodeIsPlaying(m_state, askVoice, m_voice, true);
}

void gmSoundNodeImmediate::SetPitchBend(float pitch) {
  if (LibraryOn()) m_voice->SetPitchBend(pitch);
  m_pitch = pitch;
}

void gmSoundNodeImmediate::SetEffectsMixLevel(float level1, float level2) {
  if (LibraryOn()) m_voice->SetEffectsMixLevel(level1, level2);
}

void gmSoundNodeImmediate::SetVolume(float volume) {
  const float option = gmSoundVolume::ForSound(gmSoundVolume::Rule_Immediate, m_soundToPlay);
  m_volume = volume;
  if (LibraryOn()) m_voice->SetLoudness(volume * option);
}

void gmSoundNodeImmediate::SetAngle(float angle) {
  m_angle = angle;
  if (LibraryOn()) m_voice->SetAngle(angle);
}

void gmSoundNodeImmediate::PauseAllSounds(bool pause) {
  gmSoundNodesPause(gmSoundNodeImmediateImpl::AllSoundNodeImmediates(), pause);
}

const std::vector<gmSoundNodeImmediate*>& gmSoundNodeImmediate::GetAllSoundNodeImmediates() {
  return gmSoundNodeImmediateImpl::AllSoundNodeImmediates();
}

void gmSoundNodeImmediate::Mute(bool mute) {
  if (mute) {
    // Saved first because SetVolume overwrites m_volume: muting at 0.8 stores 0.8 and leaves
    // GetVolume at 0, and unmuting sets 0.8 again through the current volume option.
    // SetSavedVolume during the mute changes what comes back.
    m_savedVolume = m_volume;
    SetVolume(0.0f);
  } else {
    SetVolume(m_savedVolume);
  }
}

gmSoundNodeImmediate* gmSoundNodeImmediate::FindInUse(gmSoundNodeImmediate* nodes, int count, unsigned int id) {
  for (int i = 0; i < count; ++i) {
    // The state is tested too because Stop leaves the unique ID in place, so a free node can still
    // carry an old one. The first match wins.
    if (nodes[i].GetSoundNodeState() != 0 && nodes[i].GetUniqueID() == id) return &nodes[i];
  }
  return nullptr;
}
