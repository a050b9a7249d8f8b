/*
 * Runs a guard as a state machine held in m_mode. Start enters raising, and each Update advances
 * the current mode, moves on when its animation is about to finish, and then applies any
 * push-back. A blow reaches the impact mode through ApplyMeleeImpact, from holding only, and falls
 * back to holding afterwards. Stop begins the lowering that Update later ends in Mode_Null, while
 * SnapStop and SnapToSquat go there directly. The animation data is only pointed at, so it must
 * outlive the command.
 */
#include "game/enemies/commands/GM_ShadelingShield.h"

#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/enemies/commands/GM_ShadelingShieldStaticData.h"
#include "game/enemies/commands/GM_SlideHelper.h"
#include "game/flow/UT_RandomSeed.h"

#include <algorithm>

namespace {

// Drops the low 16 bits and divides by the largest 16-bit value, so a 32-bit unsigned seed gives 0
// to 1 with both ends possible.
float UnitDraw() {
  return static_cast<float>(StepRandomSeed() >> 16) / 65535.0f;
}

}  // namespace

gmShadelingShield::gmShadelingShield(gmActorSimple* actor, const gmShadelingShieldStaticData* data)
    : gmShieldCommand(actor), m_data(data) {}

bool gmShadelingShield::HasMixer() const {
  return GetActor()->GetMixer() != nullptr;
}

void gmShadelingShield::Initialise() {
  // The reset happens once; later calls return here and cannot disturb a guard already in use.
  if (m_initialised) return;
  m_initialised = true;
  m_impactKind = 0;
  m_mode = Mode_Null;
}

bool gmShadelingShield::Start(float) {
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    mixer->StartAnim(m_data->raiseAnim, c_defaultStartAnimDesc);
  } else {
    m_raise = GetAnimController(m_data->raiseAnim);
    m_hold = GetAnimController(m_data->holdAnim);
    m_lower = GetAnimController(m_data->lowerAnim);
    actor->StartAnim(m_data->raiseAnim, 1.0f, false);
  }
  m_impactKind = 0;
  m_mode = Mode_Raising;
  StartCommand();
  return true;
}

void gmShadelingShield::Update(float dt) {
  switch (m_mode) {
    case Mode_Null:
      break;
    case Mode_Raising:
      UpdateRaising(dt);
      break;
    case Mode_Holding:
      UpdateHolding(dt);
      break;
    case Mode_Impact:
      UpdateImpact(dt);
      break;
    case Mode_Lowering:
      UpdateLowering(dt);
      break;
    default:
      qorFatalError("Generic fatal error");
  }
  // Comes after the mode's own step, so an impact that has just returned to holding moves the body
  // no further.
  PushBack(dt);
}

void gmShadelingShield::UpdateRaising(float dt) {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    if (!mixer->FinishesWithinTime(m_data->raiseAnim, dt)) return;
    mixer->StartAnim(m_data->holdAnim, c_defaultStartAnimDesc);
  } else {
    if (m_raise == nullptr || !m_raise->FinishesWithinTime(dt)) return;
    GetActor()->StartAnim(m_data->holdAnim, 1.0f, false);
  }
  m_mode = Mode_Holding;
}

void gmShadelingShield::UpdateHolding(float dt) {
  // The swing below is only for bodies without a mixer, which hold the controller fetched in
  // Start.
  if (HasMixer() || m_hold == nullptr) return;
  const float length = m_hold->GetLength();
  const float r = length > 0.0f ? m_hold->GetTime() / length : 0.0f;
  const bool backwards = m_hold->IsBackwards();
  // Each direction tests only its own end, so after the turn the same position no longer counts as
  // an end and the pause is not started twice.
  if ((!backwards && r > c_holdEndForwards) || (backwards && r < c_holdEndBackwards)) {
    m_pauseTimer -= dt;
    if (m_pauseTimer > 0.0f) {
      m_hold->SetPaused(true);
      return;
    }
    m_hold->SetPaused(false);
    m_hold->SetBackwards(!backwards);
    // Drawn now but counted down at the next end: a draw of 0.5 gives 0.3 + 1.2 * 0.5 = 0.9 s. The
    // timer starts at 0, which is why the first end turns without a pause.
    m_pauseTimer = c_pauseBase + c_pauseRandom * UnitDraw();
  }
}

void gmShadelingShield::UpdateImpact(float dt) {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr || !mixer->FinishesWithinTime(m_data->blockImpactAnim, dt)) return;
  mixer->StopAnim(m_data->blockImpactAnim);
  mixer->StartAnim(m_data->holdAnim, c_defaultStartAnimDesc);
  m_mode = Mode_Holding;
}

