/*
 * Turns a blow into a knock-back slide or a flinch and runs it until its animation is over. Start
 * picks the mode from the damage and sets up the animation and, for a knock-back, the motion;
 * Update then advances that mode and calls Stop at the end. A knock-back moves the actor itself
 * with ground mode 0, and Stop sets the mode back to 1, while a flinch leaves position and facing
 * alone. Animations go through the mixer where there is one, otherwise through the actor and its
 * controllers.
 */
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"

#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/enemies/commands/GM_SlideHelper.h"

gmShadelingMeleeHitReaction::gmShadelingMeleeHitReaction(gmActorSimple* actor)
    : gmMeleeHitReaction(actor), m_data(std::make_unique<HitReactionData>()) {}

void gmShadelingMeleeHitReaction::Initialise() {
  m_hitAnimID = m_data->frontAnim;
}

// Splits the directions around the body into four quarters by comparing the dot product with cos
// 45°, about 0.707, which needs `d` at unit length. Between the front and back quarters the sign
// of the cross product picks the side: facing (1, 0), a blow along (0, 1) gives 0 * 0 - 1 * 1 = -1
// and so rightAnim. A zero direction also ends up at rightAnim.
int gmShadelingMeleeHitReaction::ChooseHitAnimID(const mlVector3D& d) {
  const mlVector3D f = gmSlideHelper::Forward(*GetActor());
  const float c = mlCosFast(mlPi / 4.0f);
  const float along = f * d;
  if (along > c) {
    // The blow pushes the body forward: it came from behind.
    m_hitAnimID = m_data->behindAnim;
  } else if (along < -c) {
    m_hitAnimID = m_data->frontAnim;
  } else {
    m_hitAnimID = d.x * f.y - d.y * f.x <= 0.0f ? m_data->rightAnim : m_data->leftAnim;
  }
  const mlVector3D at = GetActor()->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShadelingMeleeHitReaction: %d at (%.2f, %.2f) facing (%.2f, %.2f) hit along (%.2f, %.2f) picks animation %d\n",
      gmSlideHelper::CreatureId(*GetActor()), static_cast<double>(at.x), static_cast<double>(at.y),
      static_cast<double>(f.x), static_cast<double>(f.y), static_cast<double>(d.x), static_cast<double>(d.y),
      m_hitAnimID));
  return m_hitAnimID;
}

bool gmShadelingMeleeHitReaction::Start(const mlVector3D& push, float damage) {
  m_active = true;
  // Both tests must pass: exactly 32 damage still flinches, as does a heavier blow on a body
  // without a knock-back animation.
  if (damage > c_knockBackDamage && m_data->knockBackAnim != -1) {
    StartKnockBack(push);
  } else {
    StartFlinch(push);
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShadelingMeleeHitReaction: %d %s with animation %d (damage %.2f)\n", gmSlideHelper::CreatureId(*GetActor()),
      m_mode == Mode_KnockBack ? "is knocked back" : "flinches", m_mode == Mode_KnockBack ? m_data->knockBackAnim : m_hitAnimID,
      damage));
  StartCommand();
  return true;
}

void gmShadelingMeleeHitReaction::StartKnockBack(const mlVector3D& push) {
  gmActorSimple* actor = GetActor();
  m_mode = Mode_KnockBack;
  m_direction = push;
  m_slideSpeed = push.Magnitude();
  if (m_slideSpeed < c_weakPush) {
    m_slideSpeed = c_defaultPush;
    m_direction = gmSlideHelper::AttackerFacingOrBackward(*actor);
  }
  // Normalised only now, because the length of the push was needed above as the slide's strength.
  m_direction.NormaliseSafe();
  // The factor is the area under the speed curve: 0.28 s at full speed plus half of the remaining
  // 0.42 s, 0.28 + 0.21 = 0.49. The default strength of 25 gives 12.25 units.
  m_slideDistance = c_slideTime * m_slideSpeed;
  m_facing = gmSlideHelper::FacingAgainst(m_direction);
  m_slideDistance = gmSlideHelper::ClipSlide(*actor, m_direction, m_slideDistance);
  // The timing of the slide is fixed, so a clipped distance is reached by lowering the speed:
  // 12.25 units cut to 4.9 turn a speed of 25 into 10.
  m_slideSpeed = m_slideDistance / c_slideTime;
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    gmStartAnimDesc desc = c_defaultStartAnimDesc;
    desc.fadeInTime = 0.0f;
    mixer->StartAnim(m_data->knockBackAnim, desc);
  } else {
    actor->StartAnim(m_data->knockBackAnim, 1.0f, false);
  }
  actor->SetGroundMode(0);
}

