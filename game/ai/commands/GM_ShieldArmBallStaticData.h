// The tuning records of the shield-arm soldier's ball commands: the roll along a path, the hop and the drop
// from the sky. Each names animations of the soldier's table and the procedural slot that spins the ball, and
// gives the ball's radius, which turns the distance it covers into its spin.
#pragma once

// The roll: curled up on `ballAnim`, standing again on `stopAnim`; the move ends once `arrivalAnim` finishes.
struct gmShieldArmBallMove_StaticData {
  int ballAnim = -1;
  int stopAnim = -1;
  int rollSlot = -1;
  int arrivalAnim = -1;
  float ballRadius = 1.0f;
};

// The hop along an arc, curled up on `ballAnim`.
struct gmShieldArmJumpStaticData {
  int ballAnim = -1;
  int rollSlot = -1;
  float ballRadius = 1.0f;
};

// The drop from the sky, curled up on `ballAnim`: `bounceSound` (0 for none) at each bounce.
struct gmShieldArmDropFromSkyStaticData {
  int bounceSound = 0;
  int ballAnim = -1;
  int rollSlot = -1;
  float ballRadius = 1.0f;
};
