/*
 * Places the listener and the positional sounds in the level's box-shaped zones and derives
 * volume, effects mix, reverb, music and ambience from where they stand. Initialise fills the zone
 * list; Update then finds listener 0's zone, reacts to a crossing, remixes the looping sounds and
 * moves the reverb return level by a step. CalculateEffectAndPlay works out volume and mix once
 * for a node about to start, against the listener zone the last Update stored. Zones are passed
 * around as indices into m_zones, while m_zoneID names a group of overlapping occlusion zones, so
 * the two are not interchangeable.
 */
#include "sound/game/GM_SoundZoneManager_PS2.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_OrientedBox.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Indexed by a zone's m_presetType, so the order must match the level data. Entry 0 is also what
// Initialise creates the effects with and what LoadZone gives zones without reverb.
const char* const gmSoundZoneManager_PS2::s_FXRoomPresets[kPresetCount] = {
    "Off", "Room", "Studio A", "Studio B", "Studio C", "Hall", "Space", "Echo", "Delay", "Pipe",
};

namespace gmSoundZoneManagerImpl {

const char kZoneType[] = "SoundZone";
const char kGlobalEffectsType[] = "GlobalFX";
// The listener's previous zone after a resume: unknown, so that the crossing hooks run again.
constexpr int kUnknownZone = -3;
// Creatures that hear positional sounds: the creature types, the status bits and the AI state bit that keep
// one out, and the knowledge model's flag that makes it ignore sounds.
constexpr std::uint64_t kHearingCreatureTypes = 0x79D0FFC00ull;
constexpr unsigned int kDeafStatus = 8 | 16;
constexpr std::uint64_t kDeafAIState = 0x2000;
constexpr unsigned int kIgnoresSounds = 4;

struct Mix {
  float wet;
  float dry;
};
constexpr Mix kDryMix = {0.0f, 1.0f};

// Without a sound system instance the effects count as not muted.
bool EffectsMuted() {
  const gmSoundSystem3* system = gmSoundSystem3::Instance();
  return system && system->IsSFXMuted();
}

}  // namespace gmSoundZoneManagerImpl

gmSoundZoneManager_PS2* gmSoundZoneManager_PS2::s_instance = nullptr;

gmSoundZoneManager_PS2::gmSoundZoneManager_PS2()
    : m_listenerZone(-1),
      m_listenerDepth(-1.0f),
      m_reEvaluate(false),
      m_stopUpdating(false),
      m_suspended(false),
      m_currentPreset(0),
      m_targetReturnLevel(0.0f),
      m_currentReturnLevel(0.0f),
      m_presetChangePending(false),
      m_skipNextDisable(true) {}

// Update, Initialise and the rest work on the instance made here, so this has to come before them.
void gmSoundZoneManager_PS2::Startup() {
  if (!s_instance) s_instance = new gmSoundZoneManager_PS2();
}

void gmSoundZoneManager_PS2::Shutdown() {
  if (gmSoundSystem3::IsDigitalEffectsCreated()) gmSoundSystem3::DestroyDigitalEffects();
  delete s_instance;
  s_instance = nullptr;
}

// Only asks for a fresh look: the next Update that is not held back treats the previous zone as
// unknown, so the crossing code runs even if the listener has not moved.
void gmSoundZoneManager_PS2::Resume() {
  m_suspended = false;
  m_reEvaluate = true;
}

