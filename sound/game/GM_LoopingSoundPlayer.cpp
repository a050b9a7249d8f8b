/*
 * Keeps two arrays for as long as the player is started: positional slots that each own a node,
 * and non-positional nodes. A play call claims a free place, fills its node, starts it and returns
 * an ID; the setters and StopVoice find the sound again by that ID. Sounds placed in the level
 * take another path: Initialise only fills their slots, and Update starts them once the level
 * clock has passed their delay. Update also moves the pitch bend along and ends a timed mute.
 * Startup has to come first, since the arrays are null pointers until then.
 */
#include "sound/game/GM_LoopingSoundPlayer.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundBend.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "sound/library/AU_BoxPositionBehaviour.h"

#include <algorithm>
#include <cmath>

namespace gmLoopingSoundPlayerImpl {

const char kSoundPointType[] = "SoundPoint";
const char kSoundBoxType[] = "SoundBox";
// "Ambience" -1: the looping player's; 0 or more: the ambience manager's.
constexpr int kNotAmbience = -1;
// Either bit is enough to bar a sound from PlayVoice and PlayVoiceBehaviour. PlayVoiceImmediate
// makes no such test.
constexpr int kRejectedStems = gmSoundList::Stem_Dialogue | gmSoundList::Stem_NotPositional;

[[noreturn]] void Fatal(const char* line) {
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

// s_uniqueID starts at 1 and a play that finds no parameters returns 0, so 0 reaching a setter
// means the caller kept the result of a failed play.
void CheckID(unsigned int id, const char* operation) {
  if (id != 0) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmLoopingSoundPlayer::%s: unique ID 0 names no sound\n", operation));
  qorFatalErrorMinimal();
}

void CheckStem(gmSoundID id, const char* play) {
  const int stem = gmSoundList::GetSoundStem(id);
  if ((stem & kRejectedStems) == 0) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmLoopingSoundPlayer::%s: sound \"%s\" has stem %d, which this play rejects\n",
                                     play, gmSoundList::GetSoundIDName(id), stem));
  qorFatalErrorMinimal();
}

// Without a sound system the effects count as not muted.
bool EffectsMuted() {
  const gmSoundSystem3* system = gmSoundSystem3::Instance();
  return system && system->IsSFXMuted();
}

// With a zone manager the mix, the volume and the start are left to it. Without one the node gets
// the fixed mix 0 and 1. A muted sound is still started, at listener volume 0, so that
// MuteSounds(false) can later raise it to its emitter volume.
void CalculateEffectAndPlay(gmSoundNode& node, int zone, bool useNodePosition, const mlVector3D& position) {
  if (gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance()) {
    zones->CalculateEffectAndPlay(node, zone, useNodePosition, position);
    return;
  }
  node.SetEffectsMixLevel(0.0f, 1.0f);
  node.SetListenerVolume(EffectsMuted() ? 0.0f : node.GetEmitterVolume());
  node.Play();
}

}  // namespace gmLoopingSoundPlayerImpl

gmLoopingSoundPlayer::loopingSoundParams* gmLoopingSoundPlayer::s_loopingSoundList = nullptr;
gmSoundNodeImmediate* gmLoopingSoundPlayer::s_immediateSoundList = nullptr;
// One counter serves slots and immediate nodes, so a search through both kinds for an ID finds
// only the sound it was given to.
unsigned int gmLoopingSoundPlayer::s_uniqueID = 1;
gmLoopingSoundPlayer* gmLoopingSoundPlayer::s_instance = nullptr;

// The node is made once and stays with the slot; freeing a slot resets the node instead of
// deleting it. Flag_Pans is the default, which keeps Update from moving sounds started by the play
// calls.
gmLoopingSoundPlayer::loopingSoundParams::loopingSoundParams()
    : node(new gmSoundNode()),
      behaviour(nullptr),
      zoneID(-1),
      depthInZone(-1.0f),
      playDelay(0.0f),
      flags(Flag_Pans),
      position(mlVector3DZero) {}

