// A dive to a landing point through the actor's command of index 45 (a shield arm keeps its turn, any other faces the way it dives). The owner is airborne from the start until the action goes.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_Action_FlatLeap.h"

class gmAction_Dive : public gmAction_FlatLeap {
 public:
  static constexpr int c_commandIndex = 45;

  static gmAction_Dive* GetAction(gmCreatureAI* creature, const mlVector3D& landing);
  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_DIVE; }

  static inline utSimpleObjectPool<gmAction_Dive> s_pool;
};
