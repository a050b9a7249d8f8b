// The pathfinder's searches: 1,000 random queries on the sample level's navigation map and on a generated
// 16 x 16 map with holes, each run on the manager's time-sliced engines through its per-frame Update (host
// microseconds and frames a query), beside a plain A* (std::priority_queue, the same step cost, estimate and
// conditions) over the same sector graph; the cost per query as a ratio, and whether both found paths of
// equal cost.
#include "bench/BN_EventSystemMain.h"
#include "files/PK_Directory.h"
#include "game/ai/pathfinding/GM_AStarSearch.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "platform/host/HOST_Options.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Both searches run exactly this many queries, and the times and frame counts are divided by it,
// so the printed figures are averages per query.
constexpr int kQueries = 1000;

// The sector pointers are borrowed from the manager's map and are not owned here, so a query must
// not outlive that map.
struct Query {
  mlVector3D start, goal;
  gmPathfindSector* from;
  gmPathfindSector* to;
};

std::unique_ptr<gmPathfinderMap> SampleMap() {
  std::string error;
  auto map = tl::BuildSamplePathfinderMap(ROBOTS_DATA_DIR, error);
  if (map == nullptr) std::fprintf(stderr, "ai_pathfinder: %s\n", error.c_str());
  return map;
}

// 16 x 16 boxes of 10 units, about one in six left out (the same holes every run).
std::unique_ptr<gmPathfinderMap> HoledGrid() {
  constexpr int n = 16;
  auto map = std::make_unique<gmPathfinderMap>();
  std::mt19937 random(1234);
  std::vector<gmPathfindSector*> cells(n * n, nullptr);
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      // The draw comes before the x + y test, so the corner cell uses up a random number too. Only
      // cell (0, 0) is sure to exist.
      if (random() % 6 == 0 && x + y > 0) continue;
      auto s = std::make_unique<gmPathfindSector>();
      // The id is also the index into cells: x = 2, y = 3 gives 35, a box over 20 to 30 by 30 to
      // 40, from height 0 to 4.
      s->Setup(static_cast<std::uint32_t>(x * n + y), mlVector3D(10.0f * x, 10.0f * y, 0),
               mlVector3D(10.0f * (x + 1), 10.0f * (y + 1), 4), 0);
      cells[x * n + y] = map->AddSector(std::move(s));
    }
  }
  // A second pass, because a cell's neighbours at x + 1 and y + 1 do not exist yet while the first
  // pass makes it.
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      gmPathfindSector* here = cells[x * n + y];
      if (here == nullptr) continue;
      // Each cell joins only towards larger x and y, so a shared edge gets one portal and not two.
      // A hole is a null neighbour and gets none.
      const auto join = [&](gmPathfindSector* other, mlAxis axis, const mlVector3D& at) {
        if (other == nullptr) return;
        auto portal = std::make_unique<gmPathfindPortal_AxisAligned>(axis, at, 10.0f);
        portal->SetSectors(here, other);
        map->AddPortal(std::move(portal));
      };
      // The portal sits at the middle of the shared edge: for x = 2, y = 3 that is (30, 35, 2).
      if (x + 1 < n) join(cells[(x + 1) * n + y], mlAxis::X, mlVector3D(10.0f * (x + 1), 10.0f * y + 5, 2));
      if (y + 1 < n) join(cells[x * n + y + 1], mlAxis::Y, mlVector3D(10.0f * x + 5, 10.0f * (y + 1), 2));
    }
  }
  map->Finish();
  return map;
}

// A point inside the sector, at random, on its floor's height band.
mlVector3D PointIn(const gmPathfindSector& s, std::mt19937& random) {
  // Staying between a tenth and nine tenths of the box keeps points off its edges: 1 to 9 in a
  // 10-unit box.
  std::uniform_real_distribution<float> u(0.1f, 0.9f);
  for (int tries = 0; tries < 20; ++tries) {
    const mlVector3D p(s.GetMin().x + (s.GetMax().x - s.GetMin().x) * u(random),
                       s.GetMin().y + (s.GetMax().y - s.GetMin().y) * u(random),
                       s.GetMin().z + (s.GetMax().z - s.GetMin().z) * 0.25f);
    // The box between min and max only proposes a point; Bounds decides. After 20 refusals the
    // sector's own approximate position is used instead.
    if (s.Bounds(p)) return p;
  }
  return s.ApproxPosition();
}