// Detaches the behaviour first, so the node holds no pointer to it while both are deleted. The
// node may also point to a caller's behaviour from PlayVoiceBehaviour; that one is detached but
// not deleted.
gmLoopingSoundPlayer::loopingSoundParams::~loopingSoundParams() {
  if (node) node->SetPositionBehaviour(nullptr);
  delete behaviour;
  delete node;
}

gmLoopingSoundPlayer::gmLoopingSoundPlayer()
    : m_levelClock(0.0f), m_bendyState(BendyState_Idle), m_bendyTime(0.0f), m_muteCounter(0) {}

void gmLoopingSoundPlayer::Startup() {
  if (s_instance) gmLoopingSoundPlayerImpl::Fatal("gmLoopingSoundPlayer: started twice\n");
  s_instance = new gmLoopingSoundPlayer();
  s_loopingSoundList = new loopingSoundParams[kSlotCount];
  s_immediateSoundList = new gmSoundNodeImmediate[kImmediateNodeCount];
  s_uniqueID = 1;
  // Has to follow the allocation, because it walks the slots through s_loopingSoundList.
  s_instance->ClearLevelData();
}

void gmLoopingSoundPlayer::Shutdown() {
  if (!s_instance) gmLoopingSoundPlayerImpl::Fatal("gmLoopingSoundPlayer: shut down without start-up\n");
  // Everything is stopped before the arrays go. Deleting the slot array then runs the slot
  // destructors, which delete the nodes and the box behaviours.
  for (int i = 0; i < kSlotCount; ++i) s_loopingSoundList[i].node->Stop();
  for (int i = 0; i < kImmediateNodeCount; ++i) s_immediateSoundList[i].Stop();
  delete[] s_loopingSoundList;
  s_loopingSoundList = nullptr;
  delete[] s_immediateSoundList;
  s_immediateSoundList = nullptr;
  delete s_instance;
  s_instance = nullptr;
}

// The index is not checked: it must lie in 0 to kSlotCount - 1, and the player must be started.
gmLoopingSoundPlayer::loopingSoundParams& gmLoopingSoundPlayer::GetSlot(int index) {
  return s_loopingSoundList[index];
}

gmSoundNodeImmediate& gmLoopingSoundPlayer::GetImmediateNode(int index) {
  return s_immediateSoundList[index];
}

// Writing Flag_Pans alone clears Flag_InUse, which makes the slot visible to FindFreeSlot again
// and hides it from FindSlot. The position is left as it was, since each way of filling a slot
// writes it anew.
void gmLoopingSoundPlayer::FreeSlot(loopingSoundParams& slot, bool deleteBehaviour) {
  slot.node->Stop();
  slot.node->SetPositionBehaviour(nullptr);
  slot.node->ResetAll();
  slot.node->SetPitchBend(1.0f);
  if (deleteBehaviour) {
    delete slot.behaviour;
    slot.behaviour = nullptr;
  }
  slot.zoneID = -1;
  slot.depthInZone = -1.0f;
  slot.playDelay = 0.0f;
  slot.flags = Flag_Pans;
}

// Takes the first free place that is silent. A freed place can still be sounding, so when no
// silent one is left the free place with the lowest ID is reused, the one started longest ago. If
// free slots 3, 7 and 9 still sound with IDs 41, 18 and 30, the result is 7. Nothing is marked
// here: the caller must set Flag_InUse on a slot before the next search.
int gmLoopingSoundPlayer::FindFreeSlot(bool immediate) {
  int oldest = -1;
  unsigned int oldestID = 0;
  const int count = immediate ? kImmediateNodeCount : kSlotCount;
  for (int i = 0; i < count; ++i) {
    unsigned int uniqueID;
    bool sounding;
    if (immediate) {
      const gmSoundNodeImmediate& node = s_immediateSoundList[i];
      if (node.GetSoundNodeState() != 0) continue;
      uniqueID = node.GetUniqueID();
      sounding = node.IsSoundPlaying(true);
    } else {
      const loopingSoundParams& slot = s_loopingSoundList[i];
      if (slot.flags & Flag_InUse) continue;
      uniqueID = slot.node->GetUniqueID();
      sounding = slot.node->IsSoundPlaying(true);
    }
    if (!sounding) return i;
    if (oldest < 0 || uniqueID < oldestID) {
      oldest = i;
      oldestID = uniqueID;
    }
  }
  if (oldest >= 0) return oldest;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLoopingSoundPlayer: all %d %s looping sounds are in use\n", count, immediate ? "immediate" : "positional"));
  qorFatalErrorMinimal();
}

