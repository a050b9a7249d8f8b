// A movement command that flies: it owns a smoothed path and a caret on it and keeps its behaviour in modes
// (its own member functions taking the frame time). Each frame it runs its mode, works out its velocity, moves
// the actor's node straight by this frame's displacement (no collision test) and keeps the engine voice at the
// actor with its speed's pitch. The concrete flights give the modes and the velocity.
#pragma once
#include "game/ai/commands/GM_FlyingHelper.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/pathfinding/UT_SmoothedPath.h"
#include "game/ai/pathfinding/UT_SplineCaret.h"

class gmFlyingCommand : public gmFlyingHelper, public gmMoveCommand {
 public:
  using FlyMode = void (gmFlyingCommand::*)(float dt);

  gmFlyingCommand(gmActorSimple* actor, const gmFlyingCommandStaticData* data);

  float GetMaxSpeed() override;
  mlVector3D CurrentVelocity() override { return m_direction * m_speed; }
  // The path stays its caller's.
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  void Stop() override { StopFlight(); }
  void RenderSmoothPath() override { m_smoothedPath.Render(); }
  void Update(float dt) override;
  virtual void InitialiseSmoothPath(utPathResult* path);
  void SnapStop() override { Stop(); }
  bool IsMoving() override { return IsActive(); }
  // Nearer than `range` to the smoothed path's final target.
  bool IsWithinRangeOfEnd(float range) override;
  void NullMode(float) override {}
  void ActiveMode(float) override {}

  const utSmoothedPath& GetSmoothedPath() const { return m_smoothedPath; }
  const utSplineCaret& GetCaret() const { return m_caret; }
  FlyMode GetMode() const { return m_flyMode; }

 protected:
  // The common start: flight reset, the record's animation, the path's start at the actor, the smoothed path
  // and the caret at its start, then the actor's active command.
  void StartFlying(utPathResult* path);
  mlVector3D Forward() const;
  void RunMode(float dt);

  utSplineCaret m_caret;
  utSmoothedPath m_smoothedPath;
  FlyMode m_flyMode = nullptr;
};
