/*
 * Keeps the game-side state of a positional sound in step with a 3-D voice, which exists only if
 * the sound library was on at construction. Setters record their value where the node has a field
 * for it and pass it to the voice when LibraryOn holds, so callers need not check. The sound ID
 * must be set before Play and SetListenerVolume, which look up the tone, distance and volume
 * option by it. Nodes stay in one shared list from construction to destruction, and PauseAllSounds
 * walks it.
 */
#include "sound/game/GM_SoundNode.h"

#include "sound/game/GM_SoundNodeVoice.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundVolume.h"
#include "sound/library/AU_PositionBehaviour.h"
#include "sound/library/AU_Voice3D.h"

#include <algorithm>

namespace gmSoundNodeImpl {

// The list is built on first use, so a node constructed during static initialisation finds it
// ready, and it outlives that node's destructor.
std::vector<gmSoundNode*>& AllSoundNodes() {
  static std::vector<gmSoundNode*> nodes;
  return nodes;
}

}  // namespace gmSoundNodeImpl

gmSoundNode::gmSoundNode()
    : m_position(mlVector3DZero),
      m_soundID(gmSoundID_None),
      m_priority(0),
      m_state(0),
      m_uniqueID(0),
      m_emitterVolume(0.0f),
      m_listenerVolume(0.0f),
      m_pitch(1.0f),
      m_voice(nullptr) {
  if (gmSoundSystem3::IsWarblixEnabled()) {
    m_voice = gmSoundSystem3::CreateVoice3D(kVoiceAttributes);
    if (m_voice) m_voice->SetMinDistance(kInitialMinDistance);
  }
  gmSoundNodeImpl::AllSoundNodes().push_back(this);
}

gmSoundNode::~gmSoundNode() {
  if (LibraryOn()) {
    m_voice->SetPositionBehaviour(nullptr);
    gmSoundSystem3::DeleteVoice3D(m_voice);
  }
  std::vector<gmSoundNode*>& nodes = gmSoundNodeImpl::AllSoundNodes();
  nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
}

bool gmSoundNode::LibraryOn() const {
  return m_voice && gmSoundSystem3::IsWarblixEnabled();
}

void gmSoundNode::Play() {
  // Set before the early return, so IsSoundPlaying(false) answers true even when no voice is
  // started.
  m_state = 1;
  if (!LibraryOn() || !g_playSounds) return;
  m_voice->SetTone(gmSoundList::GetToneName(m_soundID));
  // Overwrites an earlier SetMinDistance, so a custom distance must be set after Play. The sound
  // must be defined, as its parameters are dereferenced.
  m_voice->SetMinDistance(gmSoundList::GetPlaybackParameters(m_soundID)->MinDist);
  m_voice->Rewind();
  m_voice->Play();
}

void gmSoundNode::Stop() {
  m_state = 0;
  if (LibraryOn()) m_voice->Stop();
}

bool gmSoundNode::IsSoundPlaying(bool askVoice) const {
  return gmSoundNodeIsPlaying(m_state, askVoice, m_voice, false);
}

bool gmSoundNode::IsSequencePlaying(bool askVoice) const {
  return gmSoundNodeIsPlaying(m_state, askVoice, m_voice, true);
}

void gmSoundNode::SetPosition(const mlVector3D& position) {
  m_position = position;
  if (LibraryOn()) m_voice->SetPosition(position);
}

void gmSoundNode::SetPositionBehaviour(auPositionBehaviour* behaviour) {
  // Copied once: GetPosition does not follow the behaviour's later movement. Null keeps the last
  // position.
  if (behaviour) m_position = behaviour->GetPosition();
  if (LibraryOn()) m_voice->SetPositionBehaviour(behaviour);
}

void gmSoundNode::SetPriority(gmSoundList::soundPriority priority) {
  m_priority = priority;
  if (LibraryOn()) m_voice->SetPriorityGroup(priority);
}

void gmSoundNode::SetPitchBend(float pitch) {
  if (LibraryOn()) m_voice->SetPitchBend(pitch);
  m_pitch = pitch;
}

void gmSoundNode::SetEffectsMixLevel(float level1, float level2) {
  if (LibraryOn()) m_voice->SetEffectsMixLevel(level1, level2);
}

void gmSoundNode::SetMinDistance(float distance) {
  if (LibraryOn()) m_voice->SetMinDistance(distance);
}

void gmSoundNode::DoDoppler(bool enabled) {
  if (LibraryOn()) m_voice->SetDopplerState(enabled);
}

void gmSoundNode::SetListenerVolume(float volume) {
  const float option = gmSoundVolume::ForSound(gmSoundVolume::Rule_Node, m_soundID);
  // The unscaled volume is kept: 0.5 with an option of 0.5 gives loudness 0.25, while
  // GetListenerVolume returns 0.5.
  m_listenerVolume = volume;
  if (LibraryOn()) m_voice->SetLoudness(volume * option);
}

void gmSoundNode::SetEmitterVolume(float volume, bool apply) {
  m_emitterVolume = volume;
  if (apply) SetListenerVolume(volume);
}

// Resets the fields only; a playing voice is neither stopped nor changed, so Stop has to come
// first if it must fall silent.
void gmSoundNode::ResetAll() {
  m_position = mlVector3DZero;
  m_soundID = gmSoundID_None;
  m_priority = 0;
  m_state = 0;
  m_uniqueID = 0;
  m_emitterVolume = 0.0f;
  m_listenerVolume = 0.0f;
  m_pitch = 1.0f;
}

void gmSoundNode::PauseAllSounds(bool pause) {
  gmSoundNodesPause(gmSoundNodeImpl::AllSoundNodes(), pause);
}

const std::vector<gmSoundNode*>& gmSoundNode::GetAllSoundNodes() {
  return gmSoundNodeImpl::AllSoundNodes();
}
