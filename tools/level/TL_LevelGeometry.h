// A level scene split into its graph and its geometry, as the level model joins them: the meshes move under
// one static root (in their order) beside an "OcclusionMap" node, a "MasterEffectGroup" joins the top, and
// the geometry sets of the static root's mesh elements go to the mesh container in scan order, while the
// graph keeps the elements without geometry, face sets or vertex sets. Shared by the disc's tool, the tests
// and the fuzz seeds.
#pragma once
#include <string>

class gxSceneNode;
class gxSceneNodePrototype;

namespace tl {

// The name of the node that holds the static scene's meshes.
constexpr const char* kLevelStaticRoot = "StaticScene";
// The sky dome's node (any case), left beside the static root with its geometry.
constexpr const char* kLevelSky = "L0_sky";

struct LevelGeometry {
  std::string graph;      // the binary scene stream of the graph
  std::string container;  // the binary mesh container
};

// The name an instance of the graph gives its prototype ("" when it has none).
using PrototypeNamer = std::string (*)(const gxSceneNodePrototype* prototype);

// Rearranges `scene` (an optimised tree whose meshes have their geometry sets), writes both files and leaves
// the scene as the graph. Instances are written with the prototype names `prototypeOf` gives. The static root
// takes `occlusionMap` (the level's baked map) as its "OcclusionMap", or an empty node without one.
bool SplitLevelGeometry(gxSceneNode& scene, LevelGeometry& out, std::string& error, PrototypeNamer prototypeOf,
                        gxSceneNode* occlusionMap = nullptr);

}  // namespace tl
