/*
 * Builds a navigation map from a scene and a short description, and writes it out as text or
 * binary. The description's boxes and ramps become blocking rectangles, whose edges cut the ground
 * into a grid; the open cells are merged into rectangular sectors, and sectors that touch get
 * portals. Ramps get sectors of their own, joined to the ground by a portal at the foot and a jump
 * portal at the top. The order matters: `owner` must be complete before the portals are sought,
 * and the ramps' sectors must exist before they are linked. The last functions rewrite finished
 * text into variants or read a level's files.
 */
#include "tools/pathfinder/TL_PathfinderMap.h"

#include "game/ai/pathfinding/GM_PathfindEventListener.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"
#include "game/ai/pathfinding/GM_PathfindPortalNonAligned.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/TL_SceneDescription.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace tl {

namespace {

struct Rect {
  float minX, minY, maxX, maxY;
  // The comparisons are strict, so a point on an edge lies outside.
  bool Contains(float x, float y) const { return x > minX && x < maxX && y > minY && y < maxY; }
};

// A box's outline seen from above: its centre, heading and half size.
struct Footprint {
  // `heading` is in radians, and `half` already includes the scales of the node and its parents.
  float x = 0, y = 0, heading = 0, half = 0;
};
using Corners = std::array<std::array<float, 2>, 4>;

// The widest strip a turned box's footprint is cut into.
constexpr float kStripWidth = 0.5f;

// The first node of that name wins. The result points into `nodes`, so it holds only while the
// vector is left unchanged.
const SceneDescriptionNode* FindSceneNode(const std::vector<SceneDescriptionNode>& nodes, const std::string& name) {
  for (const SceneDescriptionNode& node : nodes) {
    if (node.name == name) return &node;
  }
  return nullptr;
}

// The node's horizontal place in the world: its own, then its parents'.
void ToWorld(const std::vector<SceneDescriptionNode>& nodes, const SceneDescriptionNode& node, float& x, float& y,
             float& heading, float& scale) {
  // The guard ends the walk after one step more than there are nodes, so parents that form a
  // circle cannot loop for ever.
  int guard = 0;
  for (const SceneDescriptionNode* n = &node; n != nullptr && guard++ <= static_cast<int>(nodes.size());
       n = FindSceneNode(nodes, n->parent)) {
    const float h = n->headingDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(h), s = std::sin(h);
    // `x` and `y` come in as a point in the node's own frame, and each step turns, scales and then
    // moves it into the parent's. The point (1, 0) under a node at (3, 0) with heading 90 degrees
    // and scale 2 becomes (0, 2), then (3, 2).
    const float rx = (c * x - s * y) * n->scale + n->position[0];
    const float ry = (s * x + c * y) * n->scale + n->position[1];
    x = rx;
    y = ry;
    heading += h;
    scale *= n->scale;
  }
}

// A box node's footprint: its centre and heading in the world and its half size, scaled.
Footprint BoxFootprint(const std::vector<SceneDescriptionNode>& nodes, const SceneDescriptionNode& node) {
  // Starting from the local origin with heading 0 and scale 1 makes the walk return the box's
  // centre and its total heading and scale.
  float x = 0, y = 0, heading = 0, scale = 1;
  ToWorld(nodes, node, x, y, heading, scale);
  Footprint f;
  f.x = x;
  f.y = y;
  f.heading = heading;
  f.half = (node.shapeValues.empty() ? 0.5f : node.shapeValues[0]) * scale;
  return f;
}

// The footprint's corners with its half size grown by `grow`.
Corners FootprintCorners(const Footprint& f, float grow) {
  // `grow` is added after scaling, so it is a distance in world units whatever the box's scale.
  const float h = f.half + grow;
  const float c = std::cos(f.heading) * h, s = std::sin(f.heading) * h;
  Corners out{};
  // The corners run round the outline in order, because OutlineYRange takes each one and the next
  // as an edge.
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i)
    out[i] = {f.x + c * corners[i][0] - s * corners[i][1], f.y + s * corners[i][0] + c * corners[i][1]};
  return out;
}

