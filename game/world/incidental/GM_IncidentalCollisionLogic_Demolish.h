// Breaks a prop that something runs into, while the destruction tuning allows: its pre-broken model's
// children fly off as pieces (five of them, or all when fewer, keep colliding), or the whole model as one.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_Box.h"

class gxSceneNode;

class gmIncidentalCollisionLogic_Demolish : public gmIncidentalCollisionLogic_Box {
 public:
  static constexpr int c_mainPieces = 5;
  static constexpr float c_maxLinearSpeed = 100.0f;

  using gmIncidentalCollisionLogic_Box::gmIncidentalCollisionLogic_Box;
  void Execute(gmIncidentalObject& record, gmIncidentalScene& scene, const plCollisionEvent& event) const override;
  // A piece from a spare slot, launched; null (the piece dropped) when no slot is free.
  gmIncidentalObject* LaunchDestructoPart(gmIncidentalObject& record, gmIncidentalScene& scene,
                                          const plCollisionEvent& event, gxSceneNode* node,
                                          const mlTransform& transform, const mlVector3D& offset, bool main,
                                          float mass) const;
};
