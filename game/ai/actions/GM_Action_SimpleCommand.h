// Runs any of the actor's commands by its index until it is no longer active.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_SimpleCommand : public gmAIAction {
 public:
  // `useStart` starts the command with its own Start (for commands that have one), else with StartCommand.
  static gmAction_SimpleCommand* GetAction(gmCreatureAI* creature, gmActorSimple::CommandIndex index, bool useStart);

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_SIMPLE_COMMAND; }
  gmAIAction* Clone(gmCreatureAI* creature) override;
  // As its command; false without one.
  bool Interruptable() const override;

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }

  static inline utSimpleObjectPool<gmAction_SimpleCommand> s_pool;

 private:
  gmCommandBase* Command() const;

  int m_state = 0;
  gmActorSimple::CommandIndex m_index{};
  bool m_useStart = false;
};
