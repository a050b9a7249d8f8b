/*
 * Moves and turns the body to a given pose in step with a leap clip. Start looks up the clip's
 * travel stretch and records both poses, and Update blends between them. Two clocks are at work:
 * the mixer's play fraction sets the pose, while the accumulated time against the clip's length
 * decides the end.
 */
#include "game/ai/commands/GM_GuerrillaSpring.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

#include <algorithm>
#include <cmath>

// With a stretch from 0.2 to 0.6, fraction 0.4 gives 0.5. An empty or reversed stretch would
// divide by zero or run backwards, so it becomes a jump from 0 to 1 at its end fraction.
float gmGuerrillaSpring::TravelParameter(const gmGuerrillaSpringStaticData::TranslationPair& t, float fraction) {
  const float span = t.endFraction - t.startFraction;
  if (!(span > 0.0f)) return fraction >= t.endFraction ? 1.0f : 0.0f;
  return std::clamp((fraction - t.startFraction) / span, 0.0f, 1.0f);
}

// Travel 0.25 gives a turn of 0.5 with the square root; both still reach 1 together.
float gmGuerrillaSpring::TurnParameter(const gmGuerrillaSpringStaticData::TranslationPair& t, float travel) {
  return t.squareRootRotation ? std::sqrt(travel) : travel;
}

bool gmGuerrillaSpring::Start(const mlVector3D& position, const mlQuaternion& orientation, int animation) {
  if (m_data == nullptr) return false;
  // The lookup precedes every change of state, so a refused leap leaves a running one untouched.
  const auto found = m_data->translationPairs.find(animation);
  if (found == m_data->translationPairs.end()) return false;
  gmActorSimple* actor = GetActor();
  m_pair = found->second;
  m_animation = animation;
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    mixer->SetPercent(animation, 0.0f);
    mixer->StartAnim(animation, c_defaultStartAnimDesc);
  }
  PlayVoiceAtActor(m_data->voice);
  m_active = true;
  m_toPosition = position;
  m_fromPosition = actor->GetPosition();
  m_timer = 0.0f;
  m_fromOrientation = actor->GetOrientation();
  m_toOrientation = orientation;
  actor->SetGroundMode(0);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmGuerrillaSpring: %d leaps (%d) to (%.2f, %.2f, %.2f)\n", gmCreatureBase::ObjectIdOf(actor->GetCreature()),
      animation, static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z)));
  StartCommand();
  return true;
}

// A length of 0 lets the first update with a positive step go straight to the target.
float gmGuerrillaSpring::Length() const {
  const gmAnimationMixer* mixer = GetActor()->GetMixer();
  return mixer != nullptr && mixer->AnimExists(m_animation) ? mixer->GetLength(m_animation) : 0.0f;
}

float gmGuerrillaSpring::Fraction() const {
  const gmAnimationMixer* mixer = GetActor()->GetMixer();
  return mixer != nullptr && mixer->AnimExists(m_animation) ? mixer->GetPercent(m_animation) : 1.0f;
}

void gmGuerrillaSpring::Update(float dt) {
  if (!m_active) return;
  m_timer += dt;
  gmActorSimple* actor = GetActor();
  if (m_timer <= Length()) {
    const float t = TravelParameter(m_pair, Fraction());
    actor->SetPosition(m_fromPosition + (m_toPosition - m_fromPosition) * t);
    actor->SetOrientation(mlQuaternionInterpolate(TurnParameter(m_pair, t), m_fromOrientation, m_toOrientation, 0));
    return;
  }
  // The last blended pose may fall short of the target, and SnapStop does not move the body, so
  // the exact pose is set before it.
  actor->SetPosition(m_toPosition);
  actor->SetOrientation(m_toOrientation);
  SnapStop();
}

void gmGuerrillaSpring::SnapStop() {
  if (!m_active) return;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) mixer->StopAnim(m_animation);
  GetActor()->SetGroundMode(1);
  m_active = false;
}
