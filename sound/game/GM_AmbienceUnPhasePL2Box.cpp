/*
 * Plays two looping voices whose places come from spread behaviours over one shared box behaviour,
 * so Update has no positions to pass on. Start requests the left voice and Update the right one,
 * after which Update returns early. The pitch flag decides how the two are pulled apart in pitch.
 */
#include "sound/game/GM_AmbienceUnPhasePL2Box.h"

#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/library/AU_BoxPositionBehaviour.h"
#include "sound/library/AU_SpreadPositionBehaviour.h"

gmAmbienceUnPhasePL2Box::gmAmbienceUnPhasePL2Box(bool pitchFlag) : m_pitchFlag(pitchFlag) {}

gmAmbienceUnPhasePL2Box::~gmAmbienceUnPhasePL2Box() = default;

void gmAmbienceUnPhasePL2Box::Initialise(const dbObject* object, void* parameter) {
  gmAmbience::Initialise(object, parameter);
  const mlQuaternion orientation = dbUtil::Get(object, "Orientation", mlQuaternionIdentity);
  const mlVector3D radii = dbUtil::Get(object, "BoxRadii", mlVector3DZero);
  // The spreads are given the box by raw pointer, so the box is built first; being declared first,
  // it is also destroyed after them.
  m_box = std::make_unique<auBoxPositionBehaviour>(mlTransform(orientation, m_position, 1.0f), radii);
  m_spread[0] = std::make_unique<auSpreadPositionBehaviour>(m_box.get(), kSpreadWidth, auSpreadChannel_Left);
  m_spread[1] = std::make_unique<auSpreadPositionBehaviour>(m_box.get(), kSpreadWidth, auSpreadChannel_Right);
}

void gmAmbienceUnPhasePL2Box::Start() {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (!player || !Playable()) return;
  m_voices[0] = player->PlayVoiceBehaviour(m_soundID, m_spread[0].get(), kPriority, false);
  // With the flag the pair plays at the minimum and maximum bends. Without it the left voice drops
  // 0.05 below the minimum, for example from 1.0 to 0.95, and the right voice keeps the pitch it
  // started with.
  player->SetVoicePitch(m_voices[0], m_pitchFlag ? MinPitchBend() : MinPitchBend() - kDetune, false);
}

void gmAmbienceUnPhasePL2Box::Update(float) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (!player || !Playable() || m_voices[1] != 0) return;
  m_voices[1] = player->PlayVoiceBehaviour(m_soundID, m_spread[1].get(), kPriority, false);
  if (m_pitchFlag) player->SetVoicePitch(m_voices[1], MaxPitchBend(), false);
}

void gmAmbienceUnPhasePL2Box::UpdateMasterVolume(float master) {
  for (unsigned int voice : m_voices) SetLoopingVolume(voice, Volume() * master);
}

void gmAmbienceUnPhasePL2Box::Stop() {
  for (unsigned int& voice : m_voices) StopLooping(voice, false);
}
