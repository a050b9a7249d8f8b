// Simple meshes built in code: an eight-corner box vertex set and a cube mesh made from it, for models
// that are missing from the data and for the game's temporary barriers.
#pragma once

class gxMeshSurface;
class gxVertexSet;

class gxxMeshPrimitives {
 public:
  // A new mesh surface named "cube": the box set with all half extents `halfSize` and a triangle list of its
  // twelve faces. Without a device that makes vertex sets the mesh has no elements. The caller owns it.
  static gxMeshSurface* CreateCube(float halfSize, unsigned int vertexFormat);
};

// Eight vertices in the device's `vertexFormat`: corner i lies at (±hx, ±hy, ±hz), the sign of x from bit 0
// of i, y from bit 1, z from bit 2; normals point out through the corners, texture coordinates are bits 0 and
// 1. Null when there is no device or it makes no vertex sets.
gxVertexSet* CreateBoxVertexSet8(float hx, float hy, float hz, unsigned int vertexFormat);