// The lowest and highest y of a convex outline over the x from `lo` to `hi`: its corners between them and
// where its edges cross them. False when it lies wholly outside.
bool OutlineYRange(const Corners& corners, float lo, float hi, float& minY, float& maxY) {
  // The limits start reversed, so they stay reversed when nothing is taken and the final
  // comparison gives false.
  minY = 3.4e37f;
  maxY = -3.4e37f;
  const auto take = [&](float y) {
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (int i = 0; i < 4; ++i) {
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % 4];
    if (a[0] >= lo && a[0] <= hi) take(a[1]);
    for (float cut : {lo, hi}) {
      // Only edges that truly cross the cut count, which keeps the divisor from being zero; a
      // corner exactly on the cut was taken above. An edge from (0, 0) to (2, 1) cut at x = 1
      // gives y = 0.5.
      if ((a[0] < cut && b[0] > cut) || (a[0] > cut && b[0] < cut)) take(a[1] + (b[1] - a[1]) * (cut - a[0]) / (b[0] - a[0]));
    }
  }
  return maxY >= minY;
}

// The footprint, its half size grown by `grow`, as rectangles whose union covers it: one for a box square to
// the axes; for a turned box, strips across x at most half a unit wide, each as tall as the outline over it,
// so that the map keeps the open ground beside a turned box's faces rather than blocking the whole square
// that bounds it.
void AddFootprintRects(const Footprint& f, float grow, std::vector<Rect>& rects) {
  const Corners corners = FootprintCorners(f, grow);
  float minX = 3.4e37f, maxX = -3.4e37f, minY = 3.4e37f, maxY = -3.4e37f;
  for (const auto& corner : corners) {
    minX = std::min(minX, corner[0]);
    maxX = std::max(maxX, corner[0]);
    minY = std::min(minY, corner[1]);
    maxY = std::max(maxY, corner[1]);
  }
  const float quarter = 1.5707963f;
  // The distance to the nearest quarter turn, so boxes turned by 90, 180 or 270 degrees also count
  // as square to the axes and need only one rectangle.
  const float turn = std::fabs(std::remainder(f.heading, quarter));
  if (turn < 1e-4f) {
    rects.push_back(Rect{minX, minY, maxX, maxY});
    return;
  }
  const float width = maxX - minX;
  // A box of half size 1 grown by 0.5 and turned 45 degrees is about 4.24 wide: 4.24 / 0.5 rounds
  // up to 9 strips, each about 0.47 wide.
  const int strips = std::max(2, static_cast<int>(std::ceil(width / kStripWidth)));
  for (int i = 0; i < strips; ++i) {
    const float lo = minX + width * static_cast<float>(i) / static_cast<float>(strips);
    // The same expression gives the next strip's `lo`, so neighbours share one exact x and the
    // grid gets one cut there, not two with a sliver between. The last strip ends on `maxX`
    // itself, free of rounding.
    const float hi = i + 1 == strips ? maxX : minX + width * static_cast<float>(i + 1) / static_cast<float>(strips);
    float low = 0, high = 0;
    if (OutlineYRange(corners, lo, hi, low, high)) rects.push_back(Rect{lo, low, hi, high});
  }
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

std::unique_ptr<gmPathfinderMap> BuildPathfinderMap(const std::string& sceneText, const std::string& sceneFolder,
                                                    const std::string& description, std::string& error) {
  std::vector<SceneDescriptionNode> nodes = ParseSceneDescription(sceneText, error);
  if (nodes.empty()) return nullptr;
  const auto readPrototype = [&sceneFolder](const std::string& name, std::string& text) {
    return ReadText(sceneFolder + "/" + name, text);
  };
  // Instances are expanded before any node is looked up, since the pointers kept in `rampNodes`
  // would not survive a change to the vector.
  if (!ExpandSceneInstances(nodes, readPrototype, error)) return nullptr;
  Rect ground{0, 0, 0, 0};
  float floor = -0.5f, ceiling = 2.5f, grow = 0.5f;
  std::vector<Footprint> footprints;
  std::vector<Rect> obstacles;
  std::vector<const SceneDescriptionNode*> rampNodes;
  bool hasClosed = false;
  float closedX = 0, closedY = 0;
  std::string closedEvent;
  std::istringstream lines(description);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Skipped lines are counted too, so the number in an error message is the line's place in the
    // description.
    ++number;
    std::istringstream fields(line);
    std::string key;
    if (!(fields >> key) || key[0] == '#') continue;
    const std::string where = "description line " + std::to_string(number) + ": ";
    if (key == "ground") {
      if (!(fields >> ground.minX >> ground.minY >> ground.maxX >> ground.maxY >> floor >> ceiling)) {
        error = where + "ground needs MINX MINY MAXX MAXY FLOOR CEILING";
        return nullptr;
      }
    } else if (key == "grow") {
      // One value serves the whole description: the boxes are grown only after the last line is
      // read, so this line may stand before or after the obstacles, and a later one replaces it.
      fields >> grow;
    } else if (key == "obstacle") {
      std::string name;
      while (fields >> name) {
        const SceneDescriptionNode* node = FindSceneNode(nodes, name);
        if (node == nullptr) {
          error = where + "no scene node \"" + name + "\"";
          return nullptr;
        }
        // A box blocks by itself; its children do not, unless they are named too.
        if (node->shape == "box") {
          footprints.push_back(BoxFootprint(nodes, *node));
          continue;
        }
        if (node->className != "Instance") {
          error = where + "\"" + name + "\" is neither a box nor an instance";
          return nullptr;
        }
        // An instance: the boxes of its prototype scene, placed by the instance.
        const std::string prefix = name + "/";
        // The slash belongs to the prefix, so an instance "hut" picks up "hut/wall" but not
        // "hut2/wall". An instance without boxes adds nothing.
        for (const SceneDescriptionNode& part : nodes) {
          if (part.shape == "box" && part.name.compare(0, prefix.size(), prefix) == 0)
            footprints.push_back(BoxFootprint(nodes, part));
        }
      }
    } else if (key == "ramp") {
      std::string name;
      fields >> name;
      const SceneDescriptionNode* ramp = FindSceneNode(nodes, name);
      if (ramp == nullptr || ramp->shape != "ramp") {
        error = where + "no ramp node \"" + name + "\"";
        return nullptr;
      }
      // Ramps are kept apart from the boxes because they block the ground grid but get a walkable
      // sector of their own later.
      rampNodes.push_back(ramp);
    } else if (key == "closed") {
      if (!(fields >> closedX >> closedY >> closedEvent)) {
        error = where + "closed needs X Y EVENT";
        return nullptr;
      }
      hasClosed = true;
    } else {
      error = where + "unknown key \"" + key + "\"";
      return nullptr;
    }
  }
  // Written as a negated test so that NaN limits fail as well. Without a ground line all limits
  // are still 0 and end up here.
  if (!(ground.maxX > ground.minX && ground.maxY > ground.minY)) {
    error = "the description has no ground";
    return nullptr;
  }
  for (const Footprint& f : footprints) AddFootprintRects(f, grow, obstacles);

  // Each ramp's footprint, its foot and its top: the wedge rises along the node's +x.
  struct Ramp {
    Rect rect{0, 0, 0, 0};
    float height = 0;
    mlVector3D footA = mlVector3DZero, footB = mlVector3DZero, topA = mlVector3DZero, topB = mlVector3DZero;
    // A unit vector in the ground plane, pointing from the foot to the top.
    mlVector3D uphill = mlVector3DZero;
    // Filled in when the ramp's sector is made; the map owns the sector.
    gmPathfindSector* sector = nullptr;
  };
  std::vector<Ramp> ramps;
  for (const SceneDescriptionNode* node : rampNodes) {
    Ramp r;
    const float w = node->shapeValues.size() > 0 ? node->shapeValues[0] : 2.0f;
    const float l = node->shapeValues.size() > 1 ? node->shapeValues[1] : 4.0f;
    r.height = node->shapeValues.size() > 2 ? node->shapeValues[2] : 1.0f;
    float cx = 0, cy = 0, heading = 0, scale = 1;
    ToWorld(nodes, *node, cx, cy, heading, scale);
    const float c = std::cos(heading), s = std::sin(heading);
    // Takes a point of the ramp's own plan into the world; `z` is passed through as a world
    // height.
    const auto corner = [&](float lx, float ly, float z) {
      return mlVector3D(cx + (c * lx - s * ly) * scale, cy + (s * lx + c * ly) * scale, z);
    };
    // With a floor of -0.5 the foot lies at z = 0 and the top at the ramp's height.
    r.footA = corner(-0.5f * l, -0.5f * w, floor + 0.5f);
    r.footB = corner(-0.5f * l, 0.5f * w, floor + 0.5f);
    r.topA = corner(0.5f * l, -0.5f * w, r.height);
    r.topB = corner(0.5f * l, 0.5f * w, r.height);
    r.uphill = mlVector3D(c, s, 0);
    r.rect = Rect{
        std::min({r.footA.x, r.footB.x, r.topA.x, r.topB.x}), std::min({r.footA.y, r.footB.y, r.topA.y, r.topB.y}),
        std::max({r.footA.x, r.footB.x, r.topA.x, r.topB.x}), std::max({r.footA.y, r.footB.y, r.topA.y, r.topB.y})};
    // The ramp's whole bounding rectangle is closed to ground sectors, but it is not grown, so
    // ground sectors can reach right up to it.
    obstacles.push_back(r.rect);
    ramps.push_back(r);
  }

  // The cuts: the ground's edges and every obstacle edge inside the ground.
  std::vector<float> xs = {ground.minX, ground.maxX}, ys = {ground.minY, ground.maxY};
  // Edges on or beyond the ground's border add no cut, which keeps the grid within the ground. A
  // ground from 0 to 10 with an obstacle from 4 to 6 gives the cuts 0, 4, 6, 10 and so three
  // columns.
  for (const Rect& r : obstacles) {
    for (float x : {r.minX, r.maxX}) {
      if (x > ground.minX && x < ground.maxX) xs.push_back(x);
    }
    for (float y : {r.minY, r.maxY}) {
      if (y > ground.minY && y < ground.maxY) ys.push_back(y);
    }
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  // Repeated cuts must go, or there would be cells of zero width; after this each cell has a real
  // extent.
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  const int nx = static_cast<int>(xs.size()) - 1, ny = static_cast<int>(ys.size()) - 1;

  // The open cells, merged into rectangles, the squarest and then the largest first, so that open ground
  // makes few broad sectors with room to stop in and the narrow ones keep to the steps round a turned box.
  // The closed cell keeps to itself.
  const auto cellIndex = [ny](int i, int j) { return static_cast<std::size_t>(i * ny + j); };
  std::vector<char> open(static_cast<std::size_t>(nx * ny), 0);
  int closedCell = -1;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      // Testing the middle is enough: obstacle edges within the ground are all cuts, so a cell
      // lies either wholly inside an obstacle or wholly outside.
      const float mx = 0.5f * (xs[i] + xs[i + 1]), my = 0.5f * (ys[j] + ys[j + 1]);
      bool blocked = false;
      for (const Rect& r : obstacles) blocked = blocked || r.Contains(mx, my);
      open[cellIndex(i, j)] = blocked ? 0 : 1;
      // A closed point in a blocked cell, on a cut or off the ground matches no cell; `closedCell`
      // then stays -1 and the build fails near the end.
      if (!blocked && hasClosed && closedX > xs[i] && closedX < xs[i + 1] && closedY > ys[j] && closedY < ys[j + 1])
        closedCell = static_cast<int>(cellIndex(i, j));
    }
  }
  auto map = std::make_unique<gmPathfinderMap>();
  // For each cell the index of its sector in `sectors`, or -1 for a cell that has none.
  std::vector<int> owner(static_cast<std::size_t>(nx * ny), -1);
  std::vector<gmPathfindSector*> sectors;
  // IDs follow the order of making: the merged ground sectors, then the closed one, then the
  // ramps.
  std::uint32_t id = 0;
  gmPathfindSector* closed = nullptr;
  const auto free = [&](int i, int j) {
    const std::size_t c = cellIndex(i, j);
    return open[c] != 0 && owner[c] < 0 && static_cast<int>(c) != closedCell;
  };
  const auto addSector = [&](int i0, int j0, int i1, int j1, bool startsClosed) {
    auto sector = std::make_unique<gmPathfindSector>();
    // `i1` and `j1` are the last cells included, so the far corner is the cut after them.
    sector->Setup(id++, mlVector3D(xs[i0], ys[j0], floor), mlVector3D(xs[i1 + 1], ys[j1 + 1], ceiling), 0);
    if (startsClosed) {
      sector->SetFlags(gmPathfindSector::SECTOR_FLAG_START_CLOSED);
      closed = sector.get();
    }
    // The cells are marked before the sector is appended, while the size of `sectors` is still the
    // new sector's index.
    for (int a = i0; a <= i1; ++a)
      for (int b = j0; b <= j1; ++b) owner[cellIndex(a, b)] = static_cast<int>(sectors.size());
    sectors.push_back(map->AddSector(std::move(sector)));
  };
  // The best open rectangle first (the first found of equals), until every open cell has its sector.
  for (;;) {
    float bestFit = 0.0f, bestArea = 0.0f;
    int best[4] = {0, 0, 0, 0};
    // `column[j]` stays 1 as long as row j is free in every column from `i0` to `i1`, so each run
    // of ones is a free rectangle of that width.
    std::vector<char> column(static_cast<std::size_t>(ny), 0);
    for (int i0 = 0; i0 < nx; ++i0) {
      for (int j = 0; j < ny; ++j) column[static_cast<std::size_t>(j)] = free(i0, j) ? 1 : 0;
      for (int i1 = i0; i1 < nx; ++i1) {
        if (i1 > i0) {
          for (int j = 0; j < ny; ++j) column[static_cast<std::size_t>(j)] &= free(i1, j) ? 1 : 0;
        }
        const float width = xs[i1 + 1] - xs[i0];
        for (int j = 0; j < ny;) {
          if (column[static_cast<std::size_t>(j)] == 0) {
            ++j;
            continue;
          }
          int end = j;
          while (end + 1 < ny && column[static_cast<std::size_t>(end + 1)] != 0) ++end;
          // Squarer first (a creature needs room both ways to stop), then larger.
          const float height = ys[end + 1] - ys[j];
          const float area = width * height;
          const float fit = std::min(width, height);
          // The shorter side decides first: 4 by 4 beats 10 by 3. Between equal shorter sides the
          // area does: 10 by 3 beats 5 by 3.
          if (fit > bestFit || (fit == bestFit && area > bestArea)) {
            bestFit = fit;
            bestArea = area;
            best[0] = i0;
            best[1] = j;
            best[2] = i1;
            best[3] = end;
          }
          j = end + 1;
        }
      }
    }
    // Nothing free is left. Each earlier pass gave at least one cell an owner, so the loop reaches
    // this point.
    if (bestArea <= 0.0f) break;
    addSector(best[0], best[1], best[2], best[3], false);
  }
  // `free` leaves this cell out, so no merged sector has taken it; it becomes a sector of exactly
  // one cell.
  if (closedCell >= 0) addSector(closedCell / ny, closedCell % ny, closedCell / ny, closedCell % ny, true);
  for (Ramp& r : ramps) {
    auto sector = std::make_unique<gmPathfindSector>();
    sector->Setup(id++, mlVector3D(r.rect.minX, r.rect.minY, floor),
                  mlVector3D(r.rect.maxX, r.rect.maxY, ceiling + r.height), 0);
    // The outline in turning order: foot, then top.
    std::vector<float> outline = {r.footA.x, r.footA.y, r.topA.x, r.topA.y, r.topB.x, r.topB.y, r.footB.x, r.footB.y};
    // Middle height and full height of the same range as in Setup: floor -0.5, ceiling 2.5 and a
    // ramp of height 1 give 1.5 and 4, that is -0.5 to 3.5.
    sector->SetPolygon(outline, 0.5f * (floor + ceiling + r.height), ceiling + r.height - floor);
    // Ramps enter neither `sectors` nor `owner`, so the search for neighbours below passes them by
    // and their portals are made separately.
    r.sector = map->AddSector(std::move(sector));
  }
  // Neighbouring rectangles share the span of cell edges between them: a portal across it.
  struct Span {
    // `at` is the shared edge's place on the portal's axis; `from` and `to` are its ends along the
    // other one.
    float from, to, at;
  };
  // The ordered key also fixes the order in which the portals are made, so equal input gives them
  // in equal order.
  std::map<std::tuple<int, int, int>, Span> spans;  // (first, second, axis): first lies left of or below second
  const auto share = [&](int first, int second, int axis, float at, float from, float to) {
    // The first cell edge between two sectors starts the span and later ones widen it. Two
    // rectangles touch along one unbroken stretch, so the widened span has no gap.
    auto [it, added] = spans.try_emplace(std::make_tuple(first, second, axis), Span{from, to, at});
    it->second.from = std::min(it->second.from, from);
    it->second.to = std::max(it->second.to, to);
  };
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const int here = owner[cellIndex(i, j)];
      if (here < 0) continue;
      // Looking only right and up meets each cell edge once and puts the left or lower sector
      // first in the key.
      if (i + 1 < nx) {
        const int right = owner[cellIndex(i + 1, j)];
        if (right >= 0 && right != here) share(here, right, 0, xs[i + 1], ys[j], ys[j + 1]);
      }
      if (j + 1 < ny) {
        const int up = owner[cellIndex(i, j + 1)];
        if (up >= 0 && up != here) share(here, up, 1, ys[j + 1], xs[i], xs[i + 1]);
      }
    }
  }
  const float mz = 0.5f * (floor + ceiling);
  for (const auto& [key, span] : spans) {
    const auto [first, second, axis] = key;
    // A shared edge at x = 4 from y = 2 to y = 6 becomes a portal centred on (4, 4) with width 4.
    const float middle = 0.5f * (span.from + span.to);
    auto portal = axis == 0 ? std::make_unique<gmPathfindPortal_AxisAligned>(
                                  mlAxis::X, mlVector3D(span.at, middle, mz), span.to - span.from)
                            : std::make_unique<gmPathfindPortal_AxisAligned>(
                                  mlAxis::Y, mlVector3D(middle, span.at, mz), span.to - span.from);
    portal->SetSectors(sectors[static_cast<std::size_t>(first)], sectors[static_cast<std::size_t>(second)]);
    map->AddPortal(std::move(portal));
  }
  for (const Ramp& r : ramps) {
    // The foot: a portal to the ground sector just downhill of its middle.
    const mlVector3D footMiddle = (r.footA + r.footB) * 0.5f;
    // Probe points just off the ramp's two ends: 0.25 downhill of the foot and 0.6 beyond the top.
    // An end whose probe meets no ground sector gets no portal.
    const mlVector3D below = footMiddle - r.uphill * 0.25f;
    const mlVector3D beyond = (r.topA + r.topB) * 0.5f + r.uphill * 0.6f;
    for (const std::unique_ptr<gmPathfindSector>& s : map->GetSectors()) {
      bool isRamp = false;
      // Sectors of ramps are left out, so a ramp is linked only to ground sectors, even where
      // another ramp lies next to it.
      for (const Ramp& other : ramps) isRamp = isRamp || s.get() == other.sector;
      if (isRamp) continue;
      if (s->BoundsXY(below)) {
        // The second argument is half the foot edge as a vector, reaching from its middle to one
        // end.
        auto portal = std::make_unique<gmPathfindPortal_NonAligned>(footMiddle, (r.footB - r.footA) * 0.5f);
        portal->SetSectors(s.get(), r.sector);
        map->AddPortal(std::move(portal));
      }
      if (s->BoundsXY(beyond)) {
        // Off the top: the edge just inside the ramp, the landing just beyond it, the apex between.
        const mlVector3D in = r.uphill * -0.1f, out = r.uphill * 0.6f, apex = r.uphill * 0.25f;
        // The apex is 0.5 above the top edge. `down` takes off the ramp's height but for 0.1, so
        // the landing lies at z = 0.1: for height 1, 1 - 0.9.
        const mlVector3D up(0, 0, 0.5f), down(0, 0, -r.height + 0.1f);
        // Each edge is pulled in by a twentieth at both ends: a top 2 wide leaves a jump 1.8 wide.
        const mlVector3D shrinkA = (r.topB - r.topA) * 0.05f;
        auto jump = std::make_unique<gmPathfindJumpPortal>(r.topA + in + shrinkA, r.topB + in - shrinkA,
                                                           r.topA + out + down + shrinkA, r.topB + out + down - shrinkA,
                                                           r.topA + apex + up + shrinkA, r.topB + apex + up - shrinkA);
        jump->SetSectors(r.sector, s.get());
        map->AddPortal(std::move(jump));
      }
    }
  }
  map->Finish();
  if (hasClosed) {
    // Reported rather than ignored, since the event would otherwise have no sector to act on.
    if (closed == nullptr) {
      error = "no ground sector under the closed point";
      return nullptr;
    }
    auto listener = std::make_unique<gmPathfindEventListener>();
    // The listener ties the description's event name to the closed sector, given in the first of
    // the three lists.
    listener->Setup(closedEvent.c_str(), {closed}, {}, {});
    map->AddListener(std::move(listener));
  }
  return map;
}

