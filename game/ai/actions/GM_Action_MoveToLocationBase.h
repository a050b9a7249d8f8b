// The common base of the move-to-location actions: it waits for a time-sliced path search when the caller has
// no path yet, splits a path at jump portals into a move, a jump and a move, starts the actor's move command
// on the path, re-plans when the destination leaves the path's last sector, and finishes when the move
// command stops. The concrete classes only name their type, their move command and their pool.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"

#include <cstdint>

class gmCommandBase;
class gmMoveCommand;
class gmPositionable;
class utPathResult;

class gmAction_MoveToLocationBase : public gmAIAction {
 public:
  enum Mode : int { Mode_PathReady = 0, Mode_WaitingForPath = 1, Mode_Starting = 2, Mode_Moving = 3 };
  // The re-plan is skipped while the two destinations lie closer than this (squared).
  static constexpr float c_replanDistanceSquared = 0.01f;

  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;

  virtual void SetNewDestination(const mlVector3D& destination);
  virtual mlVector3D GetDestination() const { return m_destination; }
  virtual gmMoveCommand* GetMoveCommand() = 0;
  virtual bool IsApproachingDestination();
  virtual void OnPathfindFailed();
  virtual void Setup(gmCreatureAI* creature, utPathResult* path, gmPositionable* target, unsigned long flags);
  virtual void SetupNoPathYet(gmCreatureAI* creature, const mlVector3D& destination, gmPositionable* target,
                              unsigned long flags);
  virtual gmAction_MoveToLocationBase* NewObject() = 0;
  virtual void ReturnToPool() = 0;

  int GetMode() const { return m_mode; }
  utPathResult* GetPath() const { return m_path; }
  gmPositionable* GetTarget() const { return m_target; }
  bool IsReplanRequested() const { return m_replanRequest; }
  const gmPathfindHelper& GetPathfindHelper() const { return m_pathfindHelper; }
  // True when the path was split at its first jump portal (new actions now stand in front of this one).
  bool DecomposeJumpingPath();

  // The move command of an actor's command getter, or null.
  static gmMoveCommand* AsMoveCommand(gmCommandBase* command);

 protected:
  gmAction_MoveToLocationBase() = default;
  // The move command taken at set-up.
  gmMoveCommand* m_moveCommand = nullptr;

 private:
  // The actor's move command (null without an actor).
  gmMoveCommand* ActorMoveCommand() const;
  void UpdateWaitingForPath();
  void UpdatePathReady();
  void UpdateStarting();
  void UpdateMoving();

  int m_mode = Mode_Starting;
  utPathResult* m_path = nullptr;
  gmPathfindHelper m_pathfindHelper;
  gmPositionable* m_target = nullptr;
  mlVector3D m_destination = mlVector3DZero;
  std::uint64_t m_callerFlags = 0;
  bool m_replanRequest = false;
};