float gmLoopingSoundPlayer::ChoosePitch(gmSoundID id, bool ignorePitchBend) const {
  const float pitch = gmSoundList::GetPitchBend(id);
  if (m_bendyState != BendyState_Held || ignorePitchBend) return pitch;
  return std::clamp(pitch * c_bendyTargetPitchDown, c_minPitch, c_maxPitch);
}

void gmLoopingSoundPlayer::LookUpZone(loopingSoundParams& slot, const mlVector3D& position) {
  gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance();
  // Without a zone manager the slot keeps the zone it has, which is -1 after FreeSlot.
  if (!zones) return;
  bool inBand = false;
  slot.zoneID = zones->GetZoneIDFromPosition(position, inBand, gmSoundZoneManager_PS2::kAnyZone);
  if (inBand) slot.depthInZone = zones->FindZoneFromID(slot.zoneID)->HowFarInThreshold(position);
}

// The node is filled completely before it is started, because the zone manager and Play work from
// what the node holds by then.
unsigned int gmLoopingSoundPlayer::PlayVoice(gmSoundID id, const mlVector3D& position, bool doppler,
                                             gmSoundList::soundPriority priority, bool noZone, bool ignorePitchBend) {
  using namespace gmLoopingSoundPlayerImpl;
  CheckStem(id, "PlayVoice");
  loopingSoundParams& slot = s_loopingSoundList[FindFreeSlot(false)];
  slot.flags |= Flag_InUse;
  if (!noZone) LookUpZone(slot, position);
  gmSoundNode& node = *slot.node;
  slot.position = position;
  node.SetPosition(position);
  node.SetSoundID(id);
  node.SetPriority(priority);
  node.SetUniqueID(s_uniqueID);
  node.SetPitchBend(ChoosePitch(id, ignorePitchBend));
  // The slot may still own the behaviour of a stopped box, but this sound has to follow the plain
  // position.
  node.SetPositionBehaviour(nullptr);
  node.DoDoppler(doppler);
  if (doppler) slot.flags |= Flag_Doppler;
  if (noZone) slot.flags |= Flag_NoZone;
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(id);
  if (!parameters) {
    // Nothing to play: the slot goes back rather than staying taken for good.
    FreeSlot(slot, false);
    // s_uniqueID has not moved on, so the next sound gets the number this one would have had.
    return 0;
  }
  node.SetEmitterVolume(parameters->Volume, false);
  // A sound without a zone bypasses the zone manager even when there is one. Flag_NoZone makes
  // SetVoicePosition skip the lookup later on as well.
  if (noZone) {
    node.SetEffectsMixLevel(0.0f, 1.0f);
    node.SetListenerVolume(EffectsMuted() ? 0.0f : parameters->Volume);
    node.Play();
  } else {
    gmLoopingSoundPlayerImpl::CalculateEffectAndPlay(node, slot.zoneID, true, mlVector3DZero);
  }
  slot.flags |= Flag_Playing;
  return s_uniqueID++;
}

// The behaviour is handed to the node but not stored in slot.behaviour, so freeing the slot never
// deletes it. It must stay alive until the sound is stopped, which detaches it. With a null
// behaviour the sound plays at the origin.
unsigned int gmLoopingSoundPlayer::PlayVoiceBehaviour(gmSoundID id, auPositionBehaviour* behaviour,
                                                      gmSoundList::soundPriority priority, bool ignorePitchBend) {
  using namespace gmLoopingSoundPlayerImpl;
  CheckStem(id, "PlayVoiceBehaviour");
  loopingSoundParams& slot = s_loopingSoundList[FindFreeSlot(false)];
  slot.flags |= Flag_InUse;
  gmSoundNode& node = *slot.node;
  const mlVector3D position = behaviour ? behaviour->GetPosition() : mlVector3DZero;
  slot.position = position;
  LookUpZone(slot, position);
  node.SetPosition(position);
  node.SetSoundID(id);
  node.SetPriority(priority);
  node.SetUniqueID(s_uniqueID);
  node.SetPitchBend(ChoosePitch(id, ignorePitchBend));
  node.SetPositionBehaviour(behaviour);
  node.DoDoppler(true);
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(id);
  if (!parameters) {
    FreeSlot(slot, false);
    return 0;
  }
  node.SetEmitterVolume(parameters->Volume, false);
  gmLoopingSoundPlayerImpl::CalculateEffectAndPlay(node, slot.zoneID, true, mlVector3DZero);
  slot.flags |= Flag_Playing;
  return s_uniqueID++;
}

