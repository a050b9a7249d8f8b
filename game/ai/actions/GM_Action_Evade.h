// An evasive leap to a landing point, through the carried soldiers' command of index 46 or else the actor's
// evade command. The landing is put on the ground unless an orientation is asked for without it; the owner
// is not marked airborne by the leap, only cleared of it when the action goes.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmEvadeCommand;

class gmAction_Evade : public gmAIAction {
 public:
  static constexpr int c_carriedCommandIndex = 46;
  // State flags under which the carried command and the high arc are used.
  static constexpr std::uint64_t c_carriedStates = 0x80000000ull | 0x100000000ull;
  static constexpr float c_apexRaise = 2.5f;
  static constexpr float c_carriedArcRaise = 8.0f;

  static gmAction_Evade* GetAction(gmCreatureAI* creature, mlVector3D landing, const mlQuaternion& orientation,
                                   bool putOnGround);
  static gmAction_Evade* GetAction(gmCreatureAI* creature, mlVector3D landing);
  void Update(float dt) override;
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_EVADE; }

  const mlVector3D& GetLanding() const { return m_landing; }
  int GetState() const { return m_state; }

  static inline utSimpleObjectPool<gmAction_Evade> s_pool;

 private:
  static gmAction_Evade* Make(gmCreatureAI* creature, mlVector3D landing, const mlQuaternion& orientation,
                              bool useOrientation, bool putOnGround);
  void DoJump();

  int m_state = 0;
  mlVector3D m_landing = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  bool m_useOrientation = false;
  gmEvadeCommand* m_command = nullptr;
};
