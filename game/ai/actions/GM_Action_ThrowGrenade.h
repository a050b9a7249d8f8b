// A grenade throw at a target through the actor's grenade command.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmPositionable;

class gmAction_ThrowGrenade : public gmAIAction {
 public:
  static gmAction_ThrowGrenade* GetAction(gmCreatureAI* creature, gmPositionable* target);
  void Update(float dt) override;
  void Release() override { s_pool.ReturnObject(this); }
  gmAIAction* Clone(gmCreatureAI* creature) override { return GetAction(creature, m_target); }
  gmAIActionType GetType() const override { return AIACTION_THROW_GRENADE; }
  // The grenade command's answer; false without one.
  bool Interruptable() const override;

  static inline utSimpleObjectPool<gmAction_ThrowGrenade> s_pool;

 private:
  int m_state = 0;
  gmPositionable* m_target = nullptr;
};
