// Simple shapes made as scene nodes. For now the cube is a node that holds a cube's bounds; its geometry
// joins once mesh surfaces can carry it.
#pragma once

class gxSceneNode;

class gxxMeshPrimitives {
 public:
  // A new node named "Cube" whose own and tree bounds enclose a cube of the given edge length centred on
  // its origin. The options choose vertex data for the geometry to come and change nothing yet.
  static gxSceneNode* CreateCube(float size, unsigned int options);
};
