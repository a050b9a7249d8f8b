// Crumbles a prop that something runs into, whatever the destruction tuning says: every piece of its
// pre-broken model (or the whole model) is pushed away from the point of contact and keeps colliding.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_Box.h"

class gxSceneNode;

class gmIncidentalCollisionLogic_Crumble : public gmIncidentalCollisionLogic_Box {
 public:
  static constexpr float c_density = 33.51032f;
  static constexpr float c_radius = 0.2f;
  static constexpr float c_push = -400.0f;

  using gmIncidentalCollisionLogic_Box::gmIncidentalCollisionLogic_Box;
  void Execute(gmIncidentalObject& record, gmIncidentalScene& scene, const plCollisionEvent& event) const override;
  gmIncidentalObject* LaunchDestructoPart(gmIncidentalObject& record, gmIncidentalScene& scene,
                                          const plCollisionEvent& event, gxSceneNode* node,
                                          const mlTransform& transform, bool main, float mass) const;
};
