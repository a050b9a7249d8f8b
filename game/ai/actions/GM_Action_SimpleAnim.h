// Plays one animation of the actor until it ends; a repeating animation may be given a time limit.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_SimpleAnim : public gmAIAction {
 public:
  // A limit of 0 or less is none; it counts only for repeating animations (playback types 2 and 3).
  static gmAction_SimpleAnim* GetAction(gmCreatureAI* creature, int animIndex, float timeLimit);

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_SIMPLE_ANIM; }
  // The copy has no time limit.
  gmAIAction* Clone(gmCreatureAI* creature) override;

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  float GetTimeLimit() const { return m_timeLimit; }
  int GetAnimIndex() const { return m_animIndex; }

  static inline utSimpleObjectPool<gmAction_SimpleAnim> s_pool;

 private:
  int m_state = 0;
  int m_animIndex = -1;
  float m_timeLimit = 0.0f;
};
