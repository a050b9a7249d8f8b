// The flying bosses' move: hands the path's destination to the boss actor's own flight model (the helicopter
// boss flies there and hovers, clear of the ground; the jet boss takes its flight path there) and reports that
// model's state as its own. It moves nothing itself; for any other actor it starts but never reports itself
// active.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/pathfinding/UT_SmoothedPath.h"

#include <cstdint>
#include <functional>

class gmMoveHelicopter : public gmMoveCommand {
 public:
  // The flyer's tuning; the move reads the top speed, the builder fills the rest.
  struct MoveData {
    float maxSpeed = 3.4e37f;
    float value0 = 1.0f;
    float value1 = 1.0f;
    std::uint32_t word = 0;
    const void* object = nullptr;
  };

  static constexpr std::uint64_t c_helicopterBossType = 0x4000000ull;
  static constexpr std::uint64_t c_jetBossType = 0x8000000ull;

  explicit gmMoveHelicopter(gmActorSimple* actor);
  ~gmMoveHelicopter() override;

  // Through std::invoke: the handlers are virtual, and the compiler's undefined-behaviour check misreads a
  // virtual member-function pointer called as this->* (it reports a null object).
  void Update(float dt) override { std::invoke(m_mode, this, dt); }
  void SnapStop() override;
  // The boss's flight under way.
  bool IsActive() override;
  bool IsMoving() override { return IsActive(); }
  void Initialise() override { m_initialised = true; }
  float GetMaxSpeed() override;
  float GetSpeedMultiplier() const override { return m_speedMultiplier; }
  void SetSpeedMultiplier(float multiplier) override { m_speedMultiplier = multiplier; }
  void Stop() override;
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override;
  void RenderSmoothPath() override { m_path.Render(); }
  bool Stopping() override { return m_stopping; }
  void NullMode(float) override {}
  void ActiveMode(float) override {}
  virtual void SetData(mlVector3D direction);
  // The boss's own update flies it: these are never called.
  virtual void CalculateMovement(float) {}
  virtual void ApplyMovement(float) {}

  MoveData& Data() { return *m_data; }
  float GetSpeed() const { return m_speed; }
  bool IsStarting() const { return m_starting; }

 private:
  mlVector3D m_direction = mlVectorX;
  float m_speed = 0.0f;
  bool m_stopping = false;
  bool m_starting = false;
  MoveData* m_data;
  utSmoothedPath m_path;
  float m_speedMultiplier = 1.0f;
};
