/*
 * Rolls an actor sideways to a given position and orientation, along a line or an arc, in step
 * with a left or right roll clip. Start records both ends of the move and picks the side; Update
 * then steps m_state from 0, which starts the clip, through waiting for the travel window (1),
 * travelling (2) and waiting for the clip's end (3) to stopping (4). DoTranslation moves the body
 * in state 2 only, while the turn is spread over the whole clip. Initialise must come before
 * Start, as it makes the triggers that drive the states.
 */
#include "game/ai/commands/GM_TumbleRollCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/commands/GM_MeleeSwordHelper.h"
#include "game/enemies/commands/GM_SlideHelper.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <cmath>

gmTumbleRollCommand::gmTumbleRollCommand(gmActorSimple* actor, const gmTumbleRollPublicData* data)
    : gmCommandBase(actor), m_data(data) {}

gmTumbleRollCommand::~gmTumbleRollCommand() = default;

void gmTumbleRollCommand::Initialise() {
  m_state = 0;
  m_elapsed = 0.0f;
  m_moving = false;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  if (m_initialised) return;
  m_initialised = true;
  // Each trigger is bound to one clip, so both sides need their own pair, though they share the
  // same two times.
  m_leftTravelStart = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->leftRollAnim, m_data->travelStartTime);
  m_leftTravelEnd = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->leftRollAnim, m_data->travelEndTime);
  m_rightTravelStart = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->rightRollAnim, m_data->travelStartTime);
  m_rightTravelEnd = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->rightRollAnim, m_data->travelEndTime);
}

// Refuses during states 1 to 3, in which the body is part of the way between its start and end
// poses.
bool gmTumbleRollCommand::Interruptable() {
  return !m_active || m_state == 0 || m_state >= 4;
}

bool gmTumbleRollCommand::Start(const mlVector3D& endPosition, const mlQuaternion& endOrientation, bool useArc,
                                const mlVector3D& arcCentre) {
  if (m_active) return false;
  gmActorSimple* actor = GetActor();
  m_active = true;
  m_endPosition = endPosition;
  const mlVector3D here = actor->GetPosition();
  // The dot product with the actor's own Y axis: an end point 3 units along +Y gives 3 and rolls
  // left, while one straight ahead gives 0 and rolls right.
  m_rollLeft = actor->GetOrientation().TransformVectorY() * (endPosition - here) > 0.0f;
  m_startPosition = here;
  m_endOrientation = endOrientation;
  m_startOrientation = actor->GetOrientation();
  m_useArc = useArc;
  m_arcCentre = arcCentre;
  gmMeleeSwordHelper::MixerOf(*actor, c_name);
  m_elapsed = 0.0f;
  if (m_data->startSound != 0)
    if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance())
      sounds->PlayVoice(static_cast<gmSoundID>(m_data->startSound), here, true, 5, false, false);
  m_state = 0;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "%s: %d rolls %s to (%.2f, %.2f, %.2f)%s\n", c_name, gmSlideHelper::CreatureId(*actor),
      m_rollLeft ? "left" : "right", static_cast<double>(endPosition.x), static_cast<double>(endPosition.y),
      static_cast<double>(endPosition.z), useArc ? " on an arc" : ""));
  gmCommandBase::StartCommand();
  return true;
}

// Blends the direction from the centre and the squared radius separately, so u of 0 gives the
// start and 1 the end even when their radii differ: radii 3 and 5 give the root of 17, about 4.12,
// at u 0.5. If the two directions cancel out, the result is the centre itself.
mlVector3D gmTumbleRollCommand::ArcPoint(const mlVector3D& centre, const mlVector3D& start, const mlVector3D& end,
                                         float u) {
  const mlVector3D a = start - centre;
  const mlVector3D b = end - centre;
  mlVector3D direction = mlInterpolate(u, a, b);
  if (direction.MagnitudeSquared() > 0.0f) direction.Normalise();
  const float a2 = a.MagnitudeSquared();
  const float radius = std::sqrt(std::max(0.0f, a2 + u * (b.MagnitudeSquared() - a2)));
  return centre + direction * radius;
}

