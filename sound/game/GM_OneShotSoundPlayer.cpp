/*
 * Plays short sounds on two fixed node pools, one positional and one not, and names each started
 * sound by an ID from one rising counter. A play picks a free node or takes over a busy one, sets
 * it up, starts it and returns the ID, which the setters, StopVoice and IsVoicePlaying later look
 * up among the nodes in use. Update ages the nodes and frees the silent ones, then plays the
 * delayed sounds that are due, then moves the pitches. Startup has to come before any play,
 * because the pools and the instance exist only between it and Shutdown.
 */
#include "sound/game/GM_OneShotSoundPlayer.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_SoundBend.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"

#include <algorithm>
#include <cmath>

namespace gmOneShotSoundPlayerImpl {

// Node states: three settling frames after Play, then playing; from the first silent update the state
// counts up, and the node is freed when it would reach kFreedState.
constexpr SoundNodeState kPlayingState = 4;
constexpr SoundNodeState kFirstSilentState = 5;
constexpr SoundNodeState kFreedState = 25;
// Zone -2: the zones find the node's zone from its own position.
constexpr int kZoneFromPosition = -2;
// Stems that the plays reject.
constexpr int kRejectedPositional =
    gmSoundList::Stem_Dialogue | gmSoundList::Stem_Looping | gmSoundList::Stem_NotPositional;
constexpr int kRejectedImmediate = gmSoundList::Stem_Looping;

// The message goes out first because qorFatalErrorMinimal does not come back.
[[noreturn]] void Fatal(const char* line) {
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

// PlayVoice returns 0 when it refuses a sound, so a caller must test that result before handing it
// to a method that looks a voice up: 0 ends the program here.
void CheckID(unsigned int id, const char* operation) {
  if (id != 0) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmOneShotSoundPlayer::%s: unique ID 0 names no sound\n", operation));
  qorFatalErrorMinimal();
}

// One stem bit in common with the mask is enough to reject. GetSoundStem itself stops the program
// for an ID without parameters, so after this check the plays can rely on the sound being defined.
void CheckStem(gmSoundID id, int rejected, const char* play) {
  const int stem = gmSoundList::GetSoundStem(id);
  if ((stem & rejected) == 0) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmOneShotSoundPlayer::%s: sound \"%s\" has stem %d, which this play rejects\n",
                                     play, gmSoundList::GetSoundIDName(id), stem));
  qorFatalErrorMinimal();
}

// One update of a node's life state from what its voice says.
template <class Node>
void AdvanceState(Node& node, gmSoundID id) {
  // State 0 is a free node and stays 0 until a play takes it. States 1 to 3 count up without
  // asking the voice, so a voice that has not begun to sound is not mistaken for one that has
  // ended.
  const SoundNodeState state = node.GetSoundNodeState();
  if (state == 0) return;
  if (state < kPlayingState) {
    node.SetSoundNodeState(state + 1);
    return;
  }
  const bool sequence = (gmSoundList::GetSoundStem(id) & gmSoundList::Stem_Sequence) != 0;
  const bool sounding = sequence ? node.IsSequencePlaying(true) : node.IsSoundPlaying(true);
  if (state == kPlayingState) {
    if (!sounding) node.SetSoundNodeState(kFirstSilentState);
  } else if (sounding) {
    // Sound heard during the silent count puts the node back to 4 and the count starts over, so
    // only unbroken silence frees a node.
    node.SetSoundNodeState(kPlayingState);
  } else if (state + 1 >= kFreedState) {
    // Silence moves the state from 4 to 5, then one step per update up to 24, and the next silent
    // update stops the node: 21 silent updates in a row.
    node.Stop();
  } else {
    node.SetSoundNodeState(state + 1);
  }
}

}  // namespace gmOneShotSoundPlayerImpl

