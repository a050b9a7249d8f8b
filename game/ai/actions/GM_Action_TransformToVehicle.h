// Changes the creature's form from robot to vehicle.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_Action_TransformBase.h"

class gmAction_TransformToVehicle : public gmAction_TransformBase {
 public:
  static gmAction_TransformToVehicle* GetAction(gmCreatureAI* creature);

  gmAIActionType GetType() const override { return AIACTION_TRANSFORM_TO_VEHICLE; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  // Level start makes one object here, whatever the number of actors.
  static inline utSimpleObjectPool<gmAction_TransformToVehicle> s_pool;

 protected:
  // Runs once, in the base's first Update, and is skipped when the owner has no gmActorSimple.
  void StartTransform(gmActorSimple& actor) override;
  void ReturnToPool() override { s_pool.ReturnObject(this); }
};
