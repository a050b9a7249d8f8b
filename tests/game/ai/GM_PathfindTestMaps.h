// Navigation maps for the pathfinder's tests: built in code, written through the map's own Serialise and
// read back from text or binary bytes; and the fixture that keeps the event store and the pathfinder's
// process-wide state clean between tests.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gmPathfindSector;

namespace tsPathfind {

// An AI creature without a body or data (ApproxRadius 1): light grunt by default.
class Creature : public gmCreatureAI {
 public:
  explicit Creature(std::uint64_t type = 0x400) : gmCreatureAI(nullptr, type, "gmActorLightGrunt") {}
};

gmPathfindSector* AddBox(gmPathfinderMap& map, std::uint32_t id, const mlVector3D& min, const mlVector3D& max,
                         std::uint32_t flags = 0);
// An axis-aligned portal between two sectors (axis 0: crossed along x; 1: along y).
bool AddAxisPortal(gmPathfinderMap& map, gmPathfindSector* one, gmPathfindSector* two, int axis,
                   const mlVector3D& position, float width);
// A row of n boxes 10 wide along x (ids from 0), joined by portals of the given width at their shared faces.
std::unique_ptr<gmPathfinderMap> Corridor(int n, float portalWidth = 10.0f, float depth = 10.0f);
// An n x n grid of 10-unit boxes joined by full-width portals; `holes` lists the (x, y) cells left out.
std::unique_ptr<gmPathfinderMap> Grid(int n, const std::vector<std::pair<int, int>>& holes = {});

std::string Write(gmPathfinderMap& map, bool binary);
// Reads bytes of either form into a new map (fatal on damaged data).
std::unique_ptr<gmPathfinderMap> Read(const std::string& bytes, bool binary);
// Writes the bytes to <folder>/pathfinder.<ext> and returns the folder with its trailing slash.
std::string WriteFile(const std::string& name, const std::string& bytes);
std::string TempFolder();

}  // namespace tsPathfind

// Starts the event store, clears the failure log and ends every pathfinding singleton after each test.
class PathfindTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