gmSoundNode* gmOneShotSoundPlayer::s_oneShotNodeList = nullptr;
gmSoundNodeImmediate* gmOneShotSoundPlayer::s_immediateNodeList = nullptr;
// Both pools draw from this counter, so an ID names one voice of either kind and a smaller ID
// means an older voice. It starts at 1 because 0 stands for no sound.
unsigned int gmOneShotSoundPlayer::s_uniqueID = 1;
gmOneShotSoundPlayer* gmOneShotSoundPlayer::s_instance = nullptr;

gmOneShotSoundPlayer::gmOneShotSoundPlayer() : m_bendyState(BendyState_Idle), m_bendyTime(0.0f) {}

void gmOneShotSoundPlayer::Startup() {
  if (s_instance) gmOneShotSoundPlayerImpl::Fatal("gmOneShotSoundPlayer: started twice\n");
  s_instance = new gmOneShotSoundPlayer();
  s_oneShotNodeList = new gmSoundNode[kPositionalNodeCount];
  s_immediateNodeList = new gmSoundNodeImmediate[kImmediateNodeCount];
  s_uniqueID = 1;
  // PlayVoiceDelayed caps the queue at this same size, so adding an entry does not have to grow
  // the storage.
  s_instance->m_delayQueue.reserve(kDelayQueueSize);
}

void gmOneShotSoundPlayer::Shutdown() {
  if (!s_instance) gmOneShotSoundPlayerImpl::Fatal("gmOneShotSoundPlayer: shut down without start-up\n");
  // The voices are stopped while the nodes still exist; the arrays and then the instance go
  // afterwards.
  for (int i = 0; i < kPositionalNodeCount; ++i) s_oneShotNodeList[i].Stop();
  for (int i = 0; i < kImmediateNodeCount; ++i) s_immediateNodeList[i].Stop();
  delete[] s_oneShotNodeList;
  s_oneShotNodeList = nullptr;
  delete[] s_immediateNodeList;
  s_immediateNodeList = nullptr;
  delete s_instance;
  s_instance = nullptr;
}

// The index is not checked: it must lie in 0 to 34, and Startup must have run.
gmSoundNode& gmOneShotSoundPlayer::GetNode(int index) {
  return s_oneShotNodeList[index];
}

gmSoundNodeImmediate& gmOneShotSoundPlayer::GetImmediateNode(int index) {
  return s_immediateNodeList[index];
}

// Without a sound system, effects count as not muted.
bool gmOneShotSoundPlayer::EffectsMuted() {
  const gmSoundSystem3* system = gmSoundSystem3::Instance();
  return system && system->IsSFXMuted();
}

// While the bend is in any state but idle, a new sound starts at 0.4 of its own pitch, held within
// 0.25 to 4.0, so that it fits the voices already bent. A pitch of 1.0 gives 0.4, and 0.5 gives
// 0.2, which is raised to 0.25.
float gmOneShotSoundPlayer::ChoosePitch(gmSoundID id, bool ignorePitchBend) const {
  const float pitch = gmSoundList::GetPitchBend(id);
  if (m_bendyState == BendyState_Idle || ignorePitchBend) return pitch;
  return std::clamp(pitch * c_bendyTargetPitchDown, c_minPitch, c_maxPitch);
}

