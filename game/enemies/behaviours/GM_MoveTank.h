// The tank's drive: follows a steering path (forces, turning circle, braking distance) and, when its goal lies
// more than 120 degrees off its heading, drives there backwards, facing away from its travel. The move
// animation advances with the drive: its playback speed follows the steering speed. A path shorter than one
// unit is no move. In a squad in formation it keeps to the squad's slowest patrol speed, down to half its own.
#pragma once
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"

#include <cstdint>
#include <functional>

class gmMoveTank : public gmMoveCommand {
 public:
  // The tank's tuning; the drive reads the move animation and its speed scale, the builder fills the rest.
  struct MoveData {
    std::int32_t moveAnim = -1;
    float animSpeedScale = 1.0f;
    float value = 1.0f;
    std::int32_t sound = 0;
    bool flag = false;
    float angle = 6.2831853f;
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
  };

  // Further off its heading than this (radians, 120 degrees) the goal is driven to backwards.
  static constexpr float c_reverseAngle = 2.0943952f;
  static constexpr float c_shortestPathSquared = 1.0f;
  static constexpr float c_noTimeLimit = 3.4e37f;

  gmMoveTank(gmActorSimple* actor, utSteeringPath_StaticData* steeringData);
  ~gmMoveTank() override;

  // Through std::invoke: the handlers are virtual, and the compiler's undefined-behaviour check misreads a
  // virtual member-function pointer called as this->* (it reports a null object).
  void Update(float dt) override { std::invoke(m_mode, this, dt); }
  void SnapStop() override;
  bool IsActive() override { return IsModeActive(); }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override;
  float GetMaxSpeed() override { return m_steering.GetStaticData()->maxSpeed; }
  float GetAverageSpeed() override { return m_steering.GetStaticData()->maxSpeed; }
  float GetSpeedMultiplier() const override { return m_speedMultiplier; }
  void SetSpeedMultiplier(float multiplier) override { m_speedMultiplier = multiplier; }
  void Stop() override { m_stopping = true; }
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override { return m_steering.GetForwardVector() * m_steering.speed; }
  void RenderSmoothPath() override { m_steering.Render(); }
  void SetNewPath(utPathResult*) override {}
  bool Stopping() override { return m_stopping; }
  void NullMode(float) override {}
  void ActiveMode(float dt) override;

  MoveData& Data() { return *m_data; }
  const utSteeringPath& GetSteering() const { return m_steering; }
  bool IsReversing() const { return m_reverse; }
  int GetCurrentAnim() const { return m_currentAnim; }
  float GetTimeLimit() const { return m_timeLimit; }
  bool IsModeActive() const { return m_mode == static_cast<Mode>(&gmMoveTank::ActiveMode); }

 private:
  // One step of the drive; false once it has arrived (and stopped).
  bool UpdateMotion(float dt);
  // The squad's pace as a share of this tank's own: 1 outside a squad in formation, else 0.5 to 1.
  float SpeedScale();

  bool m_stopping = false;
  MoveData* m_data;
  std::int32_t m_currentAnim = -1;
  utSteeringPath m_steering;
  bool m_reverse = false;
  float m_timeLimit = 0.0f;
  float m_speedMultiplier = 1.0f;
};
