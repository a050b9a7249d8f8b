// Reads one collision mesh file of the enemies (the drop ship's hull and door leaves, the icebergs) through a
// binary stream and a serialiser. A missing or damaged file stops the program, naming it: these shapes are
// what the player stands on and shoots at, and a level cannot run without them.
#pragma once

class plCollisionModelMesh;

class gmCollisionMeshFile {
 public:
  // The caller owns the mesh.
  static plCollisionModelMesh* Load(const char* path);
};
