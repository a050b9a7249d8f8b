// A jump over a jump portal of the navigation map: the move action that splits its path at the portal makes
// it, with the landing point. When another creature stands on that point it moves along the portal's edge on
// the landing side. The body turns to the landing point (a shield arm does not), then the actor's jump command
// flies it along a curve over the portal's apex line. The owner is airborne from the start until the action
// goes.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmPathfindJumpPortal;
class gmPathfindPortalBase;
class utObjectPool;

class gmAction_Jump : public gmAIAction {
 public:
  // For the move actions: `portal` must be a jump portal.
  static gmAIAction* GetAction(gmCreatureAI* creature, gmPathfindPortalBase* portal, const mlVector3D& landing);
  static utObjectPool* GetPool() { return &s_pool; }

  void Update(float dt) override;
  // The owner is no longer airborne.
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_JUMP; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  gmPathfindPortalBase* GetJumpPortal() const;
  const mlVector3D& GetLandingPoint() const { return m_landing; }
  int GetState() const { return m_state; }

 private:
  void DoJump();

  static utSimpleObjectPool<gmAction_Jump> s_pool;
  int m_state = 0;
  gmPathfindJumpPortal* m_portal = nullptr;
  mlVector3D m_landing = mlVector3DZero;
};
