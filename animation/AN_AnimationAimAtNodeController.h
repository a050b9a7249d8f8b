// Plays an aim-at source: finds the aiming and target nodes among the actor's nodes once, and each frame
// turns the aiming node from its rest rotation so that its x axis points at the target.
#pragma once
#include "animation/AN_AnimationController.h"

class anAnimationActorNodeData;
class anAnimationAimAtNode;
class gxSceneNode;

class anAnimationAimAtNodeController : public anAnimationController {
 public:
  // An instanced actor has no scene nodes of its own to turn: such a controller finds no nodes.
  anAnimationAimAtNodeController(anAnimationActor* actor, anAnimationAimAtNode* source);

  // No time.
  void Update(float) override {}
  // In full: the weight is not used.
  void Apply() override;
  void Reset() override;

  anAnimationActorNodeData* GetAimNodeData() const { return m_aimNodeData; }
  gxSceneNode* GetTargetNode() const { return m_targetNode; }

 private:
  anAnimationActorNodeData* m_aimNodeData = nullptr;
  gxSceneNode* m_targetNode = nullptr;
};
