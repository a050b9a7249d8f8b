// Keeps station in the squad's formation behind a leader with the flyer's formation command. While the
// creature is suspended its body is carried along in its slot as the formation command holds it there (without
// the wobble), turned with the leader. It
// does not finish while the creature stays a subordinate in a squad (the goal that planned it replaces it);
// out of the squad it is done at once, the creature airborne. Its release stops the formation command.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_FlyFormation : public gmAIAction {
 public:
  static gmAction_FlyFormation* GetAction(gmCreatureAI* owner, gmCreatureAI* leader);

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_FLY; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  gmCreatureAI* GetLeader() const { return m_leader; }
  int GetState() const { return m_state; }

  static inline utSimpleObjectPool<gmAction_FlyFormation> s_pool;

 private:
  int m_state = 0;
  gmCreatureAI* m_leader = nullptr;
};
