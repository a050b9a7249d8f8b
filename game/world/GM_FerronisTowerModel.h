// One shared tower model: the manager's children it draws for an intact and a destroyed tower, the pieces
// node and a depth-only mask (indices of the manager's children, -1 for none), the collision mesh of a
// standing tower, and the pieces.
#pragma once
#include "collision/PL_CollisionModel.h"
#include "game/world/GM_FerronisTowerBit.h"

#include <memory>
#include <vector>

class gxSceneNode;
class pkSerialiser;

class gmFerronisTowerModel {
 public:
  gmFerronisTowerModel() = default;
  ~gmFerronisTowerModel();
  // The copy gets a copy of the collision mesh.
  gmFerronisTowerModel(const gmFerronisTowerModel& other);
  gmFerronisTowerModel& operator=(const gmFerronisTowerModel& other);

  // The "TowerModel" block: version 0, the four node indices, the collision mesh when there is one, and the
  // "Bits" block of "TowerBit" blocks.
  void Serialise(pkSerialiser& s);

  int intactNodeIndex = -1;
  int destroyedNodeIndex = -1;
  int piecesNodeIndex = -1;
  int depthMaskNodeIndex = -1;
  gxSceneNode* intactNode = nullptr;
  gxSceneNode* destroyedNode = nullptr;
  gxSceneNode* depthMaskNode = nullptr;
  gxSceneNode* piecesNode = nullptr;
  std::unique_ptr<plCollisionModel> collisionMesh;
  std::vector<gmFerronisTowerBit> bits;
};