void gmTumbleRollCommand::Update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  gmAnimationTimeTrigger* travelStart = m_rollLeft ? m_leftTravelStart.get() : m_rightTravelStart.get();
  gmAnimationTimeTrigger* travelEnd = m_rollLeft ? m_leftTravelEnd.get() : m_rightTravelEnd.get();
  switch (m_state) {
    case 0:
      gmMeleeSwordHelper::StartAnim(mixer, RollAnim());
      gmMeleeSwordHelper::Arm(travelStart);
      m_state = 1;
      break;
    case 1:
      if (gmMeleeSwordHelper::Fired(travelStart)) {
        gmMeleeSwordHelper::Arm(travelEnd);
        m_state = 2;
      }
      break;
    case 2:
      if (gmMeleeSwordHelper::Fired(travelEnd)) m_state = 3;
      break;
    case 3:
      // Looks one update ahead, so the clip is stopped before it can run past its end.
      if (mixer.FinishesWithinTime(RollAnim(), dt)) {
        mixer.StopAnim(RollAnim());
        m_state = 4;
      }
      break;
    case 4:
      // Called before the state changes because its debug line prints m_state: a roll that ran to
      // its end logs state 4.
      SnapStop();
      m_state = 5;
      break;
    default:
      gmMeleeSwordHelper::BadState(c_name, m_state);
  }
  // Runs after the switch, so a state entered in this update already counts, and runs in the other
  // states too, to clear m_moving.
  DoTranslation(mixer, dt);
  // State 4 is left out because the roll clip has been stopped by then and its percentage no
  // longer tracks the roll.
  if (m_state >= 1 && m_state <= 3)
    if (anAnimationActor* node = GetAnimActor())
      node->SetOrientation(mlQuaternionInterpolate(mixer.GetPercent(RollAnim()), m_startOrientation, m_endOrientation, 0));
}

void gmTumbleRollCommand::DoTranslation(gmAnimationMixer& mixer, float dt) {
  m_moving = m_state == 2;
  if (m_state != 2) return;
  anAnimationActor* node = GetAnimActor();
  if (node == nullptr) return;
  const int roll = RollAnim();
  if (!m_useArc) {
    const float window = m_data->travelEndTime - m_data->travelStartTime;
    mlVector3D line = m_endPosition - m_startPosition;
    const float distance = line.Magnitude();
    if (window <= 0.0f || distance <= 0.0f) return;
    // Covers the full distance within the travel window at the clip's real pace: 6 units in a 0.5
    // s window is 12 units per second, or 24 when the clip plays at double speed.
    const float speed = distance / window * std::abs(mixer.GetPlaybackSpeed(roll));
    line = line * (1.0f / distance);
    node->SetPosition(GetActor()->GetPosition() + line * (speed * dt));
    return;
  }
  const float length = mixer.GetLength(roll);
  if (length <= 0.0f) return;
  const float from = m_data->travelStartTime / length;
  const float to = m_data->travelEndTime / length;
  // The clip's progress within the travel window: with a 2 s clip and travel from 0.5 to 1.5 s,
  // the window is 0.25 to 0.75, and half way through the clip u is 0.5. An empty window goes
  // straight to the end point.
  const float u = to > from ? std::clamp((mixer.GetPercent(roll) - from) / (to - from), 0.0f, 1.0f) : 1.0f;
  node->SetPosition(ArcPoint(m_arcCentre, m_startPosition, m_endPosition, u));
}

void gmTumbleRollCommand::SnapStop() {
  if (!m_active) return;
  const mlVector3D at = GetActor()->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "%s: %d stops rolling in state %d at (%.2f, %.2f, %.2f)\n", c_name, gmSlideHelper::CreatureId(*GetActor()), m_state,
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z)));
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    mixer->StopAnim(m_data->leftRollAnim);
    mixer->StopAnim(m_data->rightRollAnim);
    gmMeleeSwordHelper::StartAnim(*mixer, m_data->recoverAnim);
    mixer->StopAnim(m_data->recoverAnim);
  }
  m_active = false;
  m_moving = false;
}
