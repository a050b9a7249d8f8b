/*
 * Common ground for a level's background sounds: it reads an object's position and sound, and
 * gives the derived kinds their ramps, random draws, listener geometry and looping voices. Voice 0
 * stands for "no voice" throughout, so a kind whose sound is undefined can run through the same
 * calls without checks of its own.
 */
#include "sound/game/GM_Ambience.h"

#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Quaternion.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundRandom.h"
#include "sound/game/GM_SoundSystem3.h"

#include <cmath>

// The kind is still -1 during Initialise, as the manager sets it only afterwards.
gmAmbience::gmAmbience() : m_position(mlVector3DZero), m_kind(-1), m_soundID(gmSoundID_None) {}

gmAmbience::~gmAmbience() = default;

void gmAmbience::Initialise(const dbObject* object, void*) {
  m_position = dbUtil::Get(object, "Position", mlVector3DZero);
  m_soundID = gmSoundList::GetSoundIDFromStringNoFatalError(dbUtil::Get(object, "SoundName", qorString()));
}

// The last step may be as long as `step` plus `settled`, so no tiny remainder is left. From 0.5 to
// 1.0 with step 0.2 and settled 0.05 it gives 0.7, 0.9 and then 1.0.
float gmAmbience::StepTowards(float current, float target, float step, float settled) {
  const float difference = target - current;
  if (std::fabs(difference) <= settled) return current;
  // Within a step, or within `settled` of the target after it: the step ends on the target.
  if (std::fabs(difference) <= step + settled) return target;
  return current + (difference > 0.0f ? step : -step);
}

float gmAmbience::Random() {
  return gmSoundRandom::DrawUnit();
}

float gmAmbience::RandomBetween(float low, float high) {
  return low + (high - low) * Random();
}

mlVector3D gmAmbience::ListenerPosition() {
  return gmSoundSystem3::GetMicrophonePosition(0);
}

mlVector3D gmAmbience::ListenerAxisX() {
  return gmSoundSystem3::GetMicrophoneOrientation(0).TransformVector(mlVectorX);
}

mlVector3D gmAmbience::AroundListener(const mlVector3D& offset) {
  return ListenerPosition() + gmSoundSystem3::GetMicrophoneOrientation(0).TransformVector(offset);
}

bool gmAmbience::Playable() const {
  return gmSoundList::GetPlaybackParameters(m_soundID) != nullptr;
}

// The zero record is static so that the returned reference stays valid after the call.
const gmSoundList::playbackParameters& gmAmbience::Parameters() const {
  static const gmSoundList::playbackParameters kSilent = {0.0f, 0.0f, 0.0f, 0.0f, 0};
  const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(m_soundID);
  return parameters ? *parameters : kSilent;
}

unsigned int gmAmbience::PlayLooping(const mlVector3D& position, bool doppler) const {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (!player || !Playable()) return 0;
  return player->PlayVoice(m_soundID, position, doppler, kPriority, false, false);
}

void gmAmbience::SetLoopingVolume(unsigned int voice, float volume) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (player && voice != 0) player->SetVoiceVolume(voice, volume, true, false);
}

// Clears the caller's voice even when there is no player, so a repeated stop does nothing.
void gmAmbience::StopLooping(unsigned int& voice, bool immediate) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (player && voice != 0) player->StopVoice(voice, immediate);
  voice = 0;
}
