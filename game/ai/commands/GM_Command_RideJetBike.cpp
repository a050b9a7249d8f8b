/*
 * Takes a body off ground correction while it rides and puts it back afterwards, with the riding
 * pose started and stopped alongside. The state gates both directions: a start is refused unless
 * idle, and a stop does nothing when idle.
 */
#include "game/ai/commands/GM_Command_RideJetBike.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

namespace gmCommand_RideJetBikeImpl {

// No ground correction: the bike carries the body. Snapped to the ground every frame.
constexpr int c_groundModeCarried = 0;
constexpr int c_groundModeSnapped = 1;

}  // namespace gmCommand_RideJetBikeImpl

void gmCommand_RideJetBike::Initialise() {
  // IsActive counts the constructed state as active, so this step to idle is what lets a first
  // start through.
  if (!m_initialised) m_state = State_Idle;
}

bool gmCommand_RideJetBike::StartCommand() {
  if (IsActive()) return false;
  m_state = State_Riding;
  gmActorSimple* actor = GetActor();
  // Without a mixer or record only the pose is skipped; the ground mode still changes.
  if (gmAnimationMixer* mixer = actor->GetMixer(); mixer != nullptr && m_data != nullptr)
    mixer->StartAnim(m_data->ridingAnim, c_defaultStartAnimDesc);
  actor->SetGroundMode(gmCommand_RideJetBikeImpl::c_groundModeCarried);
  return gmCommandBase::StartCommand();
}

void gmCommand_RideJetBike::SnapStop() {
  if (!IsActive()) return;
  gmActorSimple* actor = GetActor();
  actor->SetGroundMode(gmCommand_RideJetBikeImpl::c_groundModeSnapped);
  if (gmAnimationMixer* mixer = actor->GetMixer(); mixer != nullptr && m_data != nullptr)
    mixer->StopAnim(m_data->ridingAnim);
  m_state = State_Idle;
}
