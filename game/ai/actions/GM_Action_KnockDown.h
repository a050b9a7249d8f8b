// A knock-down: the actor's knock-down command starts with the hit as the action is made; the action waits for it to end, then resets the owner's behaviour.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/actors/GM_DamageDetails.h"

class gmAction_KnockDown : public gmAIAction {
 public:
  // Starts the actor's knock-down at once; an actor without one is fatal.
  static gmAction_KnockDown* GetAction(gmCreatureAI* creature, const gmDamageDetails& details);
  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  bool Interruptable() const override { return false; }
  const gmDamageDetails& GetDetails() const { return m_details; }
  gmAIActionType GetType() const override { return AIACTION_KNOCK_DOWN; }

  static inline utSimpleObjectPool<gmAction_KnockDown> s_pool;

 private:
  int m_state = 0;
  gmDamageDetails m_details;
};
