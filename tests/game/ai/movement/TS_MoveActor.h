// The movement tests' bodies and commands: a command-test actor whose move, shuffle and grenade commands the
// test sets, and a move command that records what it is asked. Header-only.
#pragma once
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <memory>
#include <string>
#include <vector>

namespace tsMove {

class Actor : public tsCommand::Actor {
 public:
  using tsCommand::Actor::Actor;
  gmCommandBase* GetMoveCommand() override { return move; }
  gmCommandBase* GetShuffleCommand() override { return shuffle; }
  gmCommandBase* GetGrenadeCommand() override { return grenade; }

  gmCommandBase* move = nullptr;
  gmCommandBase* shuffle = nullptr;
  gmCommandBase* grenade = nullptr;
};

// Active from Start until Stop or SnapStop; the test may end it by hand.
class RecordingMove : public gmMoveCommand {
 public:
  explicit RecordingMove(gmActorSimple* actor = nullptr) : gmMoveCommand(actor) { m_mode = &gmMoveCommand::NullMode; }

  void Update(float) override {}
  void SnapStop() override { active = false; }
  bool IsActive() override { return active; }
  bool IsMoving() override { return active; }
  void Initialise() override {}
  float GetMaxSpeed() override { return 2.0f; }
  void SetSpeedMultiplier(float m) override { calls.push_back("SetSpeedMultiplier " + std::to_string(m)); }
  void Stop() override {
    calls.push_back("Stop");
    active = false;
  }
  void Start(utPathResult* path) override {
    calls.push_back("Start");
    started = path;
    active = true;
  }
  void Start(utPathResult* path, gmPositionable* t) override {
    target = t;
    Start(path);
  }
  mlVector3D CurrentVelocity() override { return mlVector3DZero; }
  void SetNewPath(utPathResult* path) override {
    calls.push_back("SetNewPath");
    started = path;
  }
  void NullMode(float) override {}
  void ActiveMode(float) override {}

  bool active = false;
  std::vector<std::string> calls;
  utPathResult* started = nullptr;
  gmPositionable* target = nullptr;
};

// A new path result, kept in `paths`, for `creature` from where it stands to `end`.
inline utPathResult& NewPath(std::vector<std::unique_ptr<utPathResult>>& paths, gmCreatureAI& creature,
                             const mlVector3D& end) {
  paths.push_back(std::make_unique<utPathResult>());
  utPathResult& path = *paths.back();
  path.m_creature = &creature;
  path.m_startPosition = creature.GetPosition();
  path.m_endPosition = end;
  return path;
}

}  // namespace tsMove