void gmSoundZoneManager_PS2::Initialise() {
  using namespace gmSoundZoneManagerImpl;
  dbDatabase* database = gmSoundLevelInfo::Instance() ? gmSoundLevelInfo::Instance()->GetSoundLevelDB() : nullptr;
  m_zones.clear();
  // The zones of the level before are gone: the listener is in none of the new ones yet.
  m_listenerZone = -1;
  // The same depth Update stores when the listener is in no zone.
  m_listenerDepth = -1.0f;
  int count = 0;
  for (dbObject* object = dbUtil::GetNextObjectOfType(database, nullptr, kZoneType); object;
       object = dbUtil::GetNextObjectOfType(database, object, kZoneType))
    ++count;
  // LoadZone writes by index and does not grow the list, so the objects are counted first and the
  // second pass must visit them in the same number.
  m_zones.resize(static_cast<std::size_t>(count));
  int index = 0;
  for (dbObject* object = dbUtil::GetNextObjectOfType(database, nullptr, kZoneType); object;
       object = dbUtil::GetNextObjectOfType(database, object, kZoneType))
    LoadZone(*object, index++);

  // True only when the frame was opened here; a frame the caller already had open is left for the
  // caller to end.
  const bool opened = gmSoundSystem3::BeginFrameIfOutside();
  // A level after another starts with the effects as new.
  if (gmSoundSystem3::IsDigitalEffectsCreated()) gmSoundSystem3::DestroyDigitalEffects();
  gmSoundSystem3::CreateDigitalEffects(s_FXRoomPresets[0]);
  gmSoundSystem3::SetAllDigitalEffectsParameters(0.0f, 0.0f, 0.0f);
  if (opened) gmSoundSystem3::EndFrame();
  m_currentPreset = 0;
  m_currentReturnLevel = 0.0f;
  m_targetReturnLevel = 0.0f;
  m_presetChangePending = false;

  // Needs every zone loaded, since it compares each pair of boxes.
  MergeOcclusionZones();
}

void gmSoundZoneManager_PS2::LoadZone(const dbObject& object, int index) {
  gmSoundZone_PS2& zone = m_zones[static_cast<std::size_t>(index)];
  const mlVector3D position = dbUtil::Get(&object, "Position", mlVector3DZero);
  const mlVector3D radii = dbUtil::Get(&object, "BoxRadii", mlVector3DZero);
  const mlQuaternion orientation = dbUtil::Get(&object, "Orientation", mlQuaternionIdentity);
  zone.Initialise(position, radii, orientation);
  zone.m_thresholdThickness = dbUtil::Get(&object, "ThresholdThickness", 0.0f);
  zone.m_zoneType = dbUtil::Get(&object, "ZoneType", 0);
  zone.m_occlusionMultiplier = dbUtil::Get(&object, "OcclusionMultiplier", 1.0f);
  zone.m_returnLevel = dbUtil::Get(&object, "ReturnLevel", 0.0f);
  zone.m_wetMix = dbUtil::Get(&object, "WetMix", 0.0f);
  zone.m_dryMix = dbUtil::Get(&object, "DryMix", 1.0f);
  zone.m_presetType = dbUtil::GetEnum(&object, "PresetType", 0);
  // Starts equal to the index; MergeOcclusionZones may later overwrite it with another zone's ID.
  zone.m_zoneID = index;
  // Checked before the reverb test below, so a preset outside the table stops the program even in
  // a zone that would not use it.
  if (zone.m_presetType < 0 || zone.m_presetType >= kPresetCount) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmSoundZoneManager_PS2: sound zone %d (object %u) has preset type %d outside 0..%d\n", index,
        static_cast<unsigned>(object.GetId()), zone.m_presetType, kPresetCount - 1));
    qorFatalErrorMinimal();
  }
  // Neutral values for a zone without reverb, whatever its object holds, so code that reads the
  // mix or preset without testing the type gets a dry sound and "Off".
  if (!zone.Has(gmSoundZone_PS2::ZoneType_Reverb)) {
    zone.m_wetMix = 0.0f;
    zone.m_dryMix = 1.0f;
    zone.m_returnLevel = 0.0f;
    zone.m_presetType = 0;
  }
}

// Gives overlapping occlusion zones one m_zoneID, so that MixAcrossZones does not muffle sounds
// between them. The ID spreads along chains: if 0 overlaps 1 and 1 overlaps 2, zone 1 takes ID 0
// and then hands it to zone 2, though 0 and 2 do not touch. Indices stay as they are.
void gmSoundZoneManager_PS2::MergeOcclusionZones() {
  const int count = GetZoneCount();
  auto box = [](const gmSoundZone_PS2& zone) {
    mlMatrix3x3 orientation;
    orientation.SetRotation(zone.m_orientation);
    return mlxOrientedBox(orientation, zone.m_centre, zone.m_boxRadii);
  };
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      gmSoundZone_PS2& a = m_zones[static_cast<std::size_t>(i)];
      gmSoundZone_PS2& b = m_zones[static_cast<std::size_t>(j)];
      if (i == j || a.m_zoneID == b.m_zoneID) continue;
      if (!a.Has(gmSoundZone_PS2::ZoneType_Occlusion) || !b.Has(gmSoundZone_PS2::ZoneType_Occlusion)) continue;
      mlVector3D axis;
      // The axis is an output of the box test that is not used here; any result below
      // mlxNoIntersection counts as an overlap.
      if (box(a).Test(box(b), axis) < mlxNoIntersection) b.m_zoneID = a.m_zoneID;
    }
  }
}

