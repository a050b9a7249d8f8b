/*
 * Runs the crouch as a state machine whose state is a member function pointer: Update calls
 * whichever handler m_mode points to. Start leads to waiting for the squat and then to holding it,
 * which lasts until Stop; Stop leads to waiting for the stand and then to NullMode, the one mode
 * that counts as inactive. SnapStop goes there directly.
 */
#include "game/ai/commands/GM_CrouchCommand.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

namespace gmCrouchCommandImpl {
// Every body that crouches has a mixer; one without is a programming error.
gmAnimationMixer& Mixer(const gmCommandBase& command) {
  gmActorSimple* actor = command.GetActor();
  gmAnimationMixer* mixer = actor != nullptr ? actor->GetMixer() : nullptr;
  if (mixer == nullptr) qorFatalErrorMinimal();
  return *mixer;
}
}  // namespace gmCrouchCommandImpl

using gmCrouchCommandImpl::Mixer;

gmCrouchCommand::gmCrouchCommand(gmActorSimple* actor) : gmCommandBase(actor), m_anims(new CrouchAnims) {}

gmCrouchCommand::~gmCrouchCommand() {
  delete m_anims;
}

void gmCrouchCommand::Initialise() {
  if (!IsActive()) m_mode = &gmCrouchCommand::NullMode;
}

// Derived by comparing handlers, so a new handler needs its own line here or it is reported as
// Mode_Null.
gmCrouchCommand::Mode gmCrouchCommand::GetMode() const {
  if (m_mode == &gmCrouchCommand::WaitUntilSquattingMode) return Mode_WaitUntilSquatting;
  if (m_mode == &gmCrouchCommand::SquattingMode) return Mode_Squatting;
  if (m_mode == &gmCrouchCommand::WaitUntilStandingMode) return Mode_WaitUntilStanding;
  return Mode_Null;
}

void gmCrouchCommand::Update(float dt) {
  (this->*m_mode)(dt);
}

bool gmCrouchCommand::Start(float) {
  Mixer(*this).StartAnim(m_anims->squat, c_defaultStartAnimDesc);
  m_mode = &gmCrouchCommand::WaitUntilSquattingMode;
  StartCommand();
  return true;
}

void gmCrouchCommand::Stop() {
  gmAnimationMixer& mixer = Mixer(*this);
  mixer.StopAnim(m_anims->squat);
  mixer.StopAnim(m_anims->stand);
  // Must read the old mode before it is replaced below: the stand-up is started only from the
  // squat or on the way down to it.
  if (m_mode == &gmCrouchCommand::SquattingMode || m_mode == &gmCrouchCommand::WaitUntilSquattingMode)
    mixer.StartAnim(m_anims->stand, c_defaultStartAnimDesc);
  m_mode = &gmCrouchCommand::WaitUntilStandingMode;
}

void gmCrouchCommand::SnapStop() {
  // Tests the pointers itself instead of using Mixer, so a body without a mixer can still be
  // snap-stopped without the fatal error.
  if (GetActor() != nullptr && GetActor()->GetMixer() != nullptr) {
    GetActor()->GetMixer()->StopAnim(m_anims->squat);
    GetActor()->GetMixer()->StopAnim(m_anims->stand);
  }
  m_mode = &gmCrouchCommand::NullMode;
}

void gmCrouchCommand::WaitUntilSquattingMode(float dt) {
  // The squat animation is not stopped when it finishes; Stop or SnapStop takes it off.
  if (Mixer(*this).FinishesWithinTime(m_anims->squat, dt)) m_mode = &gmCrouchCommand::SquattingMode;
}

void gmCrouchCommand::WaitUntilStandingMode(float dt) {
  gmAnimationMixer& mixer = Mixer(*this);
  if (mixer.FinishesWithinTime(m_anims->stand, dt)) {
    mixer.StopAnim(m_anims->stand);
    m_mode = &gmCrouchCommand::NullMode;
  }
}