// Both forms come from the same Serialise call; only the writer's mode differs.
std::string WritePathfinderMap(gmPathfinderMap& map, bool binary) {
  tsWritingSerialiser writer(binary);
  map.Serialise(writer);
  return writer.Bytes();
}

// Works line by line on finished text, leaving lines it does not recognise as they are. The lines
// are collected first because several rules look at the line before or after.
std::string PathfinderTextAsVersion(const std::string& text, int version) {
  std::istringstream in(text);
  std::string out;
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::size_t start = l.find_first_not_of('\t');
    const std::string indent = l.substr(0, start == std::string::npos ? l.size() : start);
    const std::string body = start == std::string::npos ? std::string() : l.substr(start);
    if (body.rfind("Version", 0) == 0) {
      out += "Version         " + std::to_string(version) + "\n";
      continue;
    }
    // Both toggle lines are dropped for whatever version is asked for.
    if (body.rfind("ToggleCnt", 0) == 0 || body.rfind("ToggleSectors", 0) == 0) continue;
    // Version 4 puts a line break before its toggle counts: the older records have none.
    if (body.rfind("TurnOffSectors", 0) == 0 && i + 1 < lines.size() &&
        lines[i + 1].find("ToggleCnt") != std::string::npos) {
      // Left without its line break; the toggle count that follows is dropped, so the next line
      // kept continues this one.
      out += l;
      continue;
    }
    // Before version 3 a portal is written as a box instead of a position and width. Two further
    // lines must exist, because the axis is read from the second one.
    if (version < 3 && body.rfind("Position", 0) == 0 && i + 2 < lines.size() &&
        lines[i + 1].find("Width") != std::string::npos) {
      std::istringstream p(body.substr(8));
      float x = 0, y = 0, z = 0, w = 0;
      p >> x >> y >> z;
      std::istringstream wv(lines[i + 1].substr(lines[i + 1].find("Width") + 5));
      wv >> w;
      unsigned axis = 0;
      std::istringstream av(lines[i + 2].substr(lines[i + 2].find("Axis") + 4));
      av >> axis;
      // The width runs across the axis: position (4, 4, 1), width 4 and axis 0 give Min 4 2 1 and
      // Max 4 6 1.
      const float hx = axis == 1 ? 0.5f * w : 0.0f, hy = axis == 0 ? 0.5f * w : 0.0f;
      std::ostringstream box;
      box << indent << "Min             " << x - hx << " " << y - hy << " " << z << "\n"
          << indent << "Max             " << x + hx << " " << y + hy << " " << z << "\n";
      out += box.str();
      // The axis line is not skipped; the next pass copies it.
      ++i;  // the width line
      continue;
    }
    out += l + "\n";
    // Only a Flags line straight after a Max line gets the extra one. The test reads the source
    // lines, so a Max written by the box rule above does not count.
    if (body.rfind("Flags", 0) == 0 && lines[i - 1].find("Max") != std::string::npos)
      out += indent + "TerrainCost     1\n";
  }
  return out;
}