int gmSoundZoneManager_PS2::SmallestZoneAt(const mlVector3D& position, bool stopAtUntyped) const {
  int best = -1;
  float bestVolume = std::numeric_limits<float>::max();
  for (int i = 0; i < GetZoneCount(); ++i) {
    const gmSoundZone_PS2& zone = m_zones[static_cast<std::size_t>(i)];
    if (zone.m_zoneType == 0) {
      if (stopAtUntyped) break;
      continue;
    }
    // The strict comparison lets the earlier zone win between two of equal volume, and testing the
    // volume first spares the box test for zones that could not win.
    if (zone.m_volume < bestVolume && zone.IsInside(position)) {
      best = i;
      bestVolume = zone.m_volume;
    }
  }
  return best;
}

// Returns an index into m_zones, not an m_zoneID. A zone of type 0 shares no bit with any mask and
// so is not found.
int gmSoundZoneManager_PS2::GetZoneIDFromPosition(const mlVector3D& position, bool& inBand, int mask) const {
  int best = -1;
  float bestVolume = std::numeric_limits<float>::max();
  for (int i = 0; i < GetZoneCount(); ++i) {
    const gmSoundZone_PS2& zone = m_zones[static_cast<std::size_t>(i)];
    if (!zone.Has(mask) || zone.m_volume >= bestVolume || !zone.IsInside(position)) continue;
    best = i;
    bestVolume = zone.m_volume;
  }
  // A depth of zero or more means the position is in the threshold band; with no zone found the
  // answer is false.
  inBand = best >= 0 && m_zones[static_cast<std::size_t>(best)].HowFarInThreshold(position) >= 0.0f;
  return best;
}

gmSoundZone_PS2* gmSoundZoneManager_PS2::FindZoneFromID(int id) {
  // Checks both ends of the range, whereas the private Zone() checks only for negative values and
  // relies on its callers for the upper end.
  if (id < 0 || id >= GetZoneCount()) return nullptr;
  return &m_zones[static_cast<std::size_t>(id)];
}

// The time step is unused, so the return level fades per update and not per second. While updating
// is stopped or suspended, a pending re-evaluation stays pending.
void gmSoundZoneManager_PS2::Update(float) {
  if (m_stopUpdating || m_suspended) return;
  const mlVector3D listener = gmSoundSystem3::GetMicrophonePosition(0);
  int previous = m_listenerZone;
  if (m_reEvaluate) {
    previous = gmSoundZoneManagerImpl::kUnknownZone;
    m_reEvaluate = false;
  }
  m_listenerZone = SmallestZoneAt(listener, true);
  // Must be current before UpdateLoopingSounds, because MixAcrossZones reads the depth from the
  // member.
  m_listenerDepth = m_listenerZone >= 0 ? Zone(m_listenerZone)->HowFarInThreshold(listener) : -1.0f;
  // Runs before UpdateReturnLevel so that a new target already moves the level in this update.
  if (m_listenerZone != previous) ListenerZoneChanged(previous);
  UpdateLoopingSounds();
  UpdateReturnLevel();
}