// Unlike the positional plays this one does not give up when the sound has no parameters: it plays
// at volume 0 and still returns a valid ID.
unsigned int gmLoopingSoundPlayer::PlayVoiceImmediate(gmSoundID id, float angle, bool ignorePitchBend) {
  gmSoundNodeImmediate& node = s_immediateSoundList[FindFreeSlot(true)];
  node.SetSoundToPlay(id);
  node.SetAngle(angle);
  node.SetUniqueID(s_uniqueID);
  node.SetEffectsMixLevel(0.0f, 1.0f);
  node.SetPitchBend(ChoosePitch(id, ignorePitchBend));
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(id);
  const float volume = parameters ? parameters->Volume : 0.0f;
  if (gmLoopingSoundPlayerImpl::EffectsMuted()) {
    // While effects are muted the real volume goes into the saved volume, as in SetVoiceVolume,
    // and the node itself starts at 0.
    node.SetSavedVolume(volume);
    node.SetVolume(0.0f);
  } else {
    node.SetVolume(volume);
  }
  node.Play();
  if (gmOneShotSoundPlayer* oneShots = gmOneShotSoundPlayer::Instance()) oneShots->InformAIOfImmediateSound(id);
  return s_uniqueID++;
}

// Testing Flag_InUse keeps the ID of a stopped sound from being matched through its freed slot.
gmLoopingSoundPlayer::loopingSoundParams* gmLoopingSoundPlayer::FindSlot(unsigned int id) const {
  for (int i = 0; i < kSlotCount; ++i) {
    loopingSoundParams& slot = s_loopingSoundList[i];
    if ((slot.flags & Flag_InUse) && slot.node->GetUniqueID() == id) return &slot;
  }
  return nullptr;
}

gmSoundNodeImmediate* gmLoopingSoundPlayer::FindImmediateNode(unsigned int id) const {
  return gmSoundNodeImmediate::FindInUse(s_immediateSoundList, kImmediateNodeCount, id);
}

// With `immediate` false the slots are searched first and then the immediate nodes; true skips the
// slots. A box's behaviour outlives the stop: it is deleted by StopAllVoices, by ClearLevelData,
// or when another box is placed in the slot.
void gmLoopingSoundPlayer::StopVoice(unsigned int id, bool immediate) {
  gmLoopingSoundPlayerImpl::CheckID(id, "StopVoice");
  if (loopingSoundParams* slot = immediate ? nullptr : FindSlot(id)) {
    FreeSlot(*slot, false);
    return;
  }
  if (gmSoundNodeImmediate* node = FindImmediateNode(id)) node->Stop();
}

// Also stops the immediate nodes, which ClearLevelData does not do, and leaves the level clock
// running.
void gmLoopingSoundPlayer::StopAllVoices() {
  for (int i = 0; i < kSlotCount; ++i) {
    loopingSoundParams& slot = s_loopingSoundList[i];
    // A stopped box keeps its behaviour until here.
    if ((slot.flags & Flag_InUse) || slot.behaviour) FreeSlot(slot, true);
  }
  for (int i = 0; i < kImmediateNodeCount; ++i)
    if (s_immediateSoundList[i].GetSoundNodeState() != 0) s_immediateSoundList[i].Stop();
}

unsigned int gmLoopingSoundPlayer::SetVoicePosition(unsigned int id, const mlVector3D& position, bool keepZone) {
  gmLoopingSoundPlayerImpl::CheckID(id, "SetVoicePosition");
  loopingSoundParams* slot = FindSlot(id);
  if (!slot) return 0;
  slot->node->SetPosition(position);
  // The zone found at the start is kept when the caller asks for it or when the sound was started
  // without one.
  if (!(slot->flags & Flag_NoZone) && !keepZone) LookUpZone(*slot, position);
  return id;
}

