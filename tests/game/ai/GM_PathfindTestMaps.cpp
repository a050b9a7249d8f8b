/*
 * Builds small navigation maps from 10-unit boxes and axis-aligned portals, and moves them to and
 * from bytes through the map's own Serialise. Corridor and Grid add their boxes first, then the
 * portals that refer to them, and call Finish last. The map owns what is added, and the pointers
 * handed back are for wiring and lookup. The fixture at the end brackets each test with a reset of
 * the process-wide state that pathfinding leaves behind.
 */
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "game/ai/pathfinding/GM_AStarSearch.h"
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindCreatureLinks.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_ProcessState.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace tsPathfind {

gmPathfindSector* AddBox(gmPathfinderMap& map, std::uint32_t id, const mlVector3D& min, const mlVector3D& max,
                         std::uint32_t flags) {
  auto sector = std::make_unique<gmPathfindSector>();
  sector->Setup(id, min, max, flags);
  return map.AddSector(std::move(sector));
}

bool AddAxisPortal(gmPathfinderMap& map, gmPathfindSector* one, gmPathfindSector* two, int axis,
                   const mlVector3D& position, float width) {
  // The sectors are set before the portal is handed over, because ownership passes to the map with
  // AddPortal.
  auto portal = std::make_unique<gmPathfindPortal_AxisAligned>(static_cast<mlAxis>(axis), position, width);
  portal->SetSectors(one, two);
  return map.AddPortal(std::move(portal));
}

std::unique_ptr<gmPathfinderMap> Corridor(int n, float portalWidth, float depth) {
  auto map = std::make_unique<gmPathfinderMap>();
  std::vector<gmPathfindSector*> boxes;
  for (int i = 0; i < n; ++i) {
    boxes.push_back(AddBox(*map, static_cast<std::uint32_t>(i), mlVector3D(10.0f * i, 0.0f, 0.0f),
                           mlVector3D(10.0f * (i + 1), depth, 4.0f)));
  }
  // n boxes have n - 1 seams, so a corridor of one box gets no portal. Corridor(3) has them at x =
  // 10 and 20, each at half the depth and z = 2.
  for (int i = 0; i + 1 < n; ++i)
    AddAxisPortal(*map, boxes[i], boxes[i + 1], 0, mlVector3D(10.0f * (i + 1), depth * 0.5f, 2.0f), portalWidth);
  map->Finish();
  return map;
}

std::unique_ptr<gmPathfinderMap> Grid(int n, const std::vector<std::pair<int, int>>& holes) {
  auto map = std::make_unique<gmPathfinderMap>();
  std::vector<gmPathfindSector*> cells(static_cast<std::size_t>(n * n), nullptr);
  const auto isHole = [&](int x, int y) {
    for (const auto& h : holes) {
      if (h.first == x && h.second == y) return true;
    }
    return false;
  };
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      if (isHole(x, y)) continue;
      // The ID is x * n + y, so in a 12 x 12 grid cell (11, 11) is 143. A hole keeps its number
      // unused, which leaves gaps in the IDs.
      cells[static_cast<std::size_t>(x * n + y)] =
          AddBox(*map, static_cast<std::uint32_t>(x * n + y), mlVector3D(10.0f * x, 10.0f * y, 0.0f),
                 mlVector3D(10.0f * (x + 1), 10.0f * (y + 1), 4.0f));
    }
  }
  // A second pass, since a portal needs both of its sectors. Each cell links only towards +x and
  // +y, so a shared face gets one portal and not two.
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      gmPathfindSector* here = cells[static_cast<std::size_t>(x * n + y)];
      if (here == nullptr) continue;
      if (x + 1 < n && cells[static_cast<std::size_t>((x + 1) * n + y)] != nullptr)
        AddAxisPortal(*map, here, cells[static_cast<std::size_t>((x + 1) * n + y)], 0,
                      mlVector3D(10.0f * (x + 1), 10.0f * y + 5.0f, 2.0f), 10.0f);
      // Without the y + 1 < n test the index would run into the next column: for n = 12, cell (0,
      // 11) would be joined to index 12, which is cell (1, 0).
      if (y + 1 < n && cells[static_cast<std::size_t>(x * n + y + 1)] != nullptr)
        AddAxisPortal(*map, here, cells[static_cast<std::size_t>(x * n + y + 1)], 1,
                      mlVector3D(10.0f * x + 5.0f, 10.0f * (y + 1), 2.0f), 10.0f);
    }
  }
  map->Finish();
  return map;
}

std::string Write(gmPathfinderMap& map, bool binary) {
  tsWritingSerialiser writer(binary);
  map.Serialise(writer);
  return writer.Bytes();
}

std::unique_ptr<gmPathfinderMap> Read(const std::string& bytes, bool binary) {
  auto map = std::make_unique<gmPathfinderMap>();
  std::unique_ptr<pkStream> stream;
  if (binary)
    stream = std::make_unique<pkBinaryMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()));
  else
    stream = std::make_unique<pkTextMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()), false);
  pkSerialiser serialiser(*stream);
  map->Serialise(serialiser);
  return map;
}

std::string TempFolder() {
  // A writable array, because mkdtemp replaces the X characters in place. If no folder can be
  // made, /tmp/ itself is returned.
  char pattern[] = "/tmp/pathfindXXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? std::string(made) + "/" : std::string("/tmp/");
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  // Binary mode keeps the bytes unchanged, without any translation of line ends.
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return name;
}

}  // namespace tsPathfind

void PathfindTest::SetUp() {
  tsResetProcessState();
  gmEventSystem::Startup();
  gmAStarSearch::ClearFailLog();
}

// The pathfinding singletons go before the event store, since map listeners wait on events held
// there. The queries, the unique-position switch and the failure log are global too, and values
// left by one test would change the searches of the next.
void PathfindTest::TearDown() {
  gmPathfinderManager::Shutdown();
  gmEcoPathfindSectorManager::Shutdown();
  gmPathfindPositionManager::Shutdown();
  gmPathfindCreatureLinks::SetSquadQuery(nullptr);
  gmPathfindCreatureLinks::SetLastValidSectorQuery(nullptr);
  g_enableUniquePositions = 1;
  gmAStarSearch::ClearFailLog();
  gmEventSystem::Shutdown();
  tsResetProcessState();
}
