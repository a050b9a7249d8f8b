/*
 * Builds collision geometry from a scene description and puts it into the collision scene. Text is
 * parsed and its instances expanded, then grid, box and ramp nodes become world-space strips; the
 * first grid with no surface of its own also sets a level height ground. For the scene, strips get
 * their materials by name and a two-level grid lists the strips near each cell. That grid refers
 * to strips by their place in the world's list, so the list and the scene's array must keep the
 * same order.
 */
#include "tools/collision/TL_CollisionWorld.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneGrid.h"
#include "collision/PL_CollisionSceneHeightGrid.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "collision/PL_CollisionStrip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>

namespace tl {

namespace {

constexpr const char* kGroundMaterial = "Ground";
constexpr const char* kCrateMaterial = "Crate";
constexpr const char* kRampMaterial = "Ramp";
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// A strip touching a cell edge within this distance is listed in the cell beyond it too.
constexpr float kCellOverlapMargin = 0.01f;

// A node's place in its parent: translation, heading about +z, uniform scale.
struct Placement {
  mlVector3D position = mlVector3DZero;
  float heading = 0.0f;  // radians
  float scale = 1.0f;

  // Scales and turns about the parent's origin first, then moves; z is scaled but not turned. With
  // heading 90 degrees, scale 2 and position (1, 0, 0), the point (1, 0, 0) goes to (1, 2, 0).
  mlVector3D Apply(const mlVector3D& p) const {
    const float c = std::cos(heading), s = std::sin(heading);
    return position + mlVector3D(c * p.x - s * p.y, s * p.x + c * p.y, p.z) * scale;
  }
};

// The first node of that name wins; null for a name no node has, which is what ends a parent chain
// at its root.
const SceneDescriptionNode* FindNode(const std::vector<SceneDescriptionNode>& nodes, const std::string& name) {
  for (const SceneDescriptionNode& node : nodes) {
    if (node.name == name) return &node;
  }
  return nullptr;
}

// The node's local points to world space through its parents, the root's own place included.
std::vector<Placement> PlacementChain(const std::vector<SceneDescriptionNode>& nodes,
                                      const SceneDescriptionNode& node) {
  // The node's own place comes first and the root's last. The size test ends the walk if parents
  // form a loop: with 3 nodes it stops at 4 entries.
  std::vector<Placement> chain;
  for (const SceneDescriptionNode* n = &node; n != nullptr && chain.size() <= nodes.size();
       n = FindNode(nodes, n->parent)) {
    Placement p;
    p.position = mlVector3D(n->position[0], n->position[1], n->position[2]);
    p.heading = n->headingDegrees * kDegreesToRadians;
    p.scale = n->scale;
    chain.push_back(p);
  }
  return chain;
}

// Goes from the node outwards, in the order PlacementChain stores; the reverse order would apply a
// parent's turn and scale before the child's offset was added.
mlVector3D ToWorld(const std::vector<Placement>& chain, mlVector3D p) {
  for (const Placement& placement : chain) p = placement.Apply(p);
  return p;
}

// Shape values left off the end take the caller's fallback, so a grid with no values is one cell
// of size 1.
float Value(const SceneDescriptionNode& node, std::size_t index, float fallback) {
  return index < node.shapeValues.size() ? node.shapeValues[index] : fallback;
}

// A quad as a strip o, o + v, o + u, o + u + v: its front faces along u x v.
CollisionWorldStrip Face(const std::string& material, const mlVector3D& o, const mlVector3D& u, const mlVector3D& v) {
  // With u = +x and v = +y the first three corners are (0, 0), (0, 1), (1, 0), clockwise seen from
  // +z, which is the side of u x v. Swapping u and v turns the face round.
  return {material, {o, o + v, o + u, o + u + v}};
}

// Corners are moved to world space once, here, so Bounds and the traversal grid need no
// placements.
void AddStrip(CollisionWorld& world, CollisionWorldStrip strip, const std::vector<Placement>& chain) {
  for (mlVector3D& p : strip.positions) p = ToWorld(chain, p);
  world.strips.push_back(std::move(strip));
}

// Rows of quads across a columns x rows grid centred on the node, facing +z; the first grid is the ground.
void AddGrid(CollisionWorld& world, const SceneDescriptionNode& node, const std::vector<Placement>& chain) {
  const int columns = static_cast<int>(Value(node, 0, 1.0f));
  const int rows = static_cast<int>(Value(node, 1, 1.0f));
  const float cell = Value(node, 2, 1.0f);
  // Half the extent to each side of the origin: 4 columns of cell size 2 run from x = -4 to 4.
  const float x0 = -0.5f * cell * static_cast<float>(columns);
  const float y0 = -0.5f * cell * static_cast<float>(rows);
  const std::string material = node.surface.empty() ? kGroundMaterial : node.surface;
  for (int j = 0; j < rows; ++j) {
    CollisionWorldStrip strip{material, {}};
    // Runs one past the last column, as a row of quads needs columns + 1 pairs of corners: 4
    // columns give 10 points and 8 triangles. The low y corner comes first in each pair, which
    // makes the strip face +z.
    for (int i = 0; i <= columns; ++i) {
      const float x = x0 + cell * static_cast<float>(i);
      strip.positions.emplace_back(x, y0 + cell * static_cast<float>(j), 0.0f);
      strip.positions.emplace_back(x, y0 + cell * static_cast<float>(j + 1), 0.0f);
    }
    AddStrip(world, std::move(strip), chain);
  }
  // A grid of a surface of its own (a pool, a patch of lava) lies over the ground, not under it.
  CollisionWorldGround& ground = world.ground;
  // pointCountX doubles as the mark that a ground is set; later grids still add their strips but
  // leave the ground alone.
  if (ground.pointCountX != 0 || !node.surface.empty()) return;
  // Two opposite corners are placed and then sorted, since a turn of 180 degrees swaps them. One
  // corner's z serves for every height, because a heading and a uniform scale keep the grid level.
  const mlVector3D corner = ToWorld(chain, mlVector3D(x0, y0, 0.0f));
  const mlVector3D far = ToWorld(chain, mlVector3D(-x0, -y0, 0.0f));
  // Points lie at the ends of patches, so there is one more than there are cells: 4 x 3 cells have
  // 5 x 4 = 20 heights.
  ground.pointCountX = columns + 1;
  ground.pointCountY = rows + 1;
  ground.minCorner[0] = std::min(corner.x, far.x);
  ground.minCorner[1] = std::min(corner.y, far.y);
  ground.patchSize[0] = std::fabs(far.x - corner.x) / static_cast<float>(columns);
  ground.patchSize[1] = std::fabs(far.y - corner.y) / static_cast<float>(rows);
  ground.heights.assign(static_cast<std::size_t>(ground.pointCountX * ground.pointCountY), corner.z);
}

// The six faces of a cube of the half size, facing out.
void AddBox(CollisionWorld& world, const SceneDescriptionNode& node, const std::vector<Placement>& chain) {
  const float h = Value(node, 0, 0.5f);
  const float e = 2.0f * h;
  const mlVector3D x(e, 0, 0), y(0, e, 0), z(0, 0, e);
  const mlVector3D low(-h, -h, -h);
  // Each pair of edges is ordered so that u x v points out of the box: x, y for the top and y, x
  // for the bottom. The three faces on the negative sides share the corner `low`.
  AddStrip(world, Face(kCrateMaterial, mlVector3D(-h, -h, h), x, y), chain);
  AddStrip(world, Face(kCrateMaterial, low, y, x), chain);
  AddStrip(world, Face(kCrateMaterial, mlVector3D(h, -h, -h), y, z), chain);
  AddStrip(world, Face(kCrateMaterial, low, z, y), chain);
  AddStrip(world, Face(kCrateMaterial, mlVector3D(-h, h, -h), z, x), chain);
  AddStrip(world, Face(kCrateMaterial, low, x, z), chain);
}

// A wedge standing on the node's origin: the slope rises along +x over the length to the height, with a
// back face at the high end and a triangle on each side.
void AddRamp(CollisionWorld& world, const SceneDescriptionNode& node, const std::vector<Placement>& chain) {
  // Width lies along y and length along x, both centred on the origin, while height starts at z =
  // 0. The underside gets no face.
  const float w = Value(node, 0, 2.0f), l = Value(node, 1, 4.0f), h = Value(node, 2, 1.0f);
  const float hw = 0.5f * w, hl = 0.5f * l;
  AddStrip(world, Face(kRampMaterial, mlVector3D(-hl, -hw, 0), mlVector3D(l, 0, h), mlVector3D(0, w, 0)), chain);
  AddStrip(world, Face(kRampMaterial, mlVector3D(hl, -hw, 0), mlVector3D(0, w, 0), mlVector3D(0, 0, h)), chain);
  // The two side triangles list their last two corners in opposite order, so that both run
  // clockwise seen from outside.
  AddStrip(world, {kRampMaterial, {mlVector3D(-hl, -hw, 0), mlVector3D(hl, -hw, h), mlVector3D(hl, -hw, 0)}}, chain);
  AddStrip(world, {kRampMaterial, {mlVector3D(-hl, hw, 0), mlVector3D(hl, hw, 0), mlVector3D(hl, hw, h)}}, chain);
}

struct Box2D {
  float min[2];
  float max[2];
};

// Starts with min above max so that the first corner sets both. z is left out, as the cells divide
// x and y only.
Box2D Bounds(const CollisionWorldStrip& strip) {
  Box2D b{{3.4e37f, 3.4e37f}, {-3.4e37f, -3.4e37f}};
  for (const mlVector3D& p : strip.positions) {
    b.min[0] = std::min(b.min[0], p.x);
    b.min[1] = std::min(b.min[1], p.y);
    b.max[0] = std::max(b.max[0], p.x);
    b.max[1] = std::max(b.max[1], p.y);
  }
  return b;
}

// A raw copy from new[], handed over to the field it is assigned to. It has one element past the
// values, which the copy does not set.
template <class T>
T* NewArray(const std::vector<T>& values) {
  T* array = new T[values.size() + 1];
  std::copy(values.begin(), values.end(), array);
  return array;
}

}  // namespace

CollisionWorld CollisionWorldFromScene(const std::vector<SceneDescriptionNode>& nodes) {
  CollisionWorld world;
  // The built-in materials hold places 0 to 2 and new surfaces follow in node order. The place
  // matters: AddCollisionWorldToScene makes it the surface type, counted from 1, so the first new
  // surface gets 4.
  world.materials = {kGroundMaterial, kCrateMaterial, kRampMaterial};
  for (const SceneDescriptionNode& node : nodes) {
    // Skips this node's shape only; its children still move with it, since PlacementChain searches
    // the whole list.
    if (node.noCollision) continue;
    const std::vector<Placement> chain = PlacementChain(nodes, node);
    if (!node.surface.empty() &&
        std::find(world.materials.begin(), world.materials.end(), node.surface) == world.materials.end())
      world.materials.push_back(node.surface);
    if (node.shape == "grid") AddGrid(world, node, chain);
    if (node.shape == "box") AddBox(world, node, chain);
    if (node.shape == "ramp") AddRamp(world, node, chain);
  }
  return world;
}

CollisionWorld CollisionWorldFromSceneText(const std::string& text, const SceneFileReader& readBeside,
                                           std::string& error) {
  // Cleared first because the text itself is the failure mark below; an old message would turn a
  // good scene into an empty world.
  error.clear();
  std::vector<SceneDescriptionNode> nodes = ParseSceneDescription(text, error);
  if (error.empty()) ExpandSceneInstances(nodes, readBeside, error);
  if (!error.empty()) return CollisionWorld{};
  return CollisionWorldFromScene(nodes);
}

CollisionWorld CollisionWorldFromSceneFile(const std::string& path, std::string& error) {
  const auto read = [](const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  };
  std::string text;
  if (!read(path, text)) {
    error = "cannot read " + path;
    return CollisionWorld{};
  }
  // "a/b.txt" gives "a/". Without a slash, npos + 1 wraps to 0 and the folder is empty, so names
  // are opened as they stand.
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  CollisionWorld world = CollisionWorldFromSceneText(
      text, [&](const std::string& name, std::string& prototype) { return read(folder + name, prototype); }, error);
  if (!error.empty()) error = path + ": " + error;
  return world;
}

// Lays square cells over the strips' x and y bounds and groups them into blocks of subGridSize x
// subGridSize. The data chains from a block's number in indexGrid to its base offset and its
// 16-bit entries, one per cell, and from there to a run of strip numbers in the pool that ends
// with 0. cellSize and subGridSize must be above 0, as both are divided by.
void BuildTraversalGrid(plCollisionSceneGrid& grid, const std::vector<CollisionWorldStrip>& strips, float cellSize,
                        int subGridSize) {
  // With no strips the bounds are one cell at the origin, so there is still a grid to store.
  Box2D all{{0, 0}, {cellSize, cellSize}};
  if (!strips.empty()) {
    all = Bounds(strips[0]);
    for (const CollisionWorldStrip& strip : strips) {
      const Box2D b = Bounds(strip);
      for (int a = 0; a < 2; ++a) {
        all.min[a] = std::min(all.min[a], b.min[a]);
        all.max[a] = std::max(all.max[a], b.max[a]);
      }
    }
  }
  int coarse[2];
  for (int a = 0; a < 2; ++a) {
    // At least one cell, even where the bounds are flat along this axis. The count is then rounded
    // up to whole blocks: 10 cells with subGridSize 4 give (10 + 3) / 4 = 3 blocks, so 12 cells.
    const int cells = std::max(1, static_cast<int>(std::ceil((all.max[a] - all.min[a]) / cellSize)));
    coarse[a] = (cells + subGridSize - 1) / subGridSize;
  }
  const int cellsX = coarse[0] * subGridSize, cellsY = coarse[1] * subGridSize;
  // The strips of each fine cell, by strip number + 1.
  std::vector<std::vector<std::uint16_t>> lists(static_cast<std::size_t>(cellsX * cellsY));
  for (std::size_t s = 0; s < strips.size(); ++s) {
    const Box2D b = Bounds(strips[s]);
    // The clamps keep the margin from reaching outside the grid. With cellSize 10 and the grid
    // starting at 0, a strip from 10 to 15 is widened to 9.99 and 15.01 and so is listed in cells
    // 0 and 1.
    const int x0 = std::max(0, static_cast<int>((b.min[0] - kCellOverlapMargin - all.min[0]) / cellSize));
    const int y0 = std::max(0, static_cast<int>((b.min[1] - kCellOverlapMargin - all.min[1]) / cellSize));
    const int x1 = std::min(cellsX - 1, static_cast<int>((b.max[0] + kCellOverlapMargin - all.min[0]) / cellSize));
    const int y1 = std::min(cellsY - 1, static_cast<int>((b.max[1] + kCellOverlapMargin - all.min[1]) / cellSize));
    for (int y = y0; y <= y1; ++y) {
      // Numbers start at 1 because 0 ends a run. The outer loop goes over strips in order, so
      // cells touched by the same strips hold equal lists, which the sharing of runs below relies
      // on.
      for (int x = x0; x <= x1; ++x) lists[static_cast<std::size_t>(y * cellsX + x)].push_back(s + 1);
    }
  }
  // The pool starts with the empty list; equal lists share one run while the offset reaches it.
  std::vector<std::uint16_t> pool{0};
  std::map<std::vector<std::uint16_t>, int> runs{{{}, 0}};
  std::vector<std::uint16_t> indexGrid(static_cast<std::size_t>(coarse[0] * coarse[1]), 0);
  std::vector<std::int16_t> subGrids;
  std::vector<std::int32_t> offsets;
  for (int cy = 0; cy < coarse[1]; ++cy) {
    for (int cx = 0; cx < coarse[0]; ++cx) {
      bool any = false;
      for (int y = 0; y < subGridSize; ++y) {
        for (int x = 0; x < subGridSize; ++x) {
          any = any || !lists[static_cast<std::size_t>((cy * subGridSize + y) * cellsX + cx * subGridSize + x)].empty();
        }
      }
      // An empty block keeps 0 in indexGrid and takes up no sub-grid entries.
      if (!any) continue;
      // Entries are stored relative to the pool's size at the block's start: runs added from here
      // on lie at 0 or above, shared earlier ones below 0.
      const int base = static_cast<int>(pool.size());
      offsets.push_back(base);
      for (int y = 0; y < subGridSize; ++y) {
        for (int x = 0; x < subGridSize; ++x) {
          const auto& list = lists[static_cast<std::size_t>((cy * subGridSize + y) * cellsX + cx * subGridSize + x)];
          auto found = runs.find(list);
          // A 16-bit entry reaches back 32768 places at most. With base 40000, a run at 10000 is
          // shared as -30000, but one at 5000 would be -35000 and is written again.
          // insert_or_assign then points later cells at the newer copy. The same goes for the
          // empty list.
          if (found == runs.end() || found->second - base < INT16_MIN) {
            const int start = static_cast<int>(pool.size());
            pool.insert(pool.end(), list.begin(), list.end());
            pool.push_back(0);
            found = runs.insert_or_assign(list, start).first;
          }
          subGrids.push_back(static_cast<std::int16_t>(found->second - base));
        }
      }
      // offsets already holds this block, so its size is the block's number counted from 1.
      indexGrid[static_cast<std::size_t>(cy * coarse[0] + cx)] = static_cast<std::uint16_t>(offsets.size());
    }
  }
  // Comes before the assignments so that it acts on the grid's old contents and not on the new
  // arrays.
  grid.Free();
  grid.indexGridSizeX = coarse[0];
  grid.indexGridSizeY = coarse[1];
  grid.indexGrid = NewArray(indexGrid);
  grid.subGridSize = subGridSize;
  grid.subGridCount = static_cast<int>(offsets.size());
  grid.subGrids = NewArray(subGrids);
  grid.subGridOffsets = NewArray(offsets);
  grid.indexListCount = static_cast<int>(pool.size());
  grid.indexList = NewArray(pool);
  grid.minCorner = mlVector3D(all.min[0], all.min[1], 0.0f);
  grid.inverseGridSize = mlVector3D(1.0f / cellSize, 1.0f / cellSize, 1.0f);
  grid.ComputeDerivedValues();
}

void AddCollisionWorldToScene(const CollisionWorld& world) {
  // Materials come before strips, as each strip looks its own up by name below. One that already
  // exists is reused, but its surface type is overwritten.
  for (std::size_t i = 0; i < world.materials.size(); ++i) {
    const qorString name(world.materials[i].c_str());
    plCollisionMaterial* material = plCollisionScene::FindSceneMaterial(name);
    if (material == nullptr) material = plCollisionScene::CreateSceneMaterial(name);
    material->surfaceType = static_cast<int>(i) + 1;
  }
  const int count = static_cast<int>(world.strips.size());
  plCollisionStrip* strips = new plCollisionStrip[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i) {
    const CollisionWorldStrip& source = world.strips[static_cast<std::size_t>(i)];
    strips[i].Build(static_cast<int>(source.positions.size()), source.positions.data());
    strips[i].material = plCollisionScene::FindSceneMaterial(qorString(source.material.c_str()));
  }
  plCollisionSceneStrips* scene = new plCollisionSceneStrips;
  scene->TakeStrips(strips, count);
  // Built from the same list in the same order as the array above, so number n in the grid means
  // strips[n - 1].
  BuildTraversalGrid(scene->GetGrid(), world.strips, kCollisionWorldCellSize, kCollisionWorldSubGridSize);
  plCollisionScene::RegisterDatabase(scene);
  const CollisionWorldGround& ground = world.ground;
  if (ground.pointCountX == 0) return;
  plCollisionSceneHeightGrid* heights = new plCollisionSceneHeightGrid;
  heights->m_pointCountX = ground.pointCountX;
  heights->m_pointCountY = ground.pointCountY;
  heights->m_minCorner.Set(ground.minCorner[0], ground.minCorner[1]);
  // The far corner lies one patch fewer than the points away: 5 points with patch size 2 from -4
  // reach 4.
  heights->m_maxCorner.Set(ground.minCorner[0] + ground.patchSize[0] * static_cast<float>(ground.pointCountX - 1),
                           ground.minCorner[1] + ground.patchSize[1] * static_cast<float>(ground.pointCountY - 1));
  heights->m_patchSize.Set(ground.patchSize[0], ground.patchSize[1]);
  heights->m_inversePatchSize.Set(1.0f / ground.patchSize[0], 1.0f / ground.patchSize[1]);
  heights->m_heights = NewArray(ground.heights);
  plCollisionScene::RegisterDatabase(heights);
}

// Works on the one static collision scene, so the order of calls is fixed, and leaves that scene
// shut down even if the caller had started it.
void WriteCollisionWorld(const CollisionWorld& world, pkSerialiser& writer) {
  plCollisionScene::Startup();
  AddCollisionWorldToScene(world);
  plCollisionScene::Serialise(writer);
  plCollisionScene::Shutdown();
}

}  // namespace tl
