/*
 * Holds the life cycle that the sword moves build on. A start raises m_active before anything
 * else, each update passes through BeginUpdate, and the end goes through the move's own SnapStop
 * into StopSword, which lowers the flag and gives back the sword and the trail. The phase number
 * and the elapsed time are shared with the derived move, which may set both.
 */
#include "game/ai/commands/GM_MeleeSwordCommand.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"

// The name is kept as a pointer, not copied, so it must outlive the command.
gmMeleeSwordCommand::gmMeleeSwordCommand(gmActorSimple* actor, const gmMeleeSwordCommonData* data, const char* name)
    : gmCommandBase(actor), m_sword(actor, data, name), m_name(name) {}

gmMeleeSwordCommand::~gmMeleeSwordCommand() = default;

gmAnimationMixer& gmMeleeSwordCommand::ResetForInitialise() {
  m_state = 0;
  m_elapsed = 0.0f;
  m_moving = false;
  return gmMeleeSwordHelper::MixerOf(*GetActor(), m_name);
}

bool gmMeleeSwordCommand::BeginStart() {
  if (m_active) return false;
  m_active = true;
  // The result is dropped: the call is here only to make a missing mixer fatal at the start.
  gmMeleeSwordHelper::MixerOf(*GetActor(), m_name);
  m_elapsed = 0.0f;
  m_sword.PlayStartSound();
  m_state = 0;
  m_sword.TakeTrail();
  return true;
}

bool gmMeleeSwordCommand::StartAimed(const char* verb, float speed, float standOff) {
  if (!BeginStart()) return false;
  // SnapStop is virtual, so the move's own clean-up runs; it works because BeginStart has already
  // set m_active. The result is still true after such a stop.
  if (!m_sword.AimMove(verb, speed, standOff, m_targetPosition)) SnapStop();
  return FinishStart();
}

bool gmMeleeSwordCommand::FinishStart() {
  // The qualified call reaches the base directly; a plain StartCommand() would land back in the
  // move's override.
  gmCommandBase::StartCommand();
  return true;
}

gmAnimationMixer* gmMeleeSwordCommand::BeginUpdate(float dt) {
  if (!m_active) return nullptr;
  m_elapsed += dt;
  return &gmMeleeSwordHelper::MixerOf(*GetActor(), m_name);
}

void gmMeleeSwordCommand::FeedTrail(const gmAnimationMixer& mixer, int anim) {
  // The frame's step may have ended the move and given the trail back, hence the test.
  if (m_active) m_sword.FeedTrail(gmMeleeSwordHelper::Progress(mixer, anim, m_elapsed));
}

void gmMeleeSwordCommand::Open(gmAnimationMixer& mixer, int anim, gmAnimationTimeTrigger* trigger,
                               const mlVector3D& face, float dt) {
  m_sword.TurnTowards(face, dt);
  gmMeleeSwordHelper::StartAnim(mixer, anim);
  gmMeleeSwordHelper::Arm(trigger);
  m_state = 1;
}

void gmMeleeSwordCommand::FaceTargetWhileAway(float dt) const {
  if ((m_targetPosition - GetActor()->GetPosition()).MagnitudeSquared() > 1.0f) m_sword.TurnTowards(m_targetPosition, dt);
}

void gmMeleeSwordCommand::RecoverOrEnd(gmAnimationMixer& mixer, int anim, int recoverAnim, int recoverState, int endState,
                                       float dt) {
  if (m_state == recoverState) {
    // The end phase is acted on at the next update, so the move stays active for one more frame.
    if (gmMeleeSwordHelper::FinishInto(mixer, anim, recoverAnim, dt)) m_state = endState;
  } else if (m_state == endState) {
    SnapStop();
  } else {
    gmMeleeSwordHelper::BadState(m_name, m_state);
  }
}

void gmMeleeSwordCommand::WalkTowardsTarget(float speed, float dt) const {
  const mlVector3D here = GetActor()->GetPosition();
  const mlVector3D line = m_targetPosition - here;
  const float distance = line.Magnitude();
  const float step = speed * dt;
  anAnimationActor* node = GetAnimActor();
  // At speed 24 and dt 1/60 the step is 0.4: from 10 units away the line is scaled by 0.04, from
  // 0.3 away the body lands exactly on the point. The height is travelled too, as the line is
  // three-dimensional.
  if (node != nullptr && distance > 0.0f) node->SetPosition(distance > step ? here + line * (step / distance) : m_targetPosition);
}

void gmMeleeSwordCommand::StopSword(std::initializer_list<int> anims, int finalState) {
  m_sword.SwordOff();
  // Unlike the start and the updates, the end accepts a body without a mixer.
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    for (int anim : anims) mixer->StopAnim(anim);
  m_state = finalState;
  m_active = false;
  m_moving = false;
  m_sword.ReturnTrail();
}
