// The drop of a soldier that a carrier lets go: it waits while it is still carried (arriving, under a drop
// ship), falls through the actor's drop command, and on landing is no longer arriving and resets its goals;
// one that lands off the navigation map (and is no boss) dies there. A shield arm searches after landing. A
// soldier placed in the sky to drop in is arriving with no carrier: nothing holds it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmAction_DropFromSky : public gmAIAction {
 public:
  // The damage type of a death off the map.
  static constexpr int c_offMapDamageType = 0x4000;

  static gmAction_DropFromSky* GetAction(gmCreatureAI* creature);
  void Update(float dt) override;
  // The owner is no longer airborne.
  void Release() override;
  gmAIAction* Clone(gmCreatureAI* creature) override;
  gmAIActionType GetType() const override { return AIACTION_DROP_FROM_SKY; }
  mlVector3D GetFinalPosition() const;
  int GetState() const { return m_state; }

  static inline utSimpleObjectPool<gmAction_DropFromSky> s_pool;

 private:
  int m_state = 0;
};
