// Moves the creature along a path with the actor's walk command (its move command when it has none).
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"

class utObjectPool;

class gmAction_WalkToLocation : public gmAction_MoveToLocationBase {
 public:
  static gmAIAction* GetAction(gmCreatureAI* creature, utPathResult* path, gmPositionable* target, unsigned long flags);
  static utObjectPool* GetPool() { return &s_pool; }

  gmAIActionType GetType() const override { return AIACTION_WALK_TO_LOCATION; }
  gmMoveCommand* GetMoveCommand() override;
  gmAction_MoveToLocationBase* NewObject() override { return s_pool.GetObject(); }
  void ReturnToPool() override { s_pool.ReturnObject(this); }

 private:
  static utSimpleObjectPool<gmAction_WalkToLocation> s_pool;
};
