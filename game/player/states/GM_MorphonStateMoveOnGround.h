// The base of the states in which the robot stands or moves on its feet (Idle, Walk, Run, Skid): the foot-slip
// shader started with them, the speed and turn-rate pickers, the stride-driven movement step, the foot plants,
// the stop at the foot of a slope too steep to walk, the jump launch; on the ground a dash pulse dashes and a
// melee request goes to the melee state.
#pragma once
#include "game/player/states/GM_MorphonStateAim.h"

class gmMorphonStateMoveOnGround : public gmMorphonStateAim {
 public:
  // The movement states the ground states hand over to.
  enum : int {
    State_Idle = 0,
    State_Walk = 1,
    State_Run = 2,
    State_Jump = 3,
    State_DoubleJump = 4,
    State_Fall = 5,
    State_Skid = 6,
    State_Melee = 7,
    State_Look = 9,
    State_Ragdoll = 10,
    State_TransformToVehicle = 13,
    State_Glide = 17,
    State_PoweredGlide = 19,
    State_Dash = 21,
    State_JetBike = 22,
    State_Turret = 23,
  };
  // Input commands.
  static constexpr int c_commandTransform = 45;
  static constexpr int c_commandJump = 47;
  static constexpr int c_commandLook = 55;
  static constexpr int c_commandLookBehind = 56;
  // Companion ability ids (single bits) and the pulse flag of an activation.
  static constexpr std::uint64_t c_gizmiteGlide = 1ull << 24;
  static constexpr std::uint64_t c_gizmiteJetPack = 1ull << 25;
  static constexpr std::uint64_t c_gizmiteDash = 1ull << 30;
  static constexpr std::uint64_t c_gizmiteEnhancedDash = 1ull << 36;
  static constexpr std::uint32_t c_pulseActivated = 0x01;
  static constexpr std::uint32_t c_pulseButtonChanged = 0x20;
  static constexpr float c_pi = 3.14159265f;

  gmMorphonStateMoveOnGround(const char* name, gmMorphonData* data);

  void DoMelee(gmMorphonData& data, gmCreatureBase* target) override;

  // 0 without a stick; "WalkSpeed" (scaled) up to 0.99 of the stick; "MaxRunSpeed" (scaled) above.
  static float PickDesiredSpeed(const gmMorphonData& data);
  // The speed of this frame from the current one toward `desired`, by the character's acceleration; never
  // between 0 and "MinWalkSpeed", and out of the gap between walking and running within a few frames.
  static float PickFinalSpeed(const gmMorphonData& data, float dt, float desired);
  // Radians a second, from the walk's turn rate at "MinWalkSpeed" to the run's at "MaxRunSpeed".
  static float PickMaxTurnRate(const gmMorphonData& data, float speed);
  // Whether the stick points behind the aim by more than "MoveBackwardAngle".
  static bool DoWeWantToMoveBackward(const gmMorphonData& data);
  // Along moveAngle at `speed`; the stride advanced by the distance over `strideLength`; the uphill stop.
  static void HandleMovement(gmMorphonData& data, float speed, float dt, float strideLength);
  // Tells the foot-slip shader which foot the stride plants.
  static void HandleFootDown(gmMorphonData& data, float rightStart, float rightEnd, float leftStart, float leftEnd,
                             bool hard);
  // Stops the robot at the foot of a slope too steep for it, two frames ahead.
  static void LimitVelocity(gmMorphonData& data, float dt);
  // The launch of a jump from the ground (the caller changes to Jump afterwards).
  static void HandleJump(gmMorphonData& data, bool alongGroundNormal);

 protected:
  // Walk's and Run's two locomotion cycles: they stand still by themselves and show the stride the movement step
  // advances, in step with the neutral state.
  static void AddLocomotionCycles(gmMorphonData& data, const char* forward, const char* backward);
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  bool DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) override;
  // The post-update of Walk and Run (`running`): the movement data's, then the first hand-over that applies
  // (Fall, Skid, Jump, the change of form, Walk and Run by speed, Idle, Run's Skid, Fall without ground).
  // `sharpTurn` is Run's flag, cleared when it skids.
  void WalkRunPostUpdate(gmMorphonData& data, float dt, bool running, bool* sharpTurn);
};
