/*
 * Has the actor build the followed node's world transform; actor and node data are held by
 * reference, so both must outlive the interpolator's use of them.
 */
#include "game/world/incidental/GM_AnimationNodeMotionInterpolator.h"

#include "animation/AN_AnimationActor.h"

gmAnimationNodeMotionInterpolator::gmAnimationNodeMotionInterpolator(anAnimationActor& actor,
                                                                     const anAnimationActorNodeData& nodeData)
    : gxSceneNodeMotionInterpolator(&actor), m_actor(actor), m_nodeData(nodeData) {}

void gmAnimationNodeMotionInterpolator::BuildWorldTransformForTarget(mlTransform& out) const {
  m_actor.BuildLocalToWorldTransform(out, &m_nodeData);
}
