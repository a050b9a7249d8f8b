// One transform record of a world-placed effect file: flags (1: the position is stored, 2: the orientation
// is), the position and the orientation (w, x, y, z). Transforms compare within 0.0001 per component, q and
// -q being one rotation.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gxSceneNode;
class pkSerialiser;

class gmDDEFileWPE_SubNode {
 public:
  static constexpr std::uint8_t c_positionStored = 1;
  static constexpr std::uint8_t c_orientationStored = 2;
  static constexpr float c_tolerance = 9.9999997e-05f;

  gmDDEFileWPE_SubNode() = default;
  explicit gmDDEFileWPE_SubNode(pkSerialiser& s) { Serialise(s); }

  void Serialise(pkSerialiser& s);
  // Stores both; the flags say which differ from zero and the identity.
  void SetTransform(const mlVector3D& position, const mlQuaternion& orientation);
  // The node's local transform (zero and the identity without one).
  void SetTransform(const gxSceneNode* node);
  // The node's world transform.
  void SetTransformTree(const gxSceneNode* node);
  bool CompareTransformEqual(const gmDDEFileWPE_SubNode* other) const;

  std::uint8_t flags = 0;
  mlVector3D position{0.0f, 0.0f, 0.0f};
  mlQuaternion orientation = mlQuaternionIdentity;
};

// The records of a subtree in traversal order, for tools that pass their own exported transforms.
struct gmDDEFileWPE_SubNodeList {
  explicit gmDDEFileWPE_SubNodeList(int n) : count(n), nodes(new gmDDEFileWPE_SubNode[n > 0 ? n : 0]) {}
  ~gmDDEFileWPE_SubNodeList() { delete[] nodes; }
  gmDDEFileWPE_SubNodeList(const gmDDEFileWPE_SubNodeList&) = delete;
  gmDDEFileWPE_SubNodeList& operator=(const gmDDEFileWPE_SubNodeList&) = delete;

  int count;
  gmDDEFileWPE_SubNode* nodes;
};