// Expects m_listenerZone to hold the new zone already. A zone without reverb leaves the return
// level's target and the preset as they were.
void gmSoundZoneManager_PS2::ListenerZoneChanged(int previous) {
  const gmSoundZone_PS2* zone = Zone(m_listenerZone);
  if (!zone) {
    m_presetChangePending = false;
    m_targetReturnLevel = kNoZoneReturnLevel;
  } else if (zone->Has(gmSoundZone_PS2::ZoneType_Reverb)) {
    // A room with the loaded preset only needs a new level. Another preset first fades the return
    // to 0, and UpdateReturnLevel swaps the preset once it gets there.
    if (zone->m_presetType == m_currentPreset) {
      m_targetReturnLevel = zone->m_returnLevel;
    } else {
      m_presetChangePending = true;
      m_targetReturnLevel = 0.0f;
    }
  }

  // The previous zone may be -1 (none) or -3 (unknown after a resume), and neither may be used as
  // an index.
  const bool previousSilences =
      previous >= 0 && m_zones[static_cast<std::size_t>(previous)].Has(gmSoundZone_PS2::ZoneType_MusicSilence);
  if (gmMusicManager* music = gmMusicManager::Instance()) {
    if (zone && zone->Has(gmSoundZone_PS2::ZoneType_MusicSilence)) {
      music->SetMusicMode(gmMusicManager::Manual);
      music->Switch(gmMusicManager::Silence, -1.0f);
    } else if (previousSilences) {
      music->Switch(gmMusicManager::Level_1, -1.0f);
      music->SetMusicMode(gmMusicManager::Auto);
    }
  }

  // An occlusion zone leaves the ambience target at whatever an earlier crossing set; other places
  // set it to the zone's multiplier if it has the ambience bit, else to 1.0.
  if (zone && zone->Has(gmSoundZone_PS2::ZoneType_Occlusion)) return;
  const float ambience = zone && zone->Has(gmSoundZone_PS2::ZoneType_Ambience) ? zone->m_occlusionMultiplier : 1.0f;
  if (auto setTarget = gmSoundSystem3::Hooks().ambienceSetMasterTarget) setTarget(ambience);
}

// Needs the listener to be in a zone, as that pointer is not checked; the sound may be in none.
void gmSoundZoneManager_PS2::MixAcrossZones(gmSoundNode& node, int s, float d, float emitterVolume) const {
  const gmSoundZone_PS2* sound = Zone(s);
  const gmSoundZone_PS2* listener = Zone(m_listenerZone);
  float e = emitterVolume;
  bool mixSet = false;
  // The factors of both zones multiply: an emitter volume of 0.8 with a factor of 0.5 on each side
  // gives 0.2. Zones merged under one m_zoneID apply neither factor.
  if (sound && sound->Has(gmSoundZone_PS2::ZoneType_Occlusion) && sound->m_zoneID != listener->m_zoneID)
    e *= sound->OcclusionFactor(d);
  if (sound && sound->Has(gmSoundZone_PS2::ZoneType_Reverb)) {
    node.SetEffectsMixLevel(sound->m_wetMix, sound->m_dryMix);
    mixSet = true;
  }
  if (listener->Has(gmSoundZone_PS2::ZoneType_Occlusion) && (!sound || sound->m_zoneID != listener->m_zoneID))
    node.SetListenerVolume(e * listener->OcclusionFactor(m_listenerDepth));
  else
    node.SetListenerVolume(e);
  if (!mixSet) node.SetEffectsMixLevel(gmSoundZoneManagerImpl::kDryMix.wet, gmSoundZoneManagerImpl::kDryMix.dry);
}

// Uses the zone and depth stored in each slot and does not search for them, so the listener's side
// is what this update refreshes.
void gmSoundZoneManager_PS2::UpdateLoopingSounds() {
  using gmSoundZoneManagerImpl::kDryMix;
  if (!gmLoopingSoundPlayer::Instance()) return;
  const gmSoundZone_PS2* listener = Zone(m_listenerZone);
  for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
    gmLoopingSoundPlayer::loopingSoundParams& slot = gmLoopingSoundPlayer::GetSlot(i);
    // Tested before the slot's node is dereferenced.
    if ((slot.flags & gmLoopingSoundPlayer::Flag_InUse) == 0) continue;
    gmSoundNode& node = *slot.node;
    const float e = node.GetEmitterVolume();
    const gmSoundZone_PS2* sound = Zone(slot.zoneID);
    if (!listener) {
      if (!sound) {
        node.SetEffectsMixLevel(kDryMix.wet, kDryMix.dry);
        node.SetListenerVolume(e);
      } else {
        node.SetListenerVolume(e * sound->OcclusionFactor(slot.depthInZone));
        if (sound->Has(gmSoundZone_PS2::ZoneType_Reverb))
          node.SetEffectsMixLevel(1.0f, 1.0f);
        else
          node.SetEffectsMixLevel(kDryMix.wet, kDryMix.dry);
      }
    } else if (slot.zoneID == m_listenerZone) {
      node.SetListenerVolume(e);
      if (listener->Has(gmSoundZone_PS2::ZoneType_Reverb))
        node.SetEffectsMixLevel(listener->m_wetMix, listener->m_dryMix);
      else
        node.SetEffectsMixLevel(kDryMix.wet, kDryMix.dry);
    } else {
      MixAcrossZones(node, slot.zoneID, slot.depthInZone, e);
    }
  }
}

