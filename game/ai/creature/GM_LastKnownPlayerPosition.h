// Where a creature believes its opponent to be, as a positionable that goals can move to and aim at.
#pragma once
#include "game/actors/GM_Positionable.h"

class gmKnowledgeModel;

class gmLastKnownPlayerPosition : public gmPositionable {
 public:
  explicit gmLastKnownPlayerPosition(const gmKnowledgeModel* model) : m_model(model) {}

  // Goals hold one of their own and point it at their creature's model when they hand it out.
  void SetKnowledgeModel(const gmKnowledgeModel* model) { m_model = model; }
  const gmKnowledgeModel* GetKnowledgeModel() const { return m_model; }
  // The model's last known position; zero without a model.
  mlVector3D GetPosition() const override;
  mlQuaternion GetOrientation() const override { return mlQuaternionIdentity; }
  void SetModel(const gmKnowledgeModel* model) { m_model = model; }

 private:
  const gmKnowledgeModel* m_model;
};
