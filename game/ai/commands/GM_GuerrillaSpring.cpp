#include "game/ai/commands/GM_GuerrillaSpring.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

#include <algorithm>
#include <cmath>

float gmGuerrillaSpring::TravelParameter(const gmGuerrillaSpringStaticData::Translation& t, float fraction) {
  const float span = t.endFraction - t.startFraction;
  if (!(span > 0.0f)) return fraction >= t.endFraction ? 1.0f : 0.0f;
  return std::clamp((fraction - t.startFraction) / span, 0.0f, 1.0f);
}

float gmGuerrillaSpring::TurnParameter(const gmGuerrillaSpringStaticData::Translation& t, float travel) {
  return t.ease ? std::sqrt(travel) : travel;
}

bool gmGuerrillaSpring::Start(const mlVector3D& target, const mlQuaternion& heading, int springType) {
  if (m_data == nullptr) return false;
  const auto found = m_data->translations.find(springType);
  if (found == m_data->translations.end()) return false;
  gmActorSimple* actor = GetActor();
  m_translation = found->second;
  m_type = springType;
  m_start = actor->GetPosition();
  m_target = target;
  m_startOrientation = actor->GetOrientation();
  m_targetOrientation = heading;
  m_elapsed = 0.0f;
  m_active = true;
  actor->SetGroundMode(0);
  if (gmAnimationMixer* mixer = actor->GetMixer()) mixer->StartAnim(springType, c_defaultStartAnimDesc);
  StartCommand();
  return true;
}

float gmGuerrillaSpring::Length() const {
  const gmAnimationMixer* mixer = GetActor()->GetMixer();
  return mixer != nullptr && mixer->AnimExists(m_type) ? mixer->GetLength(m_type) : 0.0f;
}

void gmGuerrillaSpring::Finish() {
  gmActorSimple* actor = GetActor();
  actor->SetPosition(m_target);
  actor->SetOrientation(m_targetOrientation);
  actor->SetGroundMode(1);
  m_active = false;
}

void gmGuerrillaSpring::Update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  const float length = Length();
  if (m_elapsed > length) {
    Finish();
    return;
  }
  const float travel = TravelParameter(m_translation, m_elapsed / length);
  gmActorSimple* actor = GetActor();
  actor->SetPosition(m_start + (m_target - m_start) * travel);
  actor->SetOrientation(
      mlQuaternionInterpolate(TurnParameter(m_translation, travel), m_startOrientation, m_targetOrientation, 0));
}

void gmGuerrillaSpring::SnapStop() {
  if (!m_active) return;
  m_active = false;
  GetActor()->SetGroundMode(1);
}