unsigned int gmOneShotSoundPlayer::PlayVoice(gmSoundID id, const mlVector3D& position, bool doppler,
                                             gmSoundList::soundPriority priority, bool noZone, bool ignorePitchBend) {
  using namespace gmOneShotSoundPlayerImpl;
  CheckStem(id, kRejectedPositional, "PlayVoice");
  // The first free node ends the search. Otherwise the loop has seen the whole pool, and the
  // candidate is the node with the largest priority number, among equals the one with the smallest
  // ID, which is the oldest.
  gmSoundNode* chosen = nullptr;
  int candidate = 0;
  gmSoundList::soundPriority candidatePriority = 0;
  for (int i = 0; i < kPositionalNodeCount; ++i) {
    gmSoundNode& node = s_oneShotNodeList[i];
    if (node.GetSoundNodeState() == 0) {
      chosen = &node;
      break;
    }
    const gmSoundList::soundPriority p = node.GetPriority();
    if (p > candidatePriority ||
        (p == candidatePriority && node.GetUniqueID() < s_oneShotNodeList[candidate].GetUniqueID())) {
      candidate = i;
      candidatePriority = p;
    }
  }
  if (!chosen) {
    // A larger number means a less important sound. If the largest number in use is 3, a request
    // with 4 is refused, while one with 3 or less takes over the oldest voice of priority 3.
    if (candidatePriority < priority) return 0;
    chosen = &s_oneShotNodeList[candidate];
    chosen->Stop();
  }
  chosen->SetPosition(position);
  chosen->SetSoundID(id);
  chosen->SetPriority(priority);
  chosen->SetUniqueID(s_uniqueID);
  chosen->SetPitchBend(ChoosePitch(id, ignorePitchBend));
  chosen->SetPositionBehaviour(nullptr);
  chosen->DoDoppler(doppler);
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(id);
  if (!parameters) return 0;
  // The emitter volume holds the sound's real volume even while effects are muted; MuteSounds
  // reads it back to restore the listener volume.
  chosen->SetEmitterVolume(parameters->Volume, false);
  auto zones = gmSoundSystem3::Hooks().calculateEffectAndPlay;
  if (!noZone && zones) {
    // The node is complete before the hook sees it, since the zone is found from the position set
    // above. No Play call follows on this path: starting the voice is left to the hook.
    zones(*chosen, kZoneFromPosition, true, mlVector3DZero);
  } else {
    chosen->SetEffectsMixLevel(0.0f, 1.0f);
    chosen->SetListenerVolume(EffectsMuted() ? 0.0f : parameters->Volume);
    chosen->Play();
  }
  // The counter moves on only here, so a refused play uses up no ID.
  return s_uniqueID++;
}

unsigned int gmOneShotSoundPlayer::PlayVoiceImmediate(gmSoundID id, float angle, bool ignorePitchBend) {
  using namespace gmOneShotSoundPlayerImpl;
  CheckStem(id, kRejectedImmediate, "PlayVoiceImmediate");
  gmSoundNodeImmediate* chosen = nullptr;
  for (int i = 0; i < kImmediateNodeCount && !chosen; ++i)
    if (s_immediateNodeList[i].GetSoundNodeState() == 0) chosen = &s_immediateNodeList[i];
  // Priorities play no part in this pool: with no free node, the one with the smallest ID, the
  // oldest, is stopped and reused.
  if (!chosen) {
    chosen = &s_immediateNodeList[0];
    for (int i = 1; i < kImmediateNodeCount; ++i)
      if (s_immediateNodeList[i].GetUniqueID() < chosen->GetUniqueID()) chosen = &s_immediateNodeList[i];
    chosen->Stop();
  }
  chosen->SetSoundToPlay(id);
  chosen->SetAngle(angle);
  chosen->SetUniqueID(s_uniqueID);
  chosen->SetEffectsMixLevel(0.0f, 1.0f);
  chosen->SetPitchBend(ChoosePitch(id, ignorePitchBend));
  // The pointer needs no test, because CheckStem has already stopped the program for a sound
  // without parameters.
  const float volume = gmSoundList::GetPlaybackParameters(id)->Volume;
  if (EffectsMuted()) {
    // The real volume is kept aside while the voice plays at 0, so that unmuting has a volume to
    // go back to.
    chosen->SetSavedVolume(volume);
    chosen->SetVolume(0.0f);
  } else {
    chosen->SetVolume(volume);
  }
  chosen->Play();
  // This runs whether or not effects are muted, so creatures can react to a sound that is played
  // at volume 0.
  InformAIOfImmediateSound(id);
  return s_uniqueID++;
}

