// A motion interpolator that follows one node of an animation actor rather than the node it hangs under:
// a door's or lift's moving part is shown in the second field where that part was, not where the actor is.
#pragma once
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"

class anAnimationActor;
class anAnimationActorNodeData;

class gmAnimationNodeMotionInterpolator : public gxSceneNodeMotionInterpolator {
 public:
  // Hangs under the actor (taking its children, as every interpolator does) and follows `nodeData`.
  gmAnimationNodeMotionInterpolator(anAnimationActor& actor, const anAnimationActorNodeData& nodeData);

  // The followed node's local-to-world transform, as the actor builds it.
  void BuildWorldTransformForTarget(mlTransform& out) const override;

  anAnimationActor& GetActor() const { return m_actor; }
  const anAnimationActorNodeData& GetNodeData() const { return m_nodeData; }

 private:
  anAnimationActor& m_actor;
  const anAnimationActorNodeData& m_nodeData;
};
