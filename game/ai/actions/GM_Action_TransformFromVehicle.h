// Changes the creature's form from vehicle to robot.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_Action_TransformBase.h"

class gmAction_TransformFromVehicle : public gmAction_TransformBase {
 public:
  static gmAction_TransformFromVehicle* GetAction(gmCreatureAI* creature);

  gmAIActionType GetType() const override { return AIACTION_TRANSFORM_FROM_VEHICLE; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  // Separate from the opposite change's pool and sized to a single object at level start.
  static inline utSimpleObjectPool<gmAction_TransformFromVehicle> s_pool;

 protected:
  void StartTransform(gmActorSimple& actor) override;
  // The base's Release calls this as its last step, since only the concrete class knows its pool.
  void ReturnToPool() override { s_pool.ReturnObject(this); }
};