// The stem is not checked here but in PlayVoice, when the delay has run out, so a rejected stem
// stops the program only then.
void gmOneShotSoundPlayer::PlayVoiceDelayed(gmSoundID id, const mlVector3D& position, float delay, bool doppler,
                                            gmSoundList::soundPriority priority, bool noZone, bool ignorePitchBend) {
  if (static_cast<int>(m_delayQueue.size()) >= kDelayQueueSize) return;
  m_delayQueue.push_back(playParams{id, position, doppler, priority, noZone, ignorePitchBend, delay});
}

// A node in state 0 is passed over, so the ID of a voice that has ended is not found even if the
// node still carries it.
gmSoundNode* gmOneShotSoundPlayer::FindNode(unsigned int id) const {
  for (int i = 0; i < kPositionalNodeCount; ++i) {
    gmSoundNode& node = s_oneShotNodeList[i];
    if (node.GetSoundNodeState() != 0 && node.GetUniqueID() == id) return &node;
  }
  return nullptr;
}

gmSoundNodeImmediate* gmOneShotSoundPlayer::FindImmediateNode(unsigned int id) const {
  return gmSoundNodeImmediate::FindInUse(s_immediateNodeList, kImmediateNodeCount, id);
}

// The answer comes from the node state and not from the voice itself, so it is true during the
// settling frames and stays true through the silent count until Update frees the node.
bool gmOneShotSoundPlayer::IsVoicePlaying(unsigned int id, bool immediate) {
  gmOneShotSoundPlayerImpl::CheckID(id, "IsVoicePlaying");
  if (!immediate && FindNode(id)) return true;
  return FindImmediateNode(id) != nullptr;
}

// Returns the ID when a node was found and 0 when the voice has ended. The pitch is passed on
// without a clamp, and a running bend changes it again at the next Update.
unsigned int gmOneShotSoundPlayer::SetVoicePitch(unsigned int id, float pitch, bool immediate) {
  gmOneShotSoundPlayerImpl::CheckID(id, "SetVoicePitch");
  if (gmSoundNode* node = immediate ? nullptr : FindNode(id)) {
    node->SetPitchBend(pitch);
    return id;
  }
  if (gmSoundNodeImmediate* node = FindImmediateNode(id)) {
    node->SetPitchBend(pitch);
    return id;
  }
  return 0;
}

unsigned int gmOneShotSoundPlayer::SetVoiceVolume(unsigned int id, float volume, bool immediate) {
  gmOneShotSoundPlayerImpl::CheckID(id, "SetVoiceVolume");
  const bool muted = EffectsMuted();
  if (gmSoundNode* node = immediate ? nullptr : FindNode(id)) {
    // While muted the flag is false and only the emitter volume is meant to change;
    // MuteSounds(false) later copies it to the listener volume.
    node->SetEmitterVolume(volume, !muted);
    return id;
  }
  if (gmSoundNodeImmediate* node = FindImmediateNode(id)) {
    if (muted)
      node->SetSavedVolume(volume);
    else
      node->SetVolume(volume);
    return id;
  }
  return 0;
}

// Only the positional pool is searched, so the ID of an immediate voice gives 0.
unsigned int gmOneShotSoundPlayer::SetVoicePosition(unsigned int id, const mlVector3D& position) {
  gmOneShotSoundPlayerImpl::CheckID(id, "SetVoicePosition");
  gmSoundNode* node = FindNode(id);
  if (!node) return 0;
  node->SetPosition(position);
  return id;
}

// An ID whose voice has already ended does nothing, unlike 0, which stops the program.
void gmOneShotSoundPlayer::StopVoice(unsigned int id, bool immediate) {
  gmOneShotSoundPlayerImpl::CheckID(id, "StopVoice");
  if (gmSoundNode* node = immediate ? nullptr : FindNode(id)) {
    node->Stop();
    return;
  }
  if (gmSoundNodeImmediate* node = FindImmediateNode(id)) node->Stop();
}

