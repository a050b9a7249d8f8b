// The static collision world of a scene description: the triangle strips of its ground grid, boxes and
// ramps with their materials ("Ground", "Crate", "Ramp"; a grid's "surface" word names its own, added after
// those), the ground's height grid, and the traversal grid
// over the strips. Shared by the sample-world generator, the benchmarks, the tests and the fuzz seeds.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "tools/TL_SceneDescription.h"

#include <functional>
#include <string>
#include <vector>

class pkSerialiser;
class plCollisionSceneGrid;

namespace tl {

struct CollisionWorldStrip {
  std::string material;
  std::vector<mlVector3D> positions;
};

// Heights of points (i, j) at index i + j x pointCountX.
struct CollisionWorldGround {
  int pointCountX = 0;
  int pointCountY = 0;
  float minCorner[2] = {0.0f, 0.0f};
  float patchSize[2] = {1.0f, 1.0f};
  std::vector<float> heights;
};

struct CollisionWorld {
  // Names in the order their surface types (1, 2, ...) are given.
  std::vector<std::string> materials;
  std::vector<CollisionWorldStrip> strips;
  CollisionWorldGround ground;
};

// The cell size and sub grid size of the traversal grid the tool builds.
inline constexpr float kCollisionWorldCellSize = 2.0f;
inline constexpr int kCollisionWorldSubGridSize = 4;

// The collision geometry of every node with a "grid", "box" or "ramp <width> <length> <height>" shape, in
// world space; the first grid is also the ground's height grid. Instances collide through their prototypes'
// nodes, which ExpandSceneInstances adds beforehand.
CollisionWorld CollisionWorldFromScene(const std::vector<SceneDescriptionNode>& nodes);

// Reads a file beside a scene description by its name there into `text`; false when it cannot be read.
using SceneFileReader = std::function<bool(const std::string& name, std::string& text)>;

// The collision world of a scene description's text: parsed, every instance's prototype read by `readBeside`
// and expanded, then built by CollisionWorldFromScene. The one way the disc tool and everything that wants the
// disc's world build it. On a failure `error` says what (a prototype's failure names it) and the world is
// empty.
CollisionWorld CollisionWorldFromSceneText(const std::string& text, const SceneFileReader& readBeside,
                                           std::string& error);

// The same from the scene description file at `path`, its prototypes read from its folder. Errors begin with
// the path: "cannot read PATH" when the file cannot be read, else "PATH: " and what went wrong.
CollisionWorld CollisionWorldFromSceneFile(const std::string& path, std::string& error);

// Fills an empty grid over the strips' extent on x and y: fine cells of `cellSize`, sub grids of
// `subGridSize` cells a side, each cell listing the strips whose box overlaps it.
void BuildTraversalGrid(plCollisionSceneGrid& grid, const std::vector<CollisionWorldStrip>& strips, float cellSize,
                        int subGridSize);

// Adds the world to the running collision scene: its scene materials (surface types 1, 2, ... in order),
// a strips database with its traversal grid and, when there is ground, a height grid.
void AddCollisionWorldToScene(const CollisionWorld& world);

// Writes the world's collision scene file through a writing serialiser: the world is added to a scene of
// its own (the collision scene must not be running), written by it, and the scene shut down.
void WriteCollisionWorld(const CollisionWorld& world, pkSerialiser& writer);

}  // namespace tl