// The plain A*: a priority queue of (f, sector), the same step cost, estimate and successors (open, not
// restricted, no jump portals), sectors never reopened once expanded.
float PlainAStar(const Query& q, const gmPathfindSearchCondition& condition, int& expanded) {
  // A sector may wait in the queue more than once, so each entry carries the g it was pushed with.
  struct Entry {
    float f, g;
    const gmPathfindSector* sector;
    // std::priority_queue pops its largest element, so the comparison is reversed to bring out the
    // smallest f.
    bool operator<(const Entry& other) const { return f > other.f; }
  };
  std::priority_queue<Entry> open;
  std::unordered_map<const gmPathfindSector*, float> best;
  std::unordered_map<const gmPathfindSector*, bool> closed;
  open.push({q.from->GoalDistanceEstimate(q.goal), 0.0f, q.from});
  best[q.from] = 0.0f;
  expanded = 0;
  while (!open.empty()) {
    const Entry e = open.top();
    open.pop();
    // Drops leftover entries: if a sector was queued at g 30 and again at g 20, the first one
    // popped closes it and the other ends here.
    if (closed[e.sector]) continue;
    closed[e.sector] = true;
    ++expanded;
    // The goal counts when it is popped, not when it is first reached, as a cheaper way to it may
    // still be queued. When start and goal share a sector this returns 0.
    if (e.sector == q.to) return e.g;
    for (gmPathfindPortalBase* portal : e.sector->GetPortals()) {
      const gmPathfindSector* other = portal->GetOtherSector(e.sector);
      // Measure applies the same 0x84 test to its start and goal sectors, so no query asks for a
      // goal that this line would refuse.
      if (other == nullptr || closed[other] || other->IsFlagSet(0x84) || !condition.Check(other, portal)) continue;
      const float g = e.g + e.sector->GetCost(other, q.goal);
      auto it = best.find(other);
      if (it != best.end() && it->second <= g) continue;
      best[other] = g;
      // f never falls along a path: with a parent at f 50, a child with g 12 and estimate 35 is
      // queued at 50, not 47.
      open.push({std::max(g + other->GoalDistanceEstimate(q.goal), e.f), g, other});
    }
  }
  // No path. Measure tests for costs of zero or more, so a path of cost 0 still counts as found.
  return -1.0f;
}

// The cost of a found path: the step costs along its sectors, from the start across each portal.
float PathCost(const utPathResult& path, const mlVector3D& goal) {
  float cost = 0.0f;
  const gmPathfindSector* s = path.m_startSector;
  // The portals are stored from the goal back to the start, hence the reverse walk; each one gives
  // the next sector from the current one.
  for (auto it = path.m_portals.rbegin(); it != path.m_portals.rend(); ++it) {
    const gmPathfindSector* next = (*it)->GetOtherSector(s);
    cost += s->GetCost(next, goal);
    s = next;
  }
  return cost;
}

// The times are microseconds per query, but frames is a total over all queries. found is equal
// plus unequal; a query that both searches fail is counted nowhere.
struct Results {
  double slicedMicros = 0, plainMicros = 0;
  long frames = 0;
  int found = 0, equal = 0, unequal = 0, slicedOnly = 0, plainOnly = 0;
};

