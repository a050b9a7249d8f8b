// Where a creature believes its opponent to be, as a positionable that goals can move to and aim at.
#pragma once
#include "game/actors/GM_Positionable.h"

class gmKnowledgeModel;

class gmLastKnownPlayerPosition : public gmPositionable {
 public:
  explicit gmLastKnownPlayerPosition(const gmKnowledgeModel* model) : m_model(model) {}

  // The model's last known position.
  mlVector3D GetPosition() const override;
  mlQuaternion GetOrientation() const override { return mlQuaternionIdentity; }
  void SetModel(const gmKnowledgeModel* model) { m_model = model; }

 private:
  const gmKnowledgeModel* m_model;
};