void gmShadelingMeleeHitReaction::StartFlinch(const mlVector3D& push) {
  gmActorSimple* actor = GetActor();
  m_mode = Mode_Flinch;
  mlVector3D direction = push;
  // ChooseHitAnimID compares against a cosine and needs a unit vector.
  direction.NormaliseSafe();
  const int anim = ChooseHitAnimID(direction);
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    gmStartAnimDesc desc = {1.0f, false, 0.3f, 1.0f};
    const float length = mixer->GetLength(anim);
    // A longer animation is squeezed to the limit: 1.0 s against a limit of 0.5 s gets a scale of
    // 0.5. With the default limit no ordinary length is scaled.
    if (m_data->longestFlinch < length) {
      desc.durationScale = m_data->longestFlinch / length;
      desc.fourth = desc.durationScale;
    }
    mixer->StartAnim(anim, desc);
  } else {
    actor->StartAnim(anim, 1.0f, false);
  }
}

void gmShadelingMeleeHitReaction::Update(float dt) {
  if (!m_active) return;
  if (m_mode == Mode_KnockBack) {
    UpdateKnockBack(dt);
  } else {
    UpdateFlinch(dt);
  }
}

void gmShadelingMeleeHitReaction::UpdateKnockBack(float dt) {
  gmActorSimple* actor = GetActor();
  const int anim = m_data->knockBackAnim;
  gmAnimationMixer* mixer = actor->GetMixer();
  const anAnimationController* controller = mixer == nullptr ? GetAnimController(anim) : nullptr;
  // A missing controller counts as finished, so the reaction ends instead of staying active
  // forever. It also means the controller can be used without a check further down.
  const bool finished = mixer != nullptr ? mixer->FinishesWithinTime(anim, dt)
                                         : controller == nullptr || controller->IsFinished();
  if (finished) {
    actor->SetGroundMode(1);
    Stop();
    return;
  }
  const float t = mixer != nullptr ? mixer->GetTime(anim) : controller->GetTime();
  // Past 0.7 s the body stands still, but the reaction stays active until the animation ends.
  if (t >= c_slideEndTime) return;
  // Falls in a straight line from 1 at 0.28 s to 0 at 0.7 s; at 0.49 s it is 1 - 0.21 / 0.42 =
  // 0.5.
  const float s = t <= c_slideFullTime ? 1.0f : 1.0f - (t - c_slideFullTime) / (c_slideEndTime - c_slideFullTime);
  actor->SetPosition(actor->GetPosition() + m_direction * (m_slideSpeed * s * dt));
  actor->SetOrientation(mlQuaternionInterpolate(c_turnFraction, actor->GetOrientation(), m_facing, 0));
  if (gmSceneNodeHeightMapHelper* ground = actor->GetHeightMapHelper()) ground->NormaliseToGround();
}

void gmShadelingMeleeHitReaction::UpdateFlinch(float dt) {
  gmActorSimple* actor = GetActor();
  // The latest hit's choice: a second blow during the flinch changes the animation awaited.
  const auto* reaction = dynamic_cast<const gmMeleeHitReaction*>(actor->GetMeleeHitReactionCommand());
  const int anim = reaction != nullptr ? reaction->GetHitAnimID() : m_hitAnimID;
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    if (mixer->FinishesWithinTime(anim, dt)) Stop();
    return;
  }
  const anAnimationController* controller = GetAnimController(anim);
  if (controller == nullptr || !controller->IsPlaying()) Stop();
}

void gmShadelingMeleeHitReaction::Stop() {
  // A knock-back cut short from outside would leave the body off the ground for good.
  if (m_active && m_mode == Mode_KnockBack) GetActor()->SetGroundMode(1);
  // Cleared only after the test above, which needs the old value; a repeated Stop then leaves the
  // ground mode alone.
  m_active = false;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr) return;
  for (const int anim : {m_data->knockBackAnim, m_data->behindAnim, m_data->frontAnim, m_data->rightAnim,
                         m_data->leftAnim})
    if (anim != -1) mixer->StopAnim(anim);
}