// Nodes are aged before the delayed sounds are played, so a node freed in this update can take one
// of them. The bend comes last and so also reaches the voices just started.
void gmOneShotSoundPlayer::Update(float dt) {
  for (int i = 0; i < kPositionalNodeCount; ++i)
    gmOneShotSoundPlayerImpl::AdvanceState(s_oneShotNodeList[i], s_oneShotNodeList[i].GetSoundID());
  for (int i = 0; i < kImmediateNodeCount; ++i)
    gmOneShotSoundPlayerImpl::AdvanceState(s_immediateNodeList[i], s_immediateNodeList[i].GetSoundToPlay());
  for (playParams& entry : m_delayQueue) {
    if (entry.soundID == gmSoundID_None) continue;
    entry.delay -= dt;
    // A delay that lands exactly on 0 waits one more update: 0.5 with steps of 0.25 goes to 0.25,
    // then 0, then -0.25, and plays on the third.
    if (entry.delay >= 0.0f) continue;
    const playParams play = entry;
    // The entry is only marked here and erased after the loop, since erasing would upset the
    // iteration. The copy keeps the sound ID that the mark overwrites.
    entry.soundID = gmSoundID_None;
    // The returned ID is dropped, so a delayed voice cannot be steered later, and one refused for
    // its priority is not tried again.
    PlayVoice(play.soundID, play.position, play.doppler, play.priority, play.noZone, play.ignorePitchBend);
  }
  m_delayQueue.erase(std::remove_if(m_delayQueue.begin(), m_delayQueue.end(),
                                    [](const playParams& entry) { return entry.soundID == gmSoundID_None; }),
                     m_delayQueue.end());
  UpdateBendy(dt);
}

void gmOneShotSoundPlayer::UpdateBendy(float dt) {
  if (m_bendyState == BendyState_Bending) {
    m_bendyTime += dt;
    // The state changes before the loops run, so the update that passes 2.5 seconds still bends
    // once more; after that the held pitches are left alone.
    if (m_bendyTime > c_bendyPitchDownTime) m_bendyState = BendyState_Held;
    // Each step multiplies by 1 - dt and stops at 0.4: with dt 0.1 a pitch of 1.0 goes to 0.9,
    // then 0.81. Even a pitch of 4.0 gets down to 0.4 in about 2.3 seconds, inside the 2.5
    // allowed.
    auto bend = [dt](float pitch) { return gmSoundBend::Down(pitch, dt); };
    for (int i = 0; i < kPositionalNodeCount; ++i) {
      gmSoundNode& node = s_oneShotNodeList[i];
      if (node.GetSoundNodeState() != 0) node.SetPitchBend(bend(node.GetPitchBend()));
    }
    for (int i = 0; i < kImmediateNodeCount; ++i) {
      gmSoundNodeImmediate& node = s_immediateNodeList[i];
      // Fusebond keeps its pitch in the immediate pool, both on the way down and on the way back.
      if (node.GetSoundNodeState() != 0 && node.GetSoundToPlay() != gmSoundID_Fusebond)
        node.SetPitchBend(bend(node.GetPitchBend()));
    }
  } else if (m_bendyState == BendyState_Returning) {
    m_bendyTime += dt;
    if (m_bendyTime > c_bendyPitchUpTime) m_bendyState = BendyState_Idle;
    // The return is linear: each update adds dt, and a pitch that lands within 0.04 of the target
    // takes it exactly.
    auto back = [dt](float pitch, float target) { return gmSoundBend::Back(pitch, dt, target); };
    for (int i = 0; i < kPositionalNodeCount; ++i) {
      gmSoundNode& node = s_oneShotNodeList[i];
      if (node.GetSoundNodeState() != 0)
        node.SetPitchBend(back(node.GetPitchBend(), gmSoundList::GetPitchBend(node.GetSoundID())));
    }
    for (int i = 0; i < kImmediateNodeCount; ++i) {
      gmSoundNodeImmediate& node = s_immediateNodeList[i];
      if (node.GetSoundNodeState() != 0 && node.GetSoundToPlay() != gmSoundID_Fusebond)
        node.SetPitchBend(back(node.GetPitchBend(), gmSoundList::GetPitchBend(node.GetSoundToPlay())));
    }
  }
}

