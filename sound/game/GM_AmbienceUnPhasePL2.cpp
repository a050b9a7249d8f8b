/*
 * Holds two looping voices around the listener and eases their shared volume towards a target made
 * from the object's volume, the master volume and the vegetation factor. Start begins the first
 * voice at the target; Update adds the second, moves both with the listener and works out a new
 * target when the vegetation count changes. The ambience manager must exist before Start is
 * called.
 */
#include "sound/game/GM_AmbienceUnPhasePL2.h"

#include "sound/game/GM_AmbienceManager.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

#include <cmath>

// Both are unit vectors about 119.5 degrees from the X axis, mirrored in Y.
const mlVector3D gmAmbienceUnPhasePL2::c_surroundLeft_Balanced(-0.49257341f, 0.87027091f, 0.0f);
const mlVector3D gmAmbienceUnPhasePL2::c_surroundRight_Balanced(-0.49257341f, -0.87027091f, 0.0f);

void gmAmbienceUnPhasePL2::SurroundPositions(mlVector3D& left, mlVector3D& right) {
  left = AroundListener(c_surroundLeft_Balanced);
  right = AroundListener(c_surroundRight_Balanced);
}

void gmAmbienceUnPhasePL2::Initialise(const dbObject* object, void* parameter) {
  gmAmbience::Initialise(object, parameter);
  m_targetVolume = m_currentVolume = Volume();
}

void gmAmbienceUnPhasePL2::Start() {
  // The target comes first because the new voice starts directly at it, without a ramp.
  UpdateMasterVolume(gmAmbienceManager::Instance()->GetMasterVolume());
  m_voices[0] = PlayLooping(m_position, false);
  SetLoopingVolume(m_voices[0], m_targetVolume);
  m_currentVolume = m_targetVolume;
}

void gmAmbienceUnPhasePL2::Update(float) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (!player) return;
  mlVector3D left;
  mlVector3D right;
  SurroundPositions(left, right);
  if (m_voices[1] == 0) {
    m_voices[1] = PlayLooping(right, false);
    SetLoopingVolume(m_voices[1], m_targetVolume);
  }
  if (m_voices[1] != 0) player->SetVoicePosition(m_voices[1], right, true);
  if (m_voices[0] != 0) player->SetVoicePosition(m_voices[0], left, true);

  const gmAmbienceManager* manager = gmAmbienceManager::Instance();
  if (manager->HasEcosystem() && manager->GetVegetationCount() != m_lastVegetationCount) {
    m_lastVegetationCount = manager->GetVegetationCount();
    m_targetVolume = manager->GetVegetationFactor() * Volume() * manager->GetMasterVolume();
  }
  const float difference = m_targetVolume - m_currentVolume;
  // A gap of 0.001 shrinks to 0.0007, then to 0.0004, and then snaps to the target. A gap of
  // 0.0003 or less is left as it is, and no volume is sent.
  if (std::fabs(difference) <= kRampStep) return;
  if (std::fabs(difference) <= kRampSnap)
    m_currentVolume = m_targetVolume;
  else
    m_currentVolume += difference > 0.0f ? kRampStep : -kRampStep;
  for (unsigned int voice : m_voices) SetLoopingVolume(voice, m_currentVolume);
}

void gmAmbienceUnPhasePL2::UpdateMasterVolume(float master) {
  const gmAmbienceManager* manager = gmAmbienceManager::Instance();
  if (manager && manager->HasEcosystem()) m_targetVolume = master * manager->GetVegetationFactor() * Volume();
}

void gmAmbienceUnPhasePL2::Stop() {
  for (unsigned int& voice : m_voices) StopLooping(voice, false);
  // No real count is -1, so the first Update after a restart works out the target again if there
  // is an ecosystem.
  m_lastVegetationCount = -1;
  m_currentVolume = 0.0f;
}
