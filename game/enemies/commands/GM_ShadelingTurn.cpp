/*
 * Turns a body on the spot by setting its animation node's rotation and position as a fraction of
 * a turn fixed at the start. Start or StartBasedOnTranslation works out the signed angle, the
 * translation and the animation, and Begin records the pose the turn departs from. Update then
 * turns elapsed time into a fraction for Apply, until the turn time is over and Stop ends the
 * command. The turn time depends on the angle, so m_angle has to be set before GetTurnTime is
 * called.
 */
#include "game/enemies/commands/GM_ShadelingTurn.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/util/UT_Localisation.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/creature/GM_CreatureAI.h"

#include <algorithm>
#include <cmath>

namespace {

[[maybe_unused]] const float c_burningBeamSweepAngularSpeed = 0.0872665f;  // 5 degrees a second

// The angle between two unit vectors.
float AngleBetween(const mlVector3D& a, const mlVector3D& b) {
  // Rounding can push the dot product of two unit vectors just past 1, which is outside the arc
  // cosine's domain; hence the clamp.
  return mlArcCosFast(std::clamp(a * b, -1.0f, 1.0f));
}

}  // namespace

gmShadelingTurn::gmShadelingTurn(gmActorSimple* actor) : gmCommandTurn(actor) {
  Data().leftTurnAnim = c_defaultLeftTurnAnim;
  Data().rightTurnAnim = c_defaultRightTurnAnim;
  Data().meleeTurnAnim = c_defaultMeleeTurnAnim;
}

// A turn of 1.5 radians at 3 radians a second takes 0.5 seconds. A speed of zero or less gives a
// huge time instead of a division by zero.
float gmShadelingTurn::GetTurnTime() const {
  const float speed = Data().turnSpeed;
  return speed > 0.0f ? std::fabs(m_angle) / speed : c_maxTimeScale;
}

mlTransform gmShadelingTurn::NodeTransform() const {
  anAnimationActor* node = GetAnimActor();
  const mlTransform* t = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  return t != nullptr ? *t : mlTransform();
}

namespace {

// The transform's axis `row` (0 forward, 1 left) without its scale.
mlVector3D Axis(const mlTransform& t, int row) {
  const mlMatrix3x4& m = t.GetMatrix();
  mlVector3D axis = row == 0 ? mlVector3D(m.row0) : mlVector3D(m.row1);
  axis.spare = 0.0f;
  const float scale = t.GetScale();
  // A scaled matrix row is as long as the scale, so dividing by it gives back a unit axis. A scale
  // of 0 is left alone to avoid the division.
  if (scale != 0.0f && scale != 1.0f) axis = axis * (1.0f / scale);
  return axis;
}

}  // namespace

bool gmShadelingTurn::Start(const mlVector3D& target, bool keepTranslation, mlVector3D translation) {
  m_target = target;
  m_translation = translation;
  m_controller = nullptr;
  m_active = true;
  m_elapsed = 0.0f;

  const mlTransform t = NodeTransform();
  const mlVector3D forward = Axis(t, 0);
  const mlVector3D left = Axis(t, 1);
  const mlVector3D d = target - t.GetTranslation();
  mlVector3D flatD(d.x, d.y, 0.0f);
  mlVector3D flatForward(forward.x, forward.y, 0.0f);
  m_angle = 0.0f;
  // Both directions are flattened first, so a target above or below does not enlarge the angle. If
  // either has no horizontal part the angle stays 0 and the turn becomes procedural.
  if (flatD.NormaliseSafe() && flatForward.NormaliseSafe()) {
    m_angle = AngleBetween(flatD, flatForward);
    if (d * left < 0.0f) m_angle = -m_angle;
  }

  m_kind = Kind_Animated;
  if (std::fabs(m_angle) < c_animatedTurnAngle) {
    // A small turn is procedural: no animation, no translation.
    m_kind = Kind_Procedural;
    // This drops the caller's translation even when keepTranslation is set.
    m_translation = mlVector3DZero;
    Begin();
    return true;
  }
  const float turnTime = GetTurnTime();
  if (!keepTranslation) {
    // The offset d is not normalised, so a distant target decides the direction almost alone,
    // while for a near one the present facing bends it noticeably.
    mlVector3D towards = d + forward;
    towards.NormaliseSafe();
    m_translation = towards * (c_translationPerTurnSecond * turnTime);
  }

  gmAnimationMixer* mixer = GetActor() != nullptr ? GetActor()->GetMixer() : nullptr;
  int anim = m_angle >= 0.0f ? Data().leftTurnAnim : Data().rightTurnAnim;
  const gmCreatureAI* creature = GetActor() != nullptr ? GetActor()->GetAICreature() : nullptr;
  if (creature != nullptr && creature->IsStateFlagSet(gmCreatureAI::AISTATE_MELEE)) {
    const int melee = Data().meleeTurnAnim;
    // A mixer body needs just a set index for the melee turn, a body without one needs a
    // controller for it; otherwise the left or right choice stands.
    const bool exists = mixer != nullptr ? melee != -1 : GetAnimController(melee) != nullptr;
    if (exists) anim = melee;
  }
  m_turnAnim = anim;
  if (mixer == nullptr) m_controller = GetAnimController(anim);

  float length = 1.0f;
  if (mixer != nullptr)
    length = mixer->GetLength(anim);
  else if (m_controller != nullptr)
    length = m_controller->GetLength();
  const float scale = length > 0.0f ? turnTime / length : c_maxTimeScale;
  // A 1 second animation for a 0.5 second turn would need scale 0.5 but gets 0.75, so it outlasts
  // the turn.
  m_timeScale = std::clamp(scale, c_minTimeScale, c_maxTimeScale);

  // Too short to animate: nothing starts, and the command is not made the actor's active one.
  if (turnTime < 2.0f * utLocalisation::GetTimeStep()) return false;

  if (mixer != nullptr)
    mixer->StartAnim(anim, gmStartAnimDesc{m_timeScale, false, c_fadeIn, c_defaultStartAnimDesc.fourth});
  else if (GetActor() != nullptr)
    GetActor()->StartAnim(anim, m_timeScale, false);
  Begin();
  return true;
}

