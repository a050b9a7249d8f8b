// A level's navigation map (the sample level's, the yard's), made from its scene and a short text description: the
// ground less the obstacles' footprints (each box's own outline, turned with it, grown by a margin; a turned one
// blocked in strips at most half a unit wide) cut into rectangles, the squarest and then the largest first,
// so that open ground gives sectors with room to stop, joined by axis-aligned portals over the edges they
// share; each ramp a polygon sector behind a non-aligned portal at its foot with a jump portal off its top, and a
// sector that starts closed until an event opens it. Written through the map's own Serialise; older-version text
// fixtures are made from the version 4 text.
//
// Description lines ("#" starts a comment):
//   ground MINX MINY MAXX MAXY FLOOR CEILING   the walkable area and the sectors' vertical extent
//   grow MARGIN                                 how far obstacles' bounds are grown
//   obstacle NODE...                            scene nodes (boxes, or instances of box prototypes) cut out
//   ramp NODE                                   a ramp node of the scene (one line for each ramp)
//   closed X Y EVENT                            the ground sector under (X, Y) starts closed; EVENT opens it
#pragma once
#include "game/ai/pathfinding/GM_PathfindMap.h"

#include <memory>
#include <string>

namespace tl {

// The map, or null with `error` set. `sceneFolder` is where instances' prototype scenes are found.
std::unique_ptr<gmPathfinderMap> BuildPathfinderMap(const std::string& sceneText, const std::string& sceneFolder,
                                                    const std::string& description, std::string& error);
// The sample level's map from a data folder as data/ lays it out ("Scenes/Sample.scene", its prototypes in
// "Scenes", the description "Levels/Sample/pathfinder.txt"); null with `error` set.
std::unique_ptr<gmPathfinderMap> BuildSamplePathfinderMap(const std::string& dataFolder, std::string& error);
// The same for the level NAME ("Scenes/NAME.scene", "Levels/NAME/pathfinder.txt").
std::unique_ptr<gmPathfinderMap> BuildLevelPathfinderMap(const std::string& dataFolder, const std::string& level,
                                                         std::string& error);
std::string WritePathfinderMap(gmPathfinderMap& map, bool binary);
// The version 4 text of a map rewritten as a version 3 (terrain costs, no toggle lists) or version 2 file
// (portals in their box form as well).
std::string PathfinderTextAsVersion(const std::string& version4Text, int version);
// The text with its last sector's ID replaced.
std::string PathfinderTextWithLastID(const std::string& text, unsigned id);

}  // namespace tl
