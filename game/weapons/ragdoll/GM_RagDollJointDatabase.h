// The ragdoll skeleton of ten kinds of character (types 0 to 9; 0 is the player robot's): the node names of
// the 15 joints and the 10 bones, the bones' end joints, one joint radius and one body radius per type, and
// the joints' default places for a figure that lacks a node. Compiled in; the object holds no data.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmRagDollJointDatabase {
 public:
  static constexpr int c_numTypes = 10;
  static constexpr int c_numJoints = 15;
  static constexpr int c_numBones = 10;

  gmRagDollJointDatabase();
  ~gmRagDollJointDatabase();
  gmRagDollJointDatabase(const gmRagDollJointDatabase&) = delete;
  gmRagDollJointDatabase& operator=(const gmRagDollJointDatabase&) = delete;

  const char* GetJointName(int type, int joint) const;
  // The same place for every type, in the figure's own frame (z up, the left at positive y).
  mlVector3D GetJointPosition(int type, int joint) const;
  // The same radius for every joint of a type.
  float GetJointRadius(int type, int joint) const;
  float GetRagDollVolumeRadius(int type) const;
  const char* GetBoneName(int type, int bone) const;
  // The start joint for end 0, the end joint for end 1; any other end is a fatal error.
  int GetBoneEnd(int type, int bone, int end) const;

  static gmRagDollJointDatabase* s_instance;
};