bool gmShadelingTurn::StartBasedOnTranslation(const mlVector3D& target, const mlVector3D& translation, bool reverse) {
  m_active = true;
  m_target = target;

  gmAnimationMixer* mixer = GetActor() != nullptr ? GetActor()->GetMixer() : nullptr;
  float weight = 0.0f;
  if (mixer != nullptr) {
    for (const int anim : {Data().leftTurnAnim, Data().rightTurnAnim, Data().meleeTurnAnim})
      if (anim != -1 && mixer->IsPlaying(anim)) weight += mixer->GetWeight(anim);
    weight = std::clamp(weight, 0.0f, 1.0f);
  } else if (GetActor() != nullptr) {
    weight = GetActor()->GetMoveAnimWeight();
  }
  if (weight > 0.0f) return false;

  const mlTransform t = NodeTransform();
  const mlVector3D position = GetActor() != nullptr ? GetActor()->GetPosition() : t.GetTranslation();
  // The side comes from where the translation ends in the node's own frame, not from where the
  // target lies: a positive y is to the left.
  const mlVector3D local = t.TransformPointInverse(position + translation);
  mlVector3D to = target - t.GetTranslation();
  m_angle = to.NormaliseSafe() ? AngleBetween(to, Axis(t, 0)) : 0.0f;
  m_kind = Kind_Translation;

  int anim = Data().leftTurnAnim;
  if (local.y <= 0.0f) {
    anim = Data().rightTurnAnim;
    m_angle = -m_angle;
  }
  if (reverse) m_angle = -m_angle;
  m_turnAnim = anim;

  m_translation = translation;
  m_controller = mixer == nullptr ? GetAnimController(anim) : nullptr;
  m_elapsed = 0.0f;

  // A half turn plays at scale 1 and a quarter turn at 0.5. Unlike in Start, the result is not
  // clamped.
  m_timeScale = std::fabs(m_angle) / mlPi;
  if (mixer != nullptr)
    mixer->StartAnim(anim, gmStartAnimDesc{m_timeScale, reverse, c_fadeIn, c_defaultStartAnimDesc.fourth});
  else if (GetActor() != nullptr)
    GetActor()->StartAnim(anim, m_timeScale, reverse);
  Begin();
  return true;
}

void gmShadelingTurn::Begin() {
  const mlTransform t = NodeTransform();
  m_startRotation = t.GetRotation();
  m_anchor = t.GetTranslation();
  StartCommand();
}

// Each call starts again from the recorded rotation and anchor, so rounding does not build up over
// the frames. The height is read back from the node first, which keeps any vertical movement made
// since the turn began.
void gmShadelingTurn::Apply(float f) {
  anAnimationActor* node = GetAnimActor();
  if (node == nullptr) return;
  node->SetOrientation(m_startRotation);
  node->Rotate(gxSceneNode::kRotateLocal, mlAxis::Z, f * m_angle);
  if (const mlTransform* t = node->GetLocalToParentTransform()) m_anchor.z = t->GetTranslation().z;
  node->SetPosition(m_anchor + m_translation * f);
}

void gmShadelingTurn::Update(float dt) {
  if (!m_active) return;
  const float turnTime = GetTurnTime();
  // With a turn time of 0 this test fails at once, so the division below never sees a zero.
  if (m_elapsed < turnTime) {
    Apply(std::min(m_elapsed / turnTime, 1.0f));
  } else {
    // The turn is over: the body ends facing its target, whatever the frame time left of it.
    Apply(1.0f);
    if (GetActor() != nullptr && GetActor()->GetMixer() != nullptr)
      Stop();
    else if (m_controller == nullptr || m_controller->FinishesWithinTime(dt))
      Stop();
  }
  m_elapsed += dt;
}

void gmShadelingTurn::StopTurnAnims() {
  gmAnimationMixer* mixer = GetActor() != nullptr ? GetActor()->GetMixer() : nullptr;
  if (mixer == nullptr) return;
  for (const int anim : {Data().leftTurnAnim, Data().rightTurnAnim, Data().meleeTurnAnim})
    if (anim != -1) mixer->StopAnim(anim);
}

void gmShadelingTurn::Stop() {
  StopTurnAnims();
  SnapStop();
}

void gmShadelingTurn::SnapStop() {
  StopTurnAnims();
  m_active = false;
}