Results Measure(gmPathfinderMap& built, const char* name) {
  Results r;
  char pattern[] = "/tmp/robots-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  platform::host::SetDataRoot(folder.c_str());
  pkDirectory::Instance().Reset();
  std::filesystem::create_directories(folder + "/Levels/Bench");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Startup reads the folder.
  std::ofstream(folder + "/Levels/Bench/pathfinder.gbin", std::ios::binary) << tl::WritePathfinderMap(built, true);
  gmPathfinderManager::Startup("Levels/Bench/");
  gmPathfinderManager& manager = *gmPathfinderManager::GetInstance();
  // Both searches use this loaded map, not built, so they share the same sectors and portals.
  gmPathfinderMap& map = *manager.GetMap();
  std::mt19937 random(99);
  std::vector<Query> queries;
  const auto& sectors = map.GetSectors();
  while (static_cast<int>(queries.size()) < kQueries) {
    gmPathfindSector* from = sectors[random() % sectors.size()].get();
    gmPathfindSector* to = sectors[random() % sectors.size()].get();
    if (from->IsFlagSet(0x84) || to->IsFlagSet(0x84)) continue;
    queries.push_back({PointIn(*from, random), PointIn(*to, random), from, to});
  }
  std::vector<float> slicedCost(queries.size(), -1.0f);
  const auto slicedStart = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const Query& q = queries[i];
    gmAStarSearch* engine = manager.GetSearchEngine(nullptr);
    // Set before the search starts, and set again on the plain search's condition below; otherwise
    // the two could take different portals and their costs would not compare.
    engine->GetCondition().m_flags |= gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS;
    engine->StartSearch(q.start, q.goal, q.from, q.to, gmPathfindEnginePriority_Normal, false);
    // One turn is one frame of the manager: 2,500 turns over the 1,000 queries would print as 2.50
    // frames.
    while (engine->IsState(gmPathSearchEngine::SEARCH_SEARCHING)) {
      manager.Update();
      ++r.frames;
    }
    if (engine->IsState(gmPathSearchEngine::SEARCH_SUCCEEDED)) {
      utPathResult* path = utPathResult::GetPath(nullptr);
      engine->GetPath(*path);
      // Costed with PathCost, using the step costs PlainAStar adds up, and before the path is
      // released. Reading and costing the path fall inside the sliced time.
      slicedCost[i] = PathCost(*path, q.goal);
      path->Release();
    }
    // The engine goes back after every query, failed ones included, so one is held at a time.
    manager.ReleaseSearchEngine(nullptr, engine);
  }
  r.slicedMicros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - slicedStart).count() / kQueries;
  gmPathfindSearchCondition condition;
  condition.m_flags |= gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS;
  std::vector<float> plainCost(queries.size(), -1.0f);
  const auto plainStart = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < queries.size(); ++i) {
    int expanded = 0;
    plainCost[i] = PlainAStar(queries[i], condition, expanded);
  }
  r.plainMicros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - plainStart).count() / kQueries;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    if (slicedCost[i] >= 0 && plainCost[i] >= 0) {
      ++r.found;
      // The tolerance is relative, with a floor: 0.25 at a cost of 250, and 0.001 for costs up to
      // 1.
      if (std::fabs(slicedCost[i] - plainCost[i]) <= 1e-3f * std::max(1.0f, plainCost[i]))
        ++r.equal;
      else
        ++r.unequal;
    } else if (slicedCost[i] >= 0) {
      ++r.slicedOnly;
    } else if (plainCost[i] >= 0) {
      ++r.plainOnly;
    }
  }
  // Printed before Shutdown, because sectors still refers into the manager's map.
  std::printf(
      "%s (%d sectors): time-sliced %.2f us/query (%.2f frames), plain A* %.2f us/query, ratio %.2f; "
      "paths found by both %d, equal cost %d, unequal %d, only time-sliced %d, only plain %d\n",
      name, static_cast<int>(sectors.size()), r.slicedMicros, static_cast<double>(r.frames) / kQueries,
      r.plainMicros, r.plainMicros > 0 ? r.slicedMicros / r.plainMicros : 0.0, r.found, r.equal, r.unequal,
      r.slicedOnly, r.plainOnly);
  gmPathfinderManager::Shutdown();
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
  std::filesystem::remove_all(folder);
  return r;
}

void BM_SampleMapQueries(benchmark::State& state) {
  auto map = SampleMap();
  for (auto _ : state) {
    const Results r = Measure(*map, "sample map");
    state.counters["sliced_us"] = r.slicedMicros;
    state.counters["plain_us"] = r.plainMicros;
  }
}
// One iteration is enough: Measure does its own timing over all the queries, and a further one
// would only print the line again and overwrite the counters.
BENCHMARK(BM_SampleMapQueries)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HoledGridQueries(benchmark::State& state) {
  auto map = HoledGrid();
  for (auto _ : state) {
    const Results r = Measure(*map, "16 x 16 map with holes");
    state.counters["sliced_us"] = r.slicedMicros;
    state.counters["plain_us"] = r.plainMicros;
  }
}
BENCHMARK(BM_HoledGridQueries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BN_EVENT_SYSTEM_MAIN()
