// One leg of the spider tank as a chain of three joints (thigh, shin, foot) of the tank's animation actor,
// bent by cyclic coordinate descent so that the tip of the foot (a point 6.56094 along the foot's X axis)
// reaches a world goal. The shin and the foot only hinge about their Y axis; the thigh turns freely about Y
// and Z and by at most about a degree about X. Other nodes may lie between the three joints.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class anAnimationActor;
class anAnimationActorNodeData;

class gmSpiderTankIKChain {
 public:
  static constexpr int c_jointCount = 3;
  enum Joint : int { Joint_Thigh = 0, Joint_Shin = 1, Joint_Foot = 2 };
  // From the foot node along its X axis to the tip that touches the ground.
  static constexpr float c_footTipLength = 6.560940f;
  // A tip this close (squared) to its goal is there.
  static constexpr float c_toleranceSquared = 0.0625f;
  static constexpr int c_maxPasses = 7;
  // The thigh's turn about its own X axis is held within this (radians).
  static constexpr float c_thighXLimit = 0.01827705f;

  // Binds the chain to three nodes of the actor by index; a node the actor has not stops the program, naming
  // the node's index and the leg's part.
  void Initialise(anAnimationActor* actor, short thigh, short shin, short foot);
  // Poses the three joints so that the tip reaches towards the world point.
  void Solve(const mlVector3D& goal);
  // The joints' world orientations, then positions, from `first` on (-1: all).
  void BuildWorldSpace(int first);
  void BuildWorldSpaceOrientations(int first);
  void BuildWorldSpacePositions(int first);

  // The animated tip in the world: refreshes the foot's stored world position and orientation from the
  // animation actor.
  mlVector3D AnimatedTip();
  // The tip from the stored foot position and orientation.
  mlVector3D Tip() const;

  anAnimationActorNodeData* GetNode(int joint) const { return m_nodes[joint]; }
  const mlQuaternion& GetJointRotation(int joint) const { return m_jointRotations[joint]; }
  void SetJointRotation(int joint, const mlQuaternion& q) { m_jointRotations[joint] = q; }
  const mlQuaternion& GetWorldOrientation(int joint) const { return m_worldOrientations[joint]; }
  const mlVector3D& GetWorldPosition(int joint) const { return m_worldPositions[joint]; }
  // The tip in actor space in the pose the actor had when the chain was bound.
  const mlVector3D& GetRestTip() const { return m_restTip; }
  anAnimationActor* GetActor() const { return m_actor; }

  // The node's bind (rest-pose) rotation; the identity for a node without one.
  static mlQuaternion BindRotation(const anAnimationActorNodeData* node);
  static mlQuaternion Conjugate(const mlQuaternion& q) { return mlQuaternion(q.w, -q.x, -q.y, -q.z); }

 private:
  // The joint's rotation held to its limits.
  void Limit(int joint);

  anAnimationActorNodeData* m_nodes[c_jointCount] = {nullptr, nullptr, nullptr};
  mlQuaternion m_jointRotations[c_jointCount] = {mlQuaternionIdentity, mlQuaternionIdentity, mlQuaternionIdentity};
  anAnimationActor* m_actor = nullptr;
  mlQuaternion m_worldOrientations[c_jointCount] = {mlQuaternionIdentity, mlQuaternionIdentity, mlQuaternionIdentity};
  mlVector3D m_worldPositions[c_jointCount] = {mlVector3DZero, mlVector3DZero, mlVector3DZero};
  mlVector3D m_restTip = mlVector3DZero;
};
