// The base of the states in which the robot is in the air in robot form under gravity (Fall, Jump,
// DoubleJump and the air states built on them): a little steering that never adds to the take-off speed,
// the gravity each robot applies easing toward the state's own, the jump-arc pose by vertical speed, a
// quick hop when jump is pressed just above walkable ground, the air abilities after 0.2 s in the air, and
// on touching down the landing: a ride, fall damage, ragdoll, skid, stand or run.
#pragma once
#include "game/player/states/GM_MorphonStateAim.h"

class gmMorphonStateFallBase : public gmMorphonStateAim {
 public:
  static constexpr const char* c_arcAnimation = "JumpArc";
  static constexpr const char* c_landAnimation = "JumpLand";
  static constexpr float c_landSpeed = 0.4f;
  static constexpr float c_landWeight = 0.5f;
  static constexpr float c_landPriority = 0.8f;
  static constexpr float c_landTweenOut = 0.33f;
  static constexpr float c_fallFadeTime = 0.3f;
  // Glide, jet pack and boost jump wait this long in the air.
  static constexpr float c_airAbilityDelay = 0.2f;
  static constexpr std::uint64_t c_airAbilities = 0x0000400003000000ull;
  static constexpr std::uint64_t c_allAbilities = 0x0000FFFFFFFFFFFFull;
  // Air steering per frame, a share of the move vector.
  static constexpr float c_airSteer = 0.4f;
  static constexpr float c_gravityBlend = 0.2f;
  static constexpr float c_backingAwayAngle = 1.919862f;
  // Jump pressed this close above walkable ground hops again.
  static constexpr float c_rejumpHeight = 0.2f;
  // The fall damage's record: hit type and weapon type.
  static constexpr int c_fallDamageHitType = 0x4000;
  static constexpr int c_fallDamageWeaponType = 67;

  // The arc pose's reference speed is sqrt(-2 "Gravity" h) for the character's "JumpHeight" (or, with
  // `doubleJumpHeight`, its "DoubleJumpHeight").
  gmMorphonStateFallBase(const char* name, gmMorphonData* data, bool doubleJumpHeight);

  bool RechargeGizmite(gmMorphonData& data, std::uint64_t id) override;
  void PrepareToFire(gmMorphonData& data) override;
  void SetUseDefaultFallAnimation(bool enable);

  // The air movement of a frame, and the landing choice.
  void HandleMoveInAir(gmMorphonData& data, float dt);
  void ExitState(gmMorphonData& data, float dt);

  float GetTimeInState() const { return m_timeInState; }
  float GetGravity() const { return m_gravity; }
  float GetLaunchSpeed() const { return m_launchSpeed; }
  float GetArcPercent() const { return m_arcPercent; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  bool DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) override;
  bool DoAllowGizmite(gmMorphonData& data, std::uint64_t id) override;

  // The arc pose's percent for the vertical velocity.
  float ArcTarget(const gmMorphonData& data) const;

  // The launch speed from the character's tuning and `m_launchHeight` (at construction and at every start).
  void ComputeLaunchSpeed(const gmMorphonData& data);

  bool m_doubleJumpHeight = false;
  float m_gravity = 0.0f;
  float m_launchSpeed = 0.0f;
  float m_timeInState = 0.0f;
  float m_arcPercent = 0.0f;
  // How long the fall pose takes to fade in.
  float m_fallFadeTime = c_fallFadeTime;
  bool m_useDefaultFallAnimation = true;
  bool m_standardLanding = true;
  bool m_arcInControl = false;
  // The data whose host shows the arc pose (the constructor's).
  gmMorphonData* m_data;
};
