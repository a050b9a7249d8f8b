/*
 * Moves a body along a steering path and keeps two looping engine voices with it. Start loads the
 * path, points m_mode at ActiveMode and starts the voices; Update calls whichever mode is set, and
 * SnapStop puts NullMode back, which is also what makes IsActive false. ActiveMode advances the
 * path first, then gives the same position to the animation node and to the voices, so body and
 * sound agree within a frame.
 */
#include "game/ai/commands/GM_JetBikeMove.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

#include <functional>

gmJetBikeMove::gmJetBikeMove(gmActorSimple* actor, const utSteeringPath_StaticData* steering)
    : gmMoveCommand(actor), m_steeringPath(steering) {
  m_mode = &gmMoveCommand::NullMode;
}

gmJetBikeMove::~gmJetBikeMove() { StopVoices(); }

float gmJetBikeMove::GetMaxSpeed() {
  return m_steeringPath.staticData != nullptr ? m_steeringPath.staticData->maxSpeed : 0.0f;
}

float gmJetBikeMove::EnginePitch(int engine, float speed, float maxSpeed) {
  // A top speed of 0 or less skips the division. At speed 10 of 20 the ratio is 0.5, so engine 0
  // gets 0.8 + 0.75 = 1.55 and engine 1 gets 2.15.
  const float ratio = maxSpeed > 0.0f ? speed / maxSpeed : 0.0f;
  return (engine == 0 ? c_engine1Pitch : c_engine2Pitch) + c_pitchPerSpeed * ratio;
}

mlVector3D gmJetBikeMove::BodyPosition() const {
  const anAnimationActor* node = GetAnimActor();
  const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

void gmJetBikeMove::Start(utPathResult* path) {
  if (path == nullptr || m_steeringPath.staticData == nullptr) return;
  m_steeringPath.Initialise(path, mlVector3DZero, 1.0f, false);
  m_stopping = false;
  m_mode = &gmMoveCommand::ActiveMode;
  // A start on a moving bike stops the engines it started before: their slots would otherwise play for good.
  StopVoices();
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) {
    const mlVector3D at = BodyPosition();
    for (unsigned* voice : {&m_voice1, &m_voice2})
      *voice = player->PlayVoice(static_cast<gmSoundID>(c_engineSound), at, true,
                                 static_cast<gmSoundList::soundPriority>(c_enginePriority), false, false);
  }
  StartCommand();
}

void gmJetBikeMove::SetNewPath(utPathResult* path) {
  if (path == nullptr) return;
  m_steeringPath.Initialise(path, mlVector3DZero, 1.0f, false);
  m_stopping = false;
}

void gmJetBikeMove::Update(float dt) { std::invoke(m_mode, this, dt); }

void gmJetBikeMove::StopVoices() {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  for (unsigned* voice : {&m_voice1, &m_voice2}) {
    // A handle of 0 means no voice, so a second call finds nothing to stop.
    if (*voice != 0 && player != nullptr) player->StopVoice(*voice, false);
    *voice = 0;
  }
}

void gmJetBikeMove::SnapStop() {
  m_mode = &gmMoveCommand::NullMode;
  m_stopping = false;
  StopVoices();
}

void gmJetBikeMove::ActiveMode(float dt) {
  m_steeringPath.Update(dt);
  anAnimationActor* node = GetAnimActor();
  mlVector3D at = m_steeringPath.position;
  // The path steers in the ground plane only; its own height is replaced by the node's present
  // one.
  at.z = BodyPosition().z;
  if (node != nullptr) {
    node->SetPosition(at);
    node->SetOrientation(mlQuaternion(mlAxis::Z, m_steeringPath.heading));
  }
  // Leaves before the voice updates below, as SnapStop has already cleared both handles.
  if (m_steeringPath.arrived) {
    SnapStop();
    return;
  }
  // Once set, the flag holds until a new path, a start or a stop clears it. Comparing squares
  // avoids two roots.
  if (!m_stopping && m_steeringPath.DistanceToDestinationSquared() < m_steeringPath.StoppingDistanceSquared())
    m_stopping = true;
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (m_voice1 == 0 || player == nullptr) return;
  player->SetVoicePosition(m_voice1, at, false);
  player->SetVoicePosition(m_voice2, at, false);
  player->SetVoicePitch(m_voice1, EnginePitch(0, m_steeringPath.speed, GetMaxSpeed()), false);
  player->SetVoicePitch(m_voice2, EnginePitch(1, m_steeringPath.speed, GetMaxSpeed()), false);
}
