// A reaction to a melee hit: the actor's hit reaction starts as the action is made; the action waits for it.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/actors/GM_DamageDetails.h"

class gmAction_MeleeHitReaction : public gmAIAction {
 public:
  // Starts the actor's hit reaction at once (direction x force, damage).
  static gmAction_MeleeHitReaction* GetAction(gmCreatureAI* creature, const gmDamageDetails& details);
  void Update(float dt) override;
  void Release() override { s_pool.ReturnObject(this); }
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_MELEE_HIT_REACTION; }

  static inline utSimpleObjectPool<gmAction_MeleeHitReaction> s_pool;

 private:
  int m_state = 0;
  gmDamageDetails m_details;
};
