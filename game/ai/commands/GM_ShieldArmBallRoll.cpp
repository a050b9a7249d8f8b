/*
 * Holds the mixer calls and the angle arithmetic the ball commands have in common. It keeps no
 * state: the caller stores the angle, moves it on with Advance and hands the resulting rotation to
 * SetRotation.
 */
#include "game/ai/commands/GM_ShieldArmBallRoll.h"

#include "animation/AN_AnimationControllerProcedural.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

#include <cmath>

namespace gmShieldArmBallRollImpl {

// Gives null both for an empty slot and for a controller of another type, so callers must test the
// result.
anAnimationControllerProcedural* ProceduralRoll(const gmAnimationMixer& mixer, int slot) {
  return dynamic_cast<anAnimationControllerProcedural*>(mixer.GetProceduralAnimationController(slot));
}

}  // namespace gmShieldArmBallRollImpl

using namespace gmShieldArmBallRollImpl;

void gmShieldArmBallRoll::Curl(gmAnimationMixer& mixer, int ballAnim, int slot, float fadeIn) {
  gmStartAnimDesc desc = c_defaultStartAnimDesc;
  desc.fadeInTime = fadeIn;
  mixer.StartAnim(ballAnim, desc);
  mixer.SetPercent(ballAnim, 1.0f);
  // Cleared before the slot starts, so the rotation of an earlier roll does not show.
  SetRotation(mixer, slot, mlQuaternionIdentity);
  mixer.StartProceduralAnim(slot);
}

void gmShieldArmBallRoll::Uncurl(gmAnimationMixer& mixer, int ballAnim, int slot) {
  mixer.StopAnim(ballAnim);
  mixer.StopProceduralAnim(slot);
}

float gmShieldArmBallRoll::Advance(float angle, float rate, float dt) {
  // From 6.0 at rate 4 over 0.1 s, 6.4 wraps to about 0.117. fmod keeps the sign of its input, so
  // -0.5 needs the full turn added and becomes about 5.783.
  float turned = std::fmod(angle + rate * dt, c_fullTurn);
  if (turned < 0.0f) turned += c_fullTurn;
  // (fmod of a value just below a whole turn can round up to the turn itself.)
  return turned >= c_fullTurn ? 0.0f : turned;
}

void gmShieldArmBallRoll::SetRotation(gmAnimationMixer& mixer, int slot, const mlQuaternion& rotation) {
  if (anAnimationControllerProcedural* controller = ProceduralRoll(mixer, slot)) controller->SetRotation(rotation);
}

mlQuaternion gmShieldArmBallRoll::GetRotation(const gmAnimationMixer& mixer, int slot) {
  const anAnimationControllerProcedural* controller = ProceduralRoll(mixer, slot);
  return controller != nullptr ? controller->GetRotation() : mlQuaternionIdentity;
}
