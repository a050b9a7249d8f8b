// The shield-arm soldier's roll along a path in ball form: its own steering path (on the record given) moves
// the ball over the ground while the ball keeps its own vertical speed and falls under gravity, bouncing where
// the ground rises above it; near the path's end a stronger gravity (up to 88.2) is chosen once so that a
// ball still high up lands as it stops. The ball spins by the distance it covers and leans into its turns
// (0.8 of the turn, within ±50°); a rolling sound (373) follows it, its pitch rising and falling with the
// vertical speed. Arrived, it stands on its stop animation with a clank (374).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/GM_ShieldArmBallStaticData.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "sound/game/GM_SoundID.h"

class gmShieldArmBallMove : public gmMoveCommand {
 public:
  static constexpr float c_gravity = 29.4f;
  static constexpr float c_maxGravity = 88.2f;
  static constexpr float c_bounceFactor = 1.25f;
  static constexpr float c_leanFactor = 0.8f;
  static constexpr float c_maxLean = 0.872665f;
  static constexpr float c_basePitch = 0.8f;
  static constexpr float c_minPitch = 0.25f;
  static constexpr float c_maxPitch = 4.0f;
  static constexpr gmSoundID c_rollingSound = gmSoundID_ShieldArm_Roll;
  static constexpr gmSoundID c_standingSound = gmSoundID_ShieldArm_Transform;

  enum State : int { State_Rolling = 0, State_Landing = 2 };

  gmShieldArmBallMove(gmActorSimple* actor, const gmShieldArmBallMove_StaticData* data,
                      const utSteeringPath_StaticData* steering);
  ~gmShieldArmBallMove() override;

  void Update(float dt) override;
  // Fatal for a moving body without an animation mixer.
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override {}
  float GetMaxSpeed() override;
  void Stop() override { SnapStop(); }
  // Fatal for a body without an animation mixer.
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override { return mlVector3DZero; }
  void RenderSmoothPath() override { m_steering.Render(); }
  utSteeringPath* GetSteeringPath() override { return &m_steering; }
  void SetNewPath(utPathResult* path) override;
  void NullMode(float) override {}
  void ActiveMode(float dt) override { UpdateMovement(dt); }

  const gmShieldArmBallMove_StaticData* GetData() const { return m_data; }
  int GetState() const { return m_state; }
  float GetGravity() const { return m_gravity; }
  float GetVerticalSpeed() const { return m_verticalSpeed; }
  float GetRollAngle() const { return m_rollAngle; }
  // The lean of the last update, radians (negative to the left).
  float GetLean() const { return m_lean; }
  // The rolling sound's pitch of the last update.
  float GetPitch() const { return m_pitch; }

 private:
  void UpdateMovement(float dt);
  void ChooseLandingGravity();

  utSteeringPath m_steering;
  mlVector3D m_ballPosition = mlVector3DZero;
  mlQuaternion m_ballOrientation = mlQuaternionIdentity;
  float m_verticalSpeed = 0.0f;
  float m_gravity = c_gravity;
  int m_state = State_Rolling;
  float m_rollAngle = 0.0f;
  const gmShieldArmBallMove_StaticData* m_data;
  float m_lean = 0.0f;
  float m_pitch = c_basePitch;
};
