// What the shield-arm soldier's three ball commands share: curling the body up (the ball animation played to
// its end and held, the procedural roll slot switched on) and uncurling it, and the spin of the ball, an angle
// kept within [0, 2π) that the roll slot turns the body by.
#pragma once
#include "foundation/maths/ML_Quaternion.h"

class gmAnimationMixer;

class gmShieldArmBallRoll {
 public:
  static constexpr float c_fullTurn = 6.2831855f;

  // Starts `ballAnim` (fading in over `fadeIn`), holds it fully curled and switches the roll slot on, turned
  // by nothing.
  static void Curl(gmAnimationMixer& mixer, int ballAnim, int slot, float fadeIn);
  // Stops `ballAnim` and switches the roll slot off.
  static void Uncurl(gmAnimationMixer& mixer, int ballAnim, int slot);
  // The angle turned on by rate × dt, within [0, 2π).
  static float Advance(float angle, float rate, float dt);
  // The roll slot's rotation (nothing when the slot has no procedural controller).
  static void SetRotation(gmAnimationMixer& mixer, int slot, const mlQuaternion& rotation);
  // The roll slot's rotation now (identity without a controller).
  static mlQuaternion GetRotation(const gmAnimationMixer& mixer, int slot);
};
