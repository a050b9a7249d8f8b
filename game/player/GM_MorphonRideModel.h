// The hover model of the robot's rides (the jet bike and the hover board): one step of a rigid body of mass
// 10 and moment 1 that keeps itself level over the ground, slides little sideways, turns by the stick and
// hovers on a lift that eases it toward a rise speed set by its height above the ground, thrust by the
// throttle (the jet bike), at most 100 units a second. The constants of each ride are its Tuning.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"

class plPhysicsDynamicBody;
struct gmMorphonData;

class gmMorphonRideModel {
 public:
  struct Tuning {
    float damping;         // the velocity's factor per step
    bool jetBike;          // its side drag, torques, rise, lift and thrust; else the hover board's
  };
  static constexpr Tuning c_jetBike{0.97f, true};
  static constexpr Tuning c_hoverBoard{0.99f, false};
  static constexpr float c_mass = 10.0f;
  static constexpr float c_maxSpeed = 100.0f;
  static constexpr float c_noLift = -100000.0f;
  // The rides' seated pose and camera script.
  static constexpr const char* c_pose = "DriverPose";
  static constexpr int c_camera = 22;

  // What the step needs of the robot: its velocity to start from, the ground's normal, the world's up, the
  // move stick, its height above the ground (capped) and the throttle.
  struct Input {
    mlVector3D velocity = mlVector3DZero;
    mlVector3D groundNormal = mlVector3D(0.0f, 0.0f, 1.0f);
    mlVector3D up = mlVector3D(0.0f, 0.0f, 1.0f);
    mlVector2D stick = mlVector2D(0.0f, 0.0f);
    float height = 0.0f;
    float throttle = 0.0f;
  };

  // The rise speed the lift aims at, at height `h`.
  static float TargetRise(const Tuning& tuning, float h);
  // One step of `body` (given the velocity it ends with and its angular momentum, then integrated).
  static void Step(const Tuning& tuning, plPhysicsDynamicBody& body, const Input& input, float dt);
  // A body of the rides: mass 10, moment 1, no speed limits of its own, at rest.
  static void InitialiseBody(plPhysicsDynamicBody& body);
  // Mounting a ride: its camera (22, a 2 s blend) and the seated pose fading in, the aim's mode 1 out of the ready
  // stance (the guns aimed on the jet bike only), the body's turn blend and velocity at 0.
  static void Mount(gmMorphonData& data, bool aimEnabled);
  // The engine voices' pitches at a throttle: left 0.5 + 1.5 s, right 0.7 + 1.5 s, within 0.25 and 4.
  static float EnginePitch(int voice, float throttle);
};