std::string PathfinderTextWithLastID(const std::string& text, unsigned id) {
  // The last sector's record, then the first ID label after it. Text without either comes back
  // unchanged, and other lines that mention the old ID keep it.
  const std::size_t sector = text.rfind("~Sector\n");
  const std::size_t label = sector == std::string::npos ? std::string::npos : text.find("ID", sector);
  if (label == std::string::npos) return text;
  const std::size_t end = text.find('\n', label);
  return text.substr(0, label) + "ID              " + std::to_string(id) + text.substr(end);
}

std::unique_ptr<gmPathfinderMap> BuildSamplePathfinderMap(const std::string& dataFolder, std::string& error) {
  return BuildLevelPathfinderMap(dataFolder, "Sample", error);
}

std::unique_ptr<gmPathfinderMap> BuildLevelPathfinderMap(const std::string& dataFolder, const std::string& level,
                                                         std::string& error) {
  // A file that cannot be opened reads as empty text; an empty description then fails for want of
  // a ground.
  const auto read = [&dataFolder](const std::string& name) {
    std::ifstream in(dataFolder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  return BuildPathfinderMap(read("Scenes/" + level + ".scene"), dataFolder + "/Scenes",
                            read("Levels/" + level + "/pathfinder.txt"), error);
}

}  // namespace tl
