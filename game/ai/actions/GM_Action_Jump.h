// Stand-in for the jump across a jump portal, until the jump and landing actions are built: it holds the
// portal and the landing point the move actions give it, records its update and finishes at once.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmPathfindPortalBase;
class utObjectPool;

class gmAction_Jump : public gmAIAction {
 public:
  static gmAIAction* GetAction(gmCreatureAI* creature, gmPathfindPortalBase* portal, const mlVector3D& landing);
  static utObjectPool* GetPool() { return &s_pool; }

  void Update(float dt) override;
  void Release() override { s_pool.ReturnObject(this); }
  gmAIActionType GetType() const override { return AIACTION_JUMP; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  gmPathfindPortalBase* GetJumpPortal() const { return m_portal; }
  const mlVector3D& GetLandingPoint() const { return m_landing; }

 private:
  static utSimpleObjectPool<gmAction_Jump> s_pool;
  int m_state = 0;
  gmPathfindPortalBase* m_portal = nullptr;
  mlVector3D m_landing = mlVector3DZero;
};
