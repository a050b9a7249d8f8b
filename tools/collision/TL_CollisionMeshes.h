// The collision mesh files of the enemies that the disc carries (the drop ship's hull and door leaves, the
// icebergs), read from their text description and written as the game's loader reads them: each file one
// plCollisionModelMesh, written through the mesh's own Serialise in the binary form.
// A description holds one or more meshes; "#" starts a comment line:
//   mesh PATH                 a new mesh, written to PATH below the output folder (no "..", not absolute)
//   box CX CY CZ HX HY HZ     six faces of an axis-aligned box about the centre, with those half sizes
//   quad X Y Z  X Y Z  X Y Z  X Y Z
//                             one strip of two triangles, its corners in strip order (zigzag), met from the
//                             side from which its first three corners run clockwise
// Every mesh needs at least one strip; half sizes must be above 0.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <string>
#include <vector>

namespace tl {

struct CollisionMeshDescription {
  std::string path;
  std::vector<std::vector<mlVector3D>> strips;
};

// The meshes of a description; empty with `error` naming the line on a fault.
std::vector<CollisionMeshDescription> ParseCollisionMeshes(const std::string& text, std::string& error);

// The six strips of a box, each met from outside: each face's first three corners run clockwise seen from
// outside, as the collision world's faces do.
std::vector<std::vector<mlVector3D>> CollisionBoxStrips(const mlVector3D& centre, const mlVector3D& half);

// The bytes of one mesh file.
std::string CollisionMeshFileBytes(const CollisionMeshDescription& mesh);

}  // namespace tl
