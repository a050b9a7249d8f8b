// The sergeant's tumble roll to an end position through the actor's tumble-roll command; it may be cut when
// the command may be.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmTumbleRollCommand;

class gmAction_SargeTumbleRoll : public gmAIAction {
 public:
  static gmAction_SargeTumbleRoll* GetAction(gmCreatureAI* creature, const mlVector3D& end,
                                             const mlQuaternion& orientation, bool flag, const mlVector3D& direction);
  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_SARGE_TUMBLE_ROLL; }
  bool Interruptable() const override;

  // Where the roll ends: the actor's tumble-roll command's end once started, else the end asked for.
  mlVector3D GetFinalPosition() const;
  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }

  static inline utSimpleObjectPool<gmAction_SargeTumbleRoll> s_pool;

 private:
  gmTumbleRollCommand* Command() const;

  int m_state = 0;
  mlVector3D m_end = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  bool m_flag = false;
  mlVector3D m_direction = mlVector3DZero;
};