// The ID comes back even when the bend keeps the pitch from being set, so a non-zero result only
// tells that the sound exists.
unsigned int gmLoopingSoundPlayer::SetVoicePitch(unsigned int id, float pitch, bool immediate) {
  gmLoopingSoundPlayerImpl::CheckID(id, "SetVoicePitch");
  loopingSoundParams* slot = immediate ? nullptr : FindSlot(id);
  gmSoundNodeImmediate* node = slot ? nullptr : FindImmediateNode(id);
  if (!slot && !node) return 0;
  // While the bend takes the pitch down it owns the pitch.
  if (m_bendyState == BendyState_Bending) return id;
  // In the held state a requested 1.5 becomes 0.6, while 0.5 would give 0.2 and is raised to 0.4.
  // The lower limit here is the bend target, not c_minPitch as in ChoosePitch.
  const float chosen = m_bendyState == BendyState_Held
                           ? std::clamp(pitch * c_bendyTargetPitchDown, c_bendyTargetPitchDown, c_maxPitch)
                           : pitch;
  if (slot)
    slot->node->SetPitchBend(chosen);
  else
    node->SetPitchBend(chosen);
  return id;
}

unsigned int gmLoopingSoundPlayer::SetVoiceVolume(unsigned int id, float volume, bool applyNow, bool immediate) {
  gmLoopingSoundPlayerImpl::CheckID(id, "SetVoiceVolume");
  const bool muted = gmLoopingSoundPlayerImpl::EffectsMuted();
  if (loopingSoundParams* slot = immediate ? nullptr : FindSlot(id)) {
    // While muted the volume is only stored in the node; MuteSounds(false) makes it heard by
    // copying the emitter volume to the listener volume.
    slot->node->SetEmitterVolume(volume, applyNow && !muted);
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

unsigned int gmLoopingSoundPlayer::SetVoiceMinimumDistance(unsigned int id, float distance) {
  gmLoopingSoundPlayerImpl::CheckID(id, "SetVoiceMinimumDistance");
  loopingSoundParams* slot = FindSlot(id);
  if (!slot) return 0;
  slot->node->SetMinDistance(distance);
  return id;
}

unsigned int gmLoopingSoundPlayer::SetVoiceEffectsMixLevel(unsigned int id, float level1, float level2,
                                                           bool immediate) {
  gmLoopingSoundPlayerImpl::CheckID(id, "SetVoiceEffectsMixLevel");
  if (loopingSoundParams* slot = immediate ? nullptr : FindSlot(id)) {
    slot->node->SetEffectsMixLevel(level1, level2);
    return id;
  }
  if (gmSoundNodeImmediate* node = FindImmediateNode(id)) {
    node->SetEffectsMixLevel(level1, level2);
    return id;
  }
  return 0;
}

// The emitter volume keeps a slot's real loudness and only the listener volume goes to 0, so
// unmuting needs no separate store. A positive `frames` limits the mute: with 3, the third Update
// from now unmutes. With 0 or less it lasts until the next call.
void gmLoopingSoundPlayer::MuteSounds(bool mute, int frames) {
  for (int i = 0; i < kSlotCount; ++i) {
    loopingSoundParams& slot = s_loopingSoundList[i];
    if (slot.flags & Flag_InUse) slot.node->SetListenerVolume(mute ? 0.0f : slot.node->GetEmitterVolume());
  }
  for (int i = 0; i < kImmediateNodeCount; ++i) {
    gmSoundNodeImmediate& node = s_immediateSoundList[i];
    if (node.GetSoundNodeState() != 0) node.Mute(mute);
  }
  m_muteCounter = mute ? frames : 0;
}

// Changes no pitch itself. UpdateBendy lowers the pitches for c_bendyPitchDownTime and then holds
// them until StopSoundBendy is called.
void gmLoopingSoundPlayer::StartSoundBendy() {
  m_bendyState = BendyState_Bending;
  m_bendyTime = 0.0f;
}

// Works from any state. Called during the way down, it turns back from the pitches reached so far.
void gmLoopingSoundPlayer::StopSoundBendy() {
  m_bendyState = BendyState_Returning;
  m_bendyTime = 0.0f;
}

void gmLoopingSoundPlayer::Suspend() {
  StopAllVoices();
  // The bend ends without a way back, since no sound is left to bend and new ones start at their
  // list pitch.
  m_bendyState = BendyState_Idle;
}

// Frees the slots that are not in use too, because they may still own the behaviour of a stopped
// box. The immediate nodes and the mute counter are left alone.
void gmLoopingSoundPlayer::ClearLevelData() {
  for (int i = 0; i < kSlotCount; ++i) FreeSlot(s_loopingSoundList[i], true);
  m_levelClock = 0.0f;
  m_bendyState = BendyState_Idle;
  m_bendyTime = 0.0f;
}

void gmLoopingSoundPlayer::Initialise() {
  using namespace gmLoopingSoundPlayerImpl;
  gmSoundLevelInfo* info = gmSoundLevelInfo::Instance();
  dbDatabase* database = info ? info->GetSoundLevelDB() : nullptr;
  // Set back before the database is looked at, so that a level without one also starts its clock
  // at 0.
  m_levelClock = 0.0f;
  if (!database) return;
  // The return value tells whether this call opened the frame. Only then is it closed below; a
  // frame the caller opened stays open.
  const bool opened = gmSoundSystem3::BeginFrameIfOutside();
  for (dbObject* object = database->GetFirstObjectNI(); object; object = database->GetNextObjectNI(object)) {
    const bool point = object->GetTypeName() == kSoundPointType;
    const bool box = object->GetTypeName() == kSoundBoxType;
    if ((!point && !box) || dbUtil::Get(object, "Ambience", kNotAmbience) != kNotAmbience) continue;
    PlaceLevelSound(*object, box);
  }
  if (opened) gmSoundSystem3::EndFrame();
}

// Fills a slot but does not start it: with Flag_InUse set and Flag_Playing clear, Update takes
// over and waits for the delay.
void gmLoopingSoundPlayer::PlaceLevelSound(const dbObject& object, bool box) {
  loopingSoundParams& slot = s_loopingSoundList[FindFreeSlot(false)];
  const gmSoundID id = gmSoundList::GetSoundIDFromString(dbUtil::Get(&object, "SoundName", qorString()));
  gmSoundNode& node = *slot.node;
  node.SetSoundID(id);
  slot.position = dbUtil::Get(&object, "Position", mlVector3DZero);
  if (box) {
    const mlQuaternion orientation = dbUtil::Get(&object, "Orientation", mlQuaternionIdentity);
    const mlVector3D radii = dbUtil::Get(&object, "BoxRadii", mlVector3DZero);
    // A box stopped earlier may have left its behaviour in this slot. FreeSlot has already
    // detached it from the node, so it can be deleted.
    delete slot.behaviour;
    auto* behaviour = new auBoxPositionBehaviour(mlTransform(orientation, slot.position, 1.0f), radii);
    behaviour->SetCalculationMode(auPositionBehaviour::CalculationMode_OnReferenceChange);
    behaviour->SetReferencePosition(gmSoundSystem3::GetMicrophonePosition(0));
    slot.behaviour = behaviour;
    node.SetPositionBehaviour(behaviour);
  } else {
    node.SetPosition(slot.position);
    node.SetPositionBehaviour(nullptr);
  }
  node.SetUniqueID(s_uniqueID++);
  slot.playDelay = dbUtil::Get(&object, "PlayDelay", 0.0f);
  slot.flags &= ~Flag_Playing;
  // Asks the node, not slot.position: for a box slot.position is only the centre, while the node
  // follows the behaviour. The behaviour or the position must therefore be set before this line.
  LookUpZone(slot, node.GetPosition());
  slot.flags |= Flag_InUse;
  if (dbUtil::Get(&object, "DoPan", true))
    slot.flags |= Flag_Pans;
  else
    slot.flags &= ~Flag_Pans;
  // A box runs with Doppler on its node but without Flag_Doppler. Only a point reads the setting,
  // which is off by default.
  bool doppler = true;
  if (!box) doppler = dbUtil::Get(&object, "DoDoppler", false);
  if (!box && doppler) slot.flags |= Flag_Doppler;
  if (!doppler) slot.flags &= ~Flag_Doppler;
  node.DoDoppler(doppler);
  node.SetPriority(kLevelSoundPriority);
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(id);
  // A sound without parameters still keeps its slot and is silent, unlike in PlayVoice, where the
  // slot is given back.
  node.SetEmitterVolume(parameters ? parameters->Volume : 0.0f, false);
  node.SetPitchBend(gmSoundList::GetPitchBend(id));
}

void gmLoopingSoundPlayer::Update(float dt) {
  m_levelClock += dt;
  gmSoundSystem3* system = gmSoundSystem3::Instance();
  for (int i = 0; i < kSlotCount; ++i) {
    loopingSoundParams& slot = s_loopingSoundList[i];
    if (!(slot.flags & Flag_InUse)) continue;
    gmSoundNode& node = *slot.node;
    if (!(slot.flags & Flag_Playing)) {
      // The comparison is strict: a delay of 2.0 starts the sound in the first update whose clock
      // is above 2.0, and a delay of 0 in the first one with a positive dt.
      if (slot.playDelay < m_levelClock) {
        const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(node.GetSoundID());
        node.SetEmitterVolume(parameters ? parameters->Volume : 0.0f, false);
        // A sound that does not pan hands over its stored position, because its node is moved away
        // from there in later updates.
        gmLoopingSoundPlayerImpl::CalculateEffectAndPlay(node, slot.zoneID, (slot.flags & Flag_Pans) != 0,
                                                         slot.position);
        slot.flags |= Flag_Playing;
      }
    } else if (!(slot.flags & Flag_Pans) && system) {
      // Worked out again in each update from the stored position; using the node's own position
      // would add one offset to another.
      node.SetPosition(system->GetNoPanSoundOffsetPosition(slot.position, 0));
    }
  }
  // Comes after the loop, so a level sound started in this update is bent along with the others.
  UpdateBendy(dt);
  if (m_muteCounter > 0 && --m_muteCounter == 0) MuteSounds(false, -1);
}

void gmLoopingSoundPlayer::UpdateBendy(float dt) {
  if (m_bendyState == BendyState_Bending) {
    m_bendyTime += dt;
    // The state changes before the loops run, so the update that passes the time limit still bends
    // the pitches once.
    if (m_bendyTime > c_bendyPitchDownTime) m_bendyState = BendyState_Held;
    auto bend = [dt](float pitch) { return gmSoundBend::Down(pitch, dt); };
    for (int i = 0; i < kSlotCount; ++i) {
      loopingSoundParams& slot = s_loopingSoundList[i];
      if (slot.flags & Flag_InUse) slot.node->SetPitchBend(bend(slot.node->GetPitchBend()));
    }
    for (int i = 0; i < kImmediateNodeCount; ++i) {
      gmSoundNodeImmediate& node = s_immediateSoundList[i];
      if (node.GetSoundNodeState() != 0) node.SetPitchBend(bend(node.GetPitchBend()));
    }
  } else if (m_bendyState == BendyState_Returning) {
    m_bendyTime += dt;
    if (m_bendyTime > c_bendyPitchUpTime) m_bendyState = BendyState_Idle;
    // Each sound returns to its own list pitch, not to 1.0 and not to a pitch set earlier through
    // SetVoicePitch.
    auto back = [dt](float pitch, float target) { return gmSoundBend::Back(pitch, dt, target); };
    for (int i = 0; i < kSlotCount; ++i) {
      loopingSoundParams& slot = s_loopingSoundList[i];
      if (slot.flags & Flag_InUse)
        slot.node->SetPitchBend(back(slot.node->GetPitchBend(), gmSoundList::GetPitchBend(slot.node->GetSoundID())));
    }
    for (int i = 0; i < kImmediateNodeCount; ++i) {
      gmSoundNodeImmediate& node = s_immediateSoundList[i];
      if (node.GetSoundNodeState() != 0)
        node.SetPitchBend(back(node.GetPitchBend(), gmSoundList::GetPitchBend(node.GetSoundToPlay())));
    }
  }
}
