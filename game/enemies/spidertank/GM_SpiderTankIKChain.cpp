/*
 * Poses a three-joint leg so that its tip approaches a world point. Initialise must come first, as
 * it binds the nodes that everything else dereferences. Solve resets the pose, then turns foot,
 * shin and thigh towards the goal pass after pass, writing each limited turn to its node and
 * refreshing the stored world orientations and positions. Tip reads only those stored values, so
 * it is as fresh as the last BuildWorldSpace or AnimatedTip.
 */
#include "game/enemies/spidertank/GM_SpiderTankIKChain.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

#include <algorithm>

namespace {

// Coinciding points give the zero vector, which Solve tests for to leave out a joint that has no
// direction to turn.
mlVector3D Direction(const mlVector3D& from, const mlVector3D& to) {
  mlVector3D d = to - from;
  if (!d.NormaliseSafe()) return mlVector3DZero;
  return d;
}

}  // namespace

mlQuaternion gmSpiderTankIKChain::BindRotation(const anAnimationActorNodeData* node) {
  return node != nullptr && node->neutral != nullptr ? node->neutral->transform.GetRotation() : mlQuaternionIdentity;
}

void gmSpiderTankIKChain::Initialise(anAnimationActor* actor, short thigh, short shin, short foot) {
  m_actor = actor;
  const short indices[c_jointCount] = {thigh, shin, foot};
  static const char* const c_parts[c_jointCount] = {"thigh", "shin", "foot"};
  for (int j = 0; j < c_jointCount; ++j) {
    const short index = indices[j];
    m_nodes[j] = actor != nullptr && index >= 0 && index < actor->GetNodeCount() ? actor->GetNodeData(index) : nullptr;
    if (m_nodes[j] == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmSpiderTankIKChain: the leg's %s node (index %d) is not on the model\n", c_parts[j], static_cast<int>(index)));
      qorFatalErrorMinimal();
    }
    m_jointRotations[j] = mlQuaternionIdentity;
  }
  const mlVector3D foot0 = actor->GetActorSpacePosition(m_nodes[Joint_Foot]);
  const mlQuaternion footQ = actor->GetActorSpaceOrientation(m_nodes[Joint_Foot]);
  m_restTip = foot0 + footQ.TransformVectorX() * c_footTipLength;
}

// The thigh's orientation comes from the actor, because its ancestors lie outside the chain; each
// later joint is built on the one before it.
void gmSpiderTankIKChain::BuildWorldSpaceOrientations(int first) {
  if (first <= 0) m_worldOrientations[0] = m_actor->GetWorldSpaceOrientation(m_nodes[0]);
  for (int k = std::max(first, 1); k < c_jointCount; ++k) {
    mlQuaternion product = mlQuaternionIdentity;
    // Walks up to the previous joint, multiplying each parent on the left, so nodes in between
    // count too: with one node H between thigh and shin, the shin's world orientation is thigh * H
    // * shin.
    for (const anAnimationActorNodeData* n = m_nodes[k]; n != nullptr && n != m_nodes[k - 1]; n = n->parent)
      product = n->transform.GetRotation() * product;
    m_worldOrientations[k] = m_worldOrientations[k - 1] * product;
  }
}

// Turning a joint does not move the joint itself, so positions are rebuilt only from the one after
// `first`: 1 renews the foot's position alone, 2 renews none, and only a negative value reads the
// thigh's.
void gmSpiderTankIKChain::BuildWorldSpacePositions(int first) {
  if (first < 0) m_worldPositions[0] = m_actor->GetWorldSpacePosition(m_nodes[0]);
  for (int k = std::max(first + 1, 1); k < c_jointCount; ++k) {
    mlVector3D v = mlVector3DZero;
    for (const anAnimationActorNodeData* n = m_nodes[k]; n != nullptr && n != m_nodes[k - 1]; n = n->parent)
      v = n->transform.TransformPoint(v);
    m_worldPositions[k] = m_worldPositions[k - 1] + m_worldOrientations[k - 1].TransformVector(v);
  }
}

void gmSpiderTankIKChain::BuildWorldSpace(int first) {
  // Orientations go first because each position is offset by the previous joint's world
  // orientation.
  BuildWorldSpaceOrientations(first);
  BuildWorldSpacePositions(first);
}

mlVector3D gmSpiderTankIKChain::Tip() const {
  return m_worldPositions[Joint_Foot] + m_worldOrientations[Joint_Foot].TransformVectorX() * c_footTipLength;
}

mlVector3D gmSpiderTankIKChain::AnimatedTip() {
  m_worldPositions[Joint_Foot] = m_actor->GetWorldSpacePosition(m_nodes[Joint_Foot]);
  m_worldOrientations[Joint_Foot] = m_actor->GetWorldSpaceOrientation(m_nodes[Joint_Foot]);
  return Tip();
}

void gmSpiderTankIKChain::Limit(int joint) {
  mlEulerAngles e = mlEulerAnglesFromQuaternion(m_jointRotations[joint]);
  if (joint == Joint_Thigh) {
    e.x = std::clamp(e.x, -c_thighXLimit, c_thighXLimit);
  } else {
    // The shin and the foot are hinges about Y.
    e.x = 0.0f;
    e.z = 0.0f;
  }
  m_jointRotations[joint] = mlQuaternionFromEulerAngles(e);
}

void gmSpiderTankIKChain::Solve(const mlVector3D& goal) {
  anAnimationActorNodeData* foot = m_nodes[Joint_Foot];
  // The foot starts from its animated pose, the thigh and shin from their bind pose.
  m_jointRotations[Joint_Foot] = Conjugate(BindRotation(foot)) * foot->transform.GetRotation();
  for (int j = Joint_Thigh; j <= Joint_Shin; ++j) {
    m_nodes[j]->transform.SetRotation(BindRotation(m_nodes[j]));
    m_jointRotations[j] = mlQuaternionIdentity;
  }
  BuildWorldSpace(-1);
  mlVector3D tip = Tip();
  // The tolerance is 0.25 units squared. The distance is tested between passes, and the pass limit
  // ends the search for a goal the leg cannot reach.
  for (int pass = 0; pass < c_maxPasses && (goal - tip).MagnitudeSquared() > c_toleranceSquared; ++pass) {
    for (int j = Joint_Foot; j >= Joint_Thigh; --j) {
      const mlVector3D a = Direction(m_worldPositions[j], tip);
      const mlVector3D b = Direction(m_worldPositions[j], goal);
      if (a.MagnitudeSquared() == 0.0f || b.MagnitudeSquared() == 0.0f) continue;
      const mlQuaternion r = mlQuaternionFromVectorRotation(a, b);
      const mlQuaternion& world = m_worldOrientations[j];
      // The turn r is in world space. Wrapping it as conjugate(world) * r * world expresses it in
      // the joint's own frame, so that multiplying on the right gives a new world orientation of r
      // * world.
      m_jointRotations[j] = m_jointRotations[j] * (Conjugate(world) * r * world);
      // Limiting inside the loop lets the joints that follow make up for whatever part of the turn
      // was cut off.
      Limit(j);
      mlQuaternion local = BindRotation(m_nodes[j]) * m_jointRotations[j];
      local.Normalise();
      m_nodes[j]->transform.SetRotation(local);
      // Only this joint and those after it have changed; the next joint needs the new tip to aim
      // from.
      BuildWorldSpace(j);
      tip = Tip();
    }
  }
}
