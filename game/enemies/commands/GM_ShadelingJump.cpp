/*
 * Runs a jump as a small state machine: Start stores the curve and begins the take-off, and Update
 * then moves through the air and landing states as each animation ends. With a mixer on the actor,
 * animations are started and timed through it; otherwise the actor and its animation controllers
 * are used. Progress is read afresh from the in-air animation each frame rather than summed from
 * dt, so body and animation cannot drift apart. Initialise must run before the first landing for a
 * landing sound trigger to exist.
 */
#include "game/enemies/commands/GM_ShadelingJump.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/enemies/commands/GM_ShadelingLandingSound.h"

gmShadelingJump::gmShadelingJump(gmActorSimple* actor)
    : gmJumpCommand(actor),
      m_path(mlVector3DZero, mlVector3DZero, mlVector3DZero, mlVector3DZero),
      m_data(new JumpData) {}

gmShadelingJump::~gmShadelingJump() {
  delete m_trigger;
  delete m_data;
}

void gmShadelingJump::Initialise() {
  // A repeated call keeps the first trigger, so the sound settings must be filled in before the
  // first one.
  if (m_trigger != nullptr || GetActor() == nullptr) return;
  m_trigger = gmShadelingLandingSound::CreateTrigger(*GetActor(), m_data->sound, m_data->landingAnim, m_data->soundTime);
}

void gmShadelingJump::StartAnim(int anim, float fadeIn) {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    gmStartAnimDesc desc = c_defaultStartAnimDesc;
    desc.fadeInTime = fadeIn;
    mixer->StartAnim(anim, desc);
  } else {
    GetActor()->StartAnim(anim, 1.0f, false);
  }
}

// The mixer is asked whether the animation ends within dt, so the next one can start before a gap
// shows. Without a mixer, a missing controller counts as finished, which keeps the jump from
// hanging in a state.
bool gmShadelingJump::Finished(int anim, float dt) const {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) return mixer->FinishesWithinTime(anim, dt);
  const anAnimationController* controller = GetAnimController(anim);
  return controller == nullptr || controller->IsFinished();
}

float gmShadelingJump::InAirFraction() const {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    return mixer->GetLength(m_data->inAirAnim) > 0.0f ? mixer->GetPercent(m_data->inAirAnim) : 1.0f;
  const anAnimationController* controller = GetAnimController(m_data->inAirAnim);
  const float length = controller != nullptr ? controller->GetLength() : 0.0f;
  // At 0.2 s into a 0.8 s animation this gives 0.25, a quarter of the curve parameter.
  return length > 0.0f ? controller->GetTime() / length : 1.0f;
}

void gmShadelingJump::PlaceOnPath() {
  if (anAnimationActor* node = GetAnimActor()) node->SetPosition(m_path.GetPoint(m_progress));
}

bool gmShadelingJump::Start(const utCubicBezierData& path) {
  m_path = path;
  const mlVector3D from = path.GetPoint(0.0f), to = path.GetPoint(1.0f);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShadelingJump: takes off at (%.2f, %.2f, %.2f) for (%.2f, %.2f, %.2f)\n", from.x, from.y, from.z, to.x, to.y, to.z));
  m_active = true;
  m_progress = 0.0f;
  m_state = State_TakeOff;
  StartAnim(m_data->takeOffAnim, c_defaultStartAnimDesc.fadeInTime);
  StartCommand();
  return true;
}

void gmShadelingJump::Update(float dt) {
  if (!m_active) return;
  switch (m_state) {
    case State_TakeOff:
      if (Finished(m_data->takeOffAnim, dt)) {
        m_state = State_InAir;
        StartAnim(m_data->inAirAnim, c_fastFadeIn);
      }
      break;
    case State_InAir:
      // Ground following would pull the body off the curve; SnapStop turns it back on.
      GetActor()->SetGroundMode(0);
      m_progress = InAirFraction();
      // A time past the length, such as 0.84 of 0.8 s, gives 1.05, which would place the body
      // beyond the curve's end.
      if (m_progress > 1.0f) m_progress = 1.0f;
      PlaceOnPath();
      if (m_progress >= 1.0f) {
        const mlVector3D at = m_path.GetPoint(1.0f);
        qorPlatformOutputDebugString(
            qorInternal::FormatDebugString("gmShadelingJump: lands at (%.2f, %.2f, %.2f)\n", at.x, at.y, at.z));
        StartAnim(m_data->landingAnim, c_fastFadeIn);
        if (m_trigger != nullptr) m_trigger->Prepare();
        m_state = State_Landing;
      }
      break;
    case State_Landing:
      if (Finished(m_data->landingAnim, dt)) {
        m_state = State_Idle;
        Stop();
      }
      // Still runs in the frame that stops the jump; later frames return at the m_active test.
      if (const int played = gmShadelingLandingSound::Update(*GetActor(), m_trigger, m_data->sound, m_data->surfaceSound, "gmShadelingJump")) {
      ++m_landingSounds;
      m_lastLandingSound = played;
    }
      break;
    default:
      break;
  }
}

void gmShadelingJump::SnapStop() {
  m_state = State_Idle;
  m_active = false;
  if (GetActor() != nullptr) GetActor()->SetGroundMode(1);
}
