/*
 * Chooses where random one-shot calls sound and how loud they are. Initialise finds the occlusion
 * zone around the object, and ChoosePosition and TargetForMaster compare it with the listener's
 * zone at the time of the call. Derived classes give the chosen place to PlayCall and pass the
 * returned handle to Ramp on later updates. The target and current volumes belong to the object,
 * not to a voice, so its calls share them.
 */
#include "sound/game/GM_AreaRandomAmbience.h"

#include "sound/game/GM_AmbienceManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundRandom.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "sound/game/GM_SoundZone_PS2.h"

#include <cmath>

namespace gmAreaRandomAmbienceImpl {

// The sideways share of the first distance.
constexpr float kSideways = 0.45f;

int ListenerZone() {
  const gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance();
  return zones ? zones->GetListenerZone() : -1;
}

// The occlusion zone, when `zone` is one and is not `other`.
const gmSoundZone_PS2* OccludingZone(int zone, int other) {
  gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance();
  // A negative ID means no zone, and equal zones mean that the area and the listener are not
  // separated.
  if (!zones || zone < 0 || zone == other) return nullptr;
  const gmSoundZone_PS2* record = zones->FindZoneFromID(zone);
  return record && record->Has(gmSoundZone_PS2::ZoneType_Occlusion) ? record : nullptr;
}

}  // namespace gmAreaRandomAmbienceImpl

gmAreaRandomAmbience::gmAreaRandomAmbience(float minimumDistance, float maximumDistance, float minimumInterval,
                                           float maximumInterval)
    : m_areaZone(-1),
      m_areaZoneFlags(0),
      m_lastVegetationCount(-1),
      m_targetVolume(1.0f),
      m_currentVolume(1.0f),
      m_factorVolume(1.0f),
      m_minimumDistance(minimumDistance),
      m_maximumDistance(maximumDistance),
      m_minimumInterval(minimumInterval),
      m_maximumInterval(maximumInterval) {}

void gmAreaRandomAmbience::Initialise(const dbObject* object, void* parameter) {
  gmAmbience::Initialise(object, parameter);
  if (gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance()) {
    bool inBand = false;
    const int zone = zones->GetZoneIDFromPosition(m_position, inBand, gmSoundZoneManager_PS2::kAnyZone);
    const gmSoundZone_PS2* record = zone >= 0 ? zones->FindZoneFromID(zone) : nullptr;
    // A zone of another type is not remembered: m_areaZone then stays -1, and the area itself
    // never occludes.
    if (record && record->Has(gmSoundZone_PS2::ZoneType_Occlusion)) {
      m_areaZone = zone;
      m_areaZoneFlags = record->m_zoneType;
    }
  }
  m_targetVolume = m_currentVolume = Volume();
}

// Two distances are drawn: b goes along X and a, cut to 0.45 of its length, along Y. With a = 10
// and b = 20 the offset is (20, 4.5, 0) before the signs are chosen.
mlVector3D gmAreaRandomAmbience::ChoosePosition(float master) {
  using namespace gmAreaRandomAmbienceImpl;
  mlVector3D base = ListenerPosition();
  const float a = RandomBetween(m_minimumDistance, m_maximumDistance);
  const float b = RandomBetween(m_minimumDistance, m_maximumDistance);
  mlVector3D offset(b, kSideways * a, 0.0f);
  // Multiplying the draw by 4 and dropping the low 16 bits picks one of four sign pairs: 40000
  // gives 160000 >> 16 = 2, which flips X only.
  switch ((gmSoundRandom::Draw() * 4u) >> 16) {
    case 0:
      offset.y = -offset.y;
      break;
    case 1:
      offset.x = -offset.x;
      offset.y = -offset.y;
      break;
    case 2:
      offset.x = -offset.x;
      break;
    default:
      break;
  }
  const float volume = Volume() * master;
  const int listenerZone = ListenerZone();
  // The area's own zone is tested first, and the listener's zone counts only when the area's does
  // not apply.
  if (OccludingZone(m_areaZone, listenerZone)) {
    base = m_position;
  } else if (const gmSoundZone_PS2* listener = OccludingZone(listenerZone, m_areaZone)) {
    offset = offset * listener->m_boundingRadius;
  }
  const gmAmbienceManager* manager = gmAmbienceManager::Instance();
  // The factor is kept until the count changes again, and TargetForMaster reuses it; before the
  // first change it is 1.0.
  if (manager->HasEcosystem() && manager->GetVegetationCount() != m_lastVegetationCount) {
    m_lastVegetationCount = manager->GetVegetationCount();
    m_factorVolume = manager->GetVegetationFactor();
    m_targetVolume = m_factorVolume * volume;
  }
  return base + offset;
}

// With Random() at 0.5 the share is 0.75; a volume of 0.8, a master of 1.0, an occlusion
// multiplier of 0.5 and a vegetation factor of 0.55 then give 0.75 * 0.8 * 0.5 * 0.55 = 0.165. At
// most one occlusion multiplier is applied.
void gmAreaRandomAmbience::TargetForMaster(float master) {
  using namespace gmAreaRandomAmbienceImpl;
  float target = (0.5f + 0.5f * Random()) * Volume() * master;
  const int listenerZone = ListenerZone();
  if (const gmSoundZone_PS2* area = OccludingZone(m_areaZone, listenerZone))
    target *= area->m_occlusionMultiplier;
  else if (const gmSoundZone_PS2* listener = OccludingZone(listenerZone, m_areaZone))
    target *= listener->m_occlusionMultiplier;
  m_targetVolume = target * m_factorVolume;
}

unsigned int gmAreaRandomAmbience::PlayCall(const mlVector3D& position) const {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (!player || !Playable()) return 0;
  const unsigned int voice = player->PlayVoice(m_soundID, position, false, kPriority, false, false);
  return voice != 0 ? player->SetVoiceVolume(voice, m_currentVolume, false) : 0;
}

void gmAreaRandomAmbience::Ramp(unsigned int& voice) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  const float difference = m_targetVolume - m_currentVolume;
  // The gap is twice the step, so a step cannot overshoot and swing back and forth: a difference
  // of 0.0012 becomes 0.0007 and is then left alone.
  if (!player || voice == 0 || std::fabs(difference) <= kRampGap) return;
  m_currentVolume += difference > 0.0f ? kRampStep : -kRampStep;
  // The volume call's result replaces the caller's handle, which is why it is passed by reference;
  // a result of 0 ends the ramping of that voice.
  voice = player->SetVoiceVolume(voice, m_currentVolume, false);
}
