// The base of the pooled actions that drive a flyer's flying commands: the command driven (found when the
// action is made or when it starts) and the path result it flies, which the action owns (a clone's path stays
// its original's). It also finds the owner's flying actor and keeps the airborne flag.
#pragma once
#include "game/ai/actions/GM_AIAction.h"

class gmFlyingActor;
class gmMoveCommand;
class utPathResult;

class gmFlyingAction : public gmAIAction {
 public:
  // Releases the path (unless a clone's) and forgets it.
  void Release() override;

  gmMoveCommand* GetCommand() const { return m_command; }
  utPathResult* GetPath() const { return m_path; }
  int GetState() const { return m_state; }

 protected:
  // Flags 0, the owner, state 0, the path; no command yet.
  void Setup(gmCreatureAI* owner, utPathResult* path);
  gmFlyingActor* FlyingActor() const;
  void SetGroundMode(int mode) const;
  // The airborne flag set, then Finish.
  void FinishAirborne();

  int m_state = 0;
  gmMoveCommand* m_command = nullptr;
  utPathResult* m_path = nullptr;
};
