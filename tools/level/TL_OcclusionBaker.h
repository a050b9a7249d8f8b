// The level's occlusion map from a text description: the observer volumes, and for cells of them the scene
// nodes that cannot be seen from there, by name. One statement a line ("#" lines and empty lines skipped):
//   volume MINX MINY MINZ MAXX MAXY MAXZ CELLSX CELLSY CELLSZ   an observer volume, cells numbered on from the
//                                                               volumes before it
//   hide CELL NAME...    the named nodes, each with its subtree, are hidden while the viewer is in the cell
//   alone CELL NAME...   the named nodes alone (their children stay)
// Each named node gets a node-map marker as its last child, covering its subtree; the map lists every cell.
#pragma once
#include <string>

class gxSceneNode;
class gmOcclusionMap;

namespace tl {

// The map of `description` over `scene` (the optimised level scene, markers added below the named nodes), with
// its volumes placed in the observer-volume manager (started when there is none). Null with `error` when a line
// does not read, a cell lies outside the volumes, a name names no node or a volume has no extent.
gmOcclusionMap* BakeOcclusionMap(const std::string& description, gxSceneNode& scene, std::string& error);

}  // namespace tl