// Unlike Shutdown this keeps the pools and the ID counter, so play can go on at once. m_bendyTime
// may stay as it is, because starting or stopping the bend sets it to 0.
void gmOneShotSoundPlayer::Suspend() {
  for (int i = 0; i < kPositionalNodeCount; ++i) s_oneShotNodeList[i].Stop();
  for (int i = 0; i < kImmediateNodeCount; ++i) s_immediateNodeList[i].Stop();
  m_delayQueue.clear();
  m_bendyState = BendyState_Idle;
}

void gmOneShotSoundPlayer::MuteSounds(bool mute) {
  for (int i = 0; i < kPositionalNodeCount; ++i) {
    gmSoundNode& node = s_oneShotNodeList[i];
    // Unmuting needs no saved value here, since the emitter volume was not touched by the mute.
    if (node.GetSoundNodeState() != 0) node.SetListenerVolume(mute ? 0.0f : node.GetEmitterVolume());
  }
  for (int i = 0; i < kImmediateNodeCount; ++i) {
    gmSoundNodeImmediate& node = s_immediateNodeList[i];
    if (node.GetSoundNodeState() != 0) node.Mute(mute);
  }
  // Sounds waiting at the moment of muting are lost, and unmuting does not bring them back.
  if (mute) m_delayQueue.clear();
}

void gmOneShotSoundPlayer::StartSoundBendy() {
  m_bendyState = BendyState_Bending;
  m_bendyTime = 0.0f;
}

// From here UpdateBendy raises the pitches for half a second and then goes idle. New sounds still
// start bent until that happens.
void gmOneShotSoundPlayer::StopSoundBendy() {
  m_bendyState = BendyState_Returning;
  m_bendyTime = 0.0f;
}

// Walks the creatures that the hook lists and alerts those that listen, are in range and would
// hear the sound at a loudness above 0. The sound has no position of its own, so microphone 0 is
// given as its place.
void gmOneShotSoundPlayer::InformAIOfImmediateSound(gmSoundID id) {
  using namespace gmOneShotSoundPlayerImpl;
  const int stem = gmSoundList::GetSoundStem(id);
  if ((stem & gmSoundList::Stem_AlertsAI) == 0) return;
  const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  if (!hooks.nextSoundHearer || !hooks.alertToSound) return;
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(id);
  const mlVector3D listener = gmSoundSystem3::GetMicrophonePosition(0);
  // The cursor starts as null and belongs to the hook, which moves it on with each call and
  // returns false at the end.
  void* cursor = nullptr;
  gmSoundHearer hearer;
  while (hooks.nextSoundHearer(cursor, hearer)) {
    // Both sides are squared distances, so no root is needed for creatures out of range; one
    // exactly at its range still hears.
    if (!hearer.Listens() || hearer.opponentDistanceSquared > hearer.hearingRangeSquared) continue;
    const float occlusion = hooks.occlusionFromListener ? hooks.occlusionFromListener(hearer.position) : 1.0f;
    const float squaredDistance = hearer.opponentDistanceSquared;
    // Full strength up to MinDist, then falling with distance: MinDist 5 at squared distance 100
    // gives 5 / 10 = 0.5. With volume 0.8 and occlusion 1 the loudness is 0.4.
    const float reach = std::clamp(parameters->MinDist / std::sqrt(squaredDistance), 0.0f, 1.0f);
    const float loudness = occlusion * parameters->Volume * reach;
    if (loudness > 0.0f)
      hooks.alertToSound(hearer.knowledgeModel, listener, (stem & gmSoundList::Stem_AlertFlag) != 0, loudness,
                         squaredDistance);
  }
}
