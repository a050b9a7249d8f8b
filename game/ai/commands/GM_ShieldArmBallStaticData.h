// The tuning records of the shield-arm soldier's ball commands: the roll along a path, the jump and the drop
// from the sky. Each names animations of the soldier's table (-1 for none) and a playback speed.
#pragma once

// The roll: curled up on `ballAnim`, standing again on the idle (or, alert, the alert idle), unwrapping
// forwards or backwards.
struct gmShieldArmBallMove_StaticData {
  int ballAnim = -1;
  int idleAnim = -1;
  int alertIdleAnim = -1;
  int unwrapFrontAnim = -1;
  int unwrapBackAnim = -1;
  float animSpeed = 1.0f;  // a factor on the clip's duration
};

// The jump in ball form: curled up on `ballAnim`, landing on `landAnim`.
struct gmShieldArmJumpStaticData {
  int ballAnim = -1;
  int landAnim = -1;
  float animSpeed = 1.0f;  // a factor on the clip's duration
  int value = 0;
};

// The drop from the sky in ball form: `sound` as it lands, curled up on `ballAnim`, landing on `landAnim`.
struct gmShieldArmDropFromSkyStaticData {
  int sound = 0;
  int ballAnim = -1;
  int landAnim = -1;
  float animSpeed = 1.0f;  // a factor on the clip's duration
};