// Moves the level by at most 0.05 per update. From 0.2 to a room with another preset and level
// 0.12, it falls to 0 in about four updates, the next one swaps the preset and sets the target,
// and then it rises through 0.05 and 0.10 to 0.12.
void gmSoundZoneManager_PS2::UpdateReturnLevel() {
  const float gap = m_targetReturnLevel - m_currentReturnLevel;
  if (std::fabs(gap) > kReturnLevelTolerance) {
    if (std::fabs(gap) <= kReturnLevelStep)
      m_currentReturnLevel = m_targetReturnLevel;
    else
      m_currentReturnLevel += gap > 0.0f ? kReturnLevelStep : -kReturnLevelStep;
    gmSoundSystem3::SetDigitalEffectsReturnLevel(m_currentReturnLevel);
    return;
  }
  if (!m_presetChangePending) return;
  // Reads the zone the listener is in now, which may differ from the one that asked for the
  // change.
  if (const gmSoundZone_PS2* zone = Zone(m_listenerZone)) {
    m_currentPreset = zone->m_presetType;
    m_targetReturnLevel = zone->m_returnLevel;
  }
  gmSoundSystem3::SetDigitalEffects(s_FXRoomPresets[m_currentPreset]);
  // Set at construction and not set again, so only the first preset change goes without the
  // library pause.
  if (m_skipNextDisable)
    m_skipNextDisable = false;
  else if (gmSoundSystem3* system = gmSoundSystem3::Instance())
    system->DisableWarblix(kPresetChangeLibraryPause);
  m_presetChangePending = false;
}

void gmSoundZoneManager_PS2::CalculateEffectAndPlay(gmSoundNode& node, int zoneID, bool useNodePosition,
                                                    const mlVector3D& position) {
  using gmSoundZoneManagerImpl::kDryMix;
  const mlVector3D p = useNodePosition ? node.GetPosition() : position;
  // Only kZoneFromPosition (-2) starts a search; -1 is taken as "in no zone". Unlike the
  // listener's search in Update, this one skips zones of type 0 and goes on.
  const int s = zoneID == kZoneFromPosition ? SmallestZoneAt(p, false) : zoneID;
  const gmSoundZone_PS2* sound = Zone(s);
  const gmSoundZone_PS2* listener = Zone(m_listenerZone);
  // Muted effects still start the node, at volume 0, and creatures are still alerted, since
  // AlertCreatures reads the emitter volume itself.
  const float e = gmSoundZoneManagerImpl::EffectsMuted() ? 0.0f : node.GetEmitterVolume();
  const mlVector3D microphone = gmSoundSystem3::GetMicrophonePosition(0);
  if (s == m_listenerZone) {
    node.SetListenerVolume(e);
    if (!listener)
      node.SetEffectsMixLevel(kDryMix.wet, kDryMix.dry);
    else if (listener->Has(gmSoundZone_PS2::ZoneType_Reverb))
      node.SetEffectsMixLevel(listener->m_wetMix, listener->m_dryMix);
  } else if (!sound) {
    node.SetListenerVolume(e * listener->OcclusionFactor(listener->HowFarInThreshold(microphone)));
  } else if (!listener) {
    node.SetListenerVolume(e * sound->OcclusionFactor(sound->HowFarInThreshold(p)));
    if (sound->Has(gmSoundZone_PS2::ZoneType_Reverb)) node.SetEffectsMixLevel(sound->m_wetMix, sound->m_dryMix);
  } else {
    // The depths as they are now, not as the last update found them.
    const float listenerDepth = m_listenerDepth;
    // MixAcrossZones takes the listener's depth from the member, so the fresh value is lent to it
    // for the call and the last update's value put back afterwards.
    m_listenerDepth = listener->HowFarInThreshold(microphone);
    MixAcrossZones(node, s, sound->HowFarInThreshold(p), e);
    m_listenerDepth = listenerDepth;
  }
  AlertCreatures(node, s);
  node.Play();
}