void gmShadelingShield::UpdateLowering(float dt) {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    // Must make the same choice as Stop, which plays the raise backwards when there is no lower
    // animation; otherwise this would wait on an animation that was never started.
    const int anim = m_data->lowerAnim != -1 ? m_data->lowerAnim : m_data->raiseAnim;
    if (!mixer->FinishesWithinTime(anim, dt)) return;
    mixer->StopAnim(anim);
  } else if (m_lower != nullptr && !m_lower->FinishesWithinTime(dt)) {
    return;
  }
  m_mode = Mode_Null;
}

void gmShadelingShield::PushBack(float dt) {
  if (m_mode != Mode_Impact || m_impactKind != 1) return;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr || !mixer->IsPlaying(m_data->blockImpactAnim)) return;
  // The speed falls from 60 to 0 as the block animation plays, so a quarter of the way in it is
  // 45. Its average of 30 over the playing time matches the distance tested in ApplyMeleeImpact,
  // and changing one constant calls for changing the other.
  const float speed = c_pushBackSpeed * std::clamp(1.0f - mixer->GetPercent(m_data->blockImpactAnim), 0.0f, 1.0f);
  gmActorSimple* actor = GetActor();
  actor->SetPosition(actor->GetPosition() - gmSlideHelper::Forward(*actor) * (speed * dt));
}

void gmShadelingShield::ApplyMeleeImpact(int kind) {
  if (m_mode != Mode_Holding) return;
  m_impactKind = kind;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr || m_data->blockImpactAnim == -1) return;
  mixer->StopAnim(m_data->holdAnim);
  const float speed = m_data->blockImpactSpeed;
  // The descriptor takes a duration scale, the inverse of a speed: speed 2 becomes 0.5. A speed of
  // 0 is played at normal length instead of dividing by zero.
  const gmStartAnimDesc block = {speed != 0.0f ? 1.0f / speed : 1.0f, false, c_impactFadeIn, 1.0f};
  mixer->StartAnim(m_data->blockImpactAnim, block);
  m_mode = Mode_Impact;
  if (kind != 1) return;
  gmActorSimple* actor = GetActor();
  const mlVector3D from = actor->GetPosition();
  // The point where the whole slide would end, straight behind the body: a block lasting 0.8 s
  // gives 30 * 0.8 = 24 units.
  mlVector3D target = from - gmSlideHelper::Forward(*actor) * (c_pushBackDistancePerSecond * GetBlockImpactLength());
  if (!gmScriptRoutines::AdjustToGround(target)) return;
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  const gmPathfinderMap* map = pathfinder != nullptr ? pathfinder->GetMap() : nullptr;
  // Clearing the kind cancels only the slide, since PushBack needs kind 1; the block animation
  // plays on. Without a map there is nothing to test against and the slide is kept.
  if (map != nullptr && !map->PsuedoLineOfSight(from, target)) m_impactKind = 0;
}

float gmShadelingShield::GetBlockImpactLength() {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (m_data->blockImpactAnim == -1 || mixer == nullptr) return 0.0f;
  const float length = mixer->GetLength(m_data->blockImpactAnim);
  // Playing time rather than raw length: 1.2 s at speed 1.5 lasts 0.8 s.
  return m_data->blockImpactSpeed > 0.0f ? length / m_data->blockImpactSpeed : length;
}

void gmShadelingShield::Stop() {
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    mixer->StopAnim(m_data->raiseAnim);
    mixer->StopAnim(m_data->holdAnim);
    if (m_mode == Mode_Holding || m_mode == Mode_Raising) {
      if (m_data->lowerAnim == -1) {
        const gmStartAnimDesc back = {1.0f, true, 0.3f, 1.0f};
        mixer->StartAnim(m_data->raiseAnim, back);
        // Set after the start so that the backwards playback has the whole raise to run through,
        // beginning at the raised pose.
        mixer->SetPercent(m_data->raiseAnim, 1.0f);
      } else {
        mixer->StartAnim(m_data->lowerAnim, c_defaultStartAnimDesc);
      }
    }
  } else {
    actor->StopAnim(m_data->raiseAnim);
    actor->StopAnim(m_data->holdAnim);
    if (m_mode == Mode_Holding) actor->StartAnim(m_data->lowerAnim, 1.0f, false);
  }
  m_mode = Mode_Lowering;
}

void gmShadelingShield::SnapStop() {
  gmActorSimple* actor = GetActor();
  for (const int anim : {m_data->lowerAnim, m_data->raiseAnim, m_data->holdAnim}) {
    if (gmAnimationMixer* mixer = actor->GetMixer())
      mixer->StopAnim(anim);
    else
      actor->StopAnim(anim);
  }
  m_mode = Mode_Null;
}

// Changes the mode only; unlike SnapStop it stops no animation.
bool gmShadelingShield::SnapToSquat() {
  m_mode = Mode_Null;
  return true;
}