void gmSoundZoneManager_PS2::AlertCreatures(const gmSoundNode& node, int zone) const {
  using namespace gmSoundZoneManagerImpl;
  const gmSoundID id = node.GetSoundID();
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(id);
  if (!parameters || (parameters->Stem & gmSoundList::Stem_AlertsAI) == 0) return;
  const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  if (!hooks.nextSoundHearer || !hooks.alertToSound) return;
  const gmSoundZone_PS2* sound = Zone(zone);
  void* cursor = nullptr;
  gmSoundHearer hearer;
  while (hooks.nextSoundHearer(cursor, hearer)) {
    // The same test as gmSoundHearer::Listens, written with this file's constants; a change to one
    // has to be made in the other.
    if ((hearer.creatureType & kHearingCreatureTypes) == 0 || (hearer.status & kDeafStatus) != 0 ||
        (hearer.aiStateFlags & kDeafAIState) != 0 || !hearer.knowledgeModel ||
        (hearer.knowledgeStateFlags & kIgnoresSounds) != 0)
      continue;
    // Compared as squares, so the root is taken only for creatures within range.
    const float d2 = (hearer.position - node.GetPosition()).MagnitudeSquared();
    if (d2 > hearer.hearingRangeSquared) continue;
    bool inBand = false;
    const int c = GetZoneIDFromPosition(hearer.position, inBand, kOcclusionZones);
    float occlusion = 1.0f;
    // Of the two multipliers the lower one counts, not their product: 0.5 for the sound's zone and
    // 0.3 for the creature's give 0.3. Zones are compared by index here, so merged zones still
    // count as different.
    if (zone != c) {
      if (sound && sound->Has(gmSoundZone_PS2::ZoneType_Occlusion)) occlusion = sound->m_occlusionMultiplier;
      const gmSoundZone_PS2* creature = Zone(c);
      if (creature && creature->Has(gmSoundZone_PS2::ZoneType_Occlusion) && creature->m_occlusionMultiplier < occlusion)
        occlusion = creature->m_occlusionMultiplier;
    }
    // A creature on the sound itself hears it whole.
    const float reach = d2 > 0.0f ? std::clamp(parameters->MinDist / std::sqrt(d2), 0.0f, 1.0f) : 1.0f;
    // With a MinDist of 5 and a distance of 20 the reach is 0.25; an occlusion of 0.5 and a volume
    // of 0.8 then give an alert of 0.1. A result of 0 is not reported.
    const float alert = occlusion * reach * node.GetEmitterVolume();
    if (alert > 0.0f)
      hooks.alertToSound(hearer.knowledgeModel, node.GetPosition(),
                         (parameters->Stem & gmSoundList::Stem_AlertFlag) != 0, alert, d2);
  }
}

// Follows the lower-multiplier rule of AlertCreatures, with the listener's zone in place of the
// sound's. The listener's zone is the one the last Update stored and may be of any kind, while the
// position is looked up among occlusion zones only.
float gmSoundZoneManager_PS2::OcclusionFromListener(const mlVector3D& position) const {
  bool inBand = false;
  const int c = GetZoneIDFromPosition(position, inBand, kOcclusionZones);
  float occlusion = 1.0f;
  if (m_listenerZone == c) return occlusion;
  const gmSoundZone_PS2* listener = Zone(m_listenerZone);
  if (listener && listener->Has(gmSoundZone_PS2::ZoneType_Occlusion)) occlusion = listener->m_occlusionMultiplier;
  const gmSoundZone_PS2* creature = Zone(c);
  if (creature && creature->Has(gmSoundZone_PS2::ZoneType_Occlusion) && creature->m_occlusionMultiplier < occlusion)
    occlusion = creature->m_occlusionMultiplier;
  return occlusion;
}
