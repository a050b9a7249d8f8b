#include "tools/level/TL_ShadowMapBaker.h"

#include "game/render/shadows/GM_CompressedShadowMap.h"
#include "tools/TL_SceneDescription.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tl {
namespace {

// An occluder in its own frame, as the scene writer builds its mesh: the node's world placement (its own and
// its parents' positions, headings about +Z and scales, composed) maps the shape's local points to the world.
// A box of half size `a` about the node's origin, or a wedge ("ramp WIDTH LENGTH HEIGHT") centred on the
// origin along x and y, standing on it and rising along local +X from height 0 at x = -LENGTH/2.
struct Occluder {
  mlVector3D origin;  // world position of the node's origin
  float cosHeading, sinHeading;
  float scale;
  bool wedge;
  float a, b, c;  // box: half size in a; wedge: width, length, height
};

// A node's placement in the world: x' = origin + scale * R(heading) x.
struct Placement {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float heading = 0.0f;  // radians
  float scale = 1.0f;
};

const SceneDescriptionNode* Parent(const std::vector<SceneDescriptionNode>& nodes, const SceneDescriptionNode& node) {
  for (const SceneDescriptionNode& n : nodes)
    if (n.name == node.parent && &n != &node) return &n;
  return nullptr;
}

Placement WorldPlacement(const std::vector<SceneDescriptionNode>& nodes, const SceneDescriptionNode& node) {
  // The chain from the node up to the root (a cycle in the description stops after 64 steps).
  std::vector<const SceneDescriptionNode*> chain;
  for (const SceneDescriptionNode* at = &node; at != nullptr && chain.size() < 64; at = Parent(nodes, *at))
    chain.push_back(at);
  Placement world;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const SceneDescriptionNode& n = **it;
    const float c = std::cos(world.heading), s = std::sin(world.heading);
    world.x += world.scale * (c * n.position[0] - s * n.position[1]);
    world.y += world.scale * (s * n.position[0] + c * n.position[1]);
    world.z += world.scale * n.position[2];
    world.heading += n.headingDegrees * 3.14159265f / 180.0f;
    world.scale *= n.scale;
  }
  return world;
}

bool Inside(const Occluder& o, const mlVector3D& p) {
  const float dx = p.x - o.origin.x, dy = p.y - o.origin.y, dz = p.z - o.origin.z;
  const float x = (o.cosHeading * dx + o.sinHeading * dy) / o.scale;
  const float y = (-o.sinHeading * dx + o.cosHeading * dy) / o.scale;
  const float z = dz / o.scale;
  if (!o.wedge) return std::fabs(x) <= o.a && std::fabs(y) <= o.a && std::fabs(z) <= o.a;
  const float halfLength = 0.5f * o.b;
  if (std::fabs(x) > halfLength || std::fabs(y) > 0.5f * o.a || z < 0.0f) return false;
  return z <= o.c * (x + halfLength) / o.b;
}

bool Shadowed(const std::vector<Occluder>& occluders, const mlVector3D& p, const mlVector3D& d) {
  constexpr float kStep = 0.05f;
  constexpr float kReach = 40.0f;
  for (float t = kStep; t < kReach; t += kStep) {
    const mlVector3D q(p.x + d.x * t, p.y + d.y * t, p.z + d.z * t);
    for (const Occluder& o : occluders)
      if (Inside(o, q)) return true;
  }
  return false;
}

std::vector<Occluder> Occluders(const std::vector<SceneDescriptionNode>& nodes) {
  std::vector<Occluder> out;
  for (const SceneDescriptionNode& n : nodes) {
    const bool box = n.shape == "box";
    const bool ramp = n.shape == "ramp";
    if (!box && !ramp) continue;
    const Placement world = WorldPlacement(nodes, n);
    if (!(world.scale > 0.0f)) continue;
    // The scene writer's defaults for missing shape values.
    const auto value = [&n](std::size_t i, float fallback) {
      return i < n.shapeValues.size() ? n.shapeValues[i] : fallback;
    };
    Occluder o{mlVector3D(world.x, world.y, world.z), std::cos(world.heading), std::sin(world.heading), world.scale,
               ramp, 0, 0, 0};
    if (box) {
      o.a = value(0, 0.5f);
    } else {
      o.a = value(0, 2.0f);
      o.b = value(1, 4.0f);
      o.c = value(2, 1.0f);
      if (!(o.b > 0.0f)) continue;
    }
    out.push_back(o);
  }
  return out;
}

// Cells (x0, y0)-(x1, y1) of the grid, in leaf order.
std::vector<std::uint8_t> Cells(const ShadowMapLevels& l, int x0, int y0, int x1, int y1) {
  std::vector<std::uint8_t> cells;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) cells.push_back(l.levels[static_cast<std::size_t>(y) * l.width + x]);
  return cells;
}

std::uint32_t PackLeaf(const std::vector<std::uint8_t>& cells, std::vector<std::uint8_t>& image) {
  using Map = gmCompressedShadowMap;
  std::vector<std::uint8_t> palette;
  for (std::uint8_t v : cells)
    if (std::find(palette.begin(), palette.end(), v) == palette.end()) palette.push_back(v);
  const std::uint32_t offset = static_cast<std::uint32_t>(image.size());
  if (palette.size() == 1) return Map::MakeNodeWord(Map::Kind_Uniform, 0, palette[0]);
  const int bits = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
  const auto [low, high] = std::minmax_element(cells.begin(), cells.end());
  if (bits == 8 && *high - *low <= 15) {
    std::vector<std::uint8_t> packed((cells.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < cells.size(); ++i)
      packed[i / 2] |= static_cast<std::uint8_t>((cells[i] - *low) << ((i & 1) * 4));
    image.insert(image.end(), packed.begin(), packed.end());
    return Map::MakeNodeWord(Map::Kind_Delta4, offset, *low);
  }
  if (bits == 8) {
    image.insert(image.end(), cells.begin(), cells.end());
    return Map::MakeNodeWord(Map::Kind_Block8, offset, 0);
  }
  image.insert(image.end(), palette.begin(), palette.end());
  std::vector<std::uint8_t> packed((cells.size() * bits + 7) / 8, 0);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::size_t index = static_cast<std::size_t>(std::find(palette.begin(), palette.end(), cells[i]) - palette.begin());
    const std::size_t bit = i * bits;
    packed[bit / 8] |= static_cast<std::uint8_t>(index << (bit % 8));
  }
  image.insert(image.end(), packed.begin(), packed.end());
  const unsigned int kind = bits == 1 ? Map::Kind_Palette1 : bits == 2 ? Map::Kind_Palette2 : Map::Kind_Palette4;
  return Map::MakeNodeWord(kind, offset, static_cast<unsigned int>(palette.size()));
}

std::uint32_t PackNode(const ShadowMapLevels& l, int x0, int y0, int x1, int y1, std::vector<std::uint8_t>& image,
                       std::vector<std::uint32_t>& quads) {
  using Map = gmCompressedShadowMap;
  if (x1 < x0 || y1 < y0) return Map::MakeNodeWord(Map::Kind_None, 0, 0);
  const std::vector<std::uint8_t> cells = Cells(l, x0, y0, x1, y1);
  // Small or simple rectangles are leaves (among them the uniform ones, and those no wider and no taller
  // than two cells, which cannot split).
  std::set<std::uint8_t> distinct(cells.begin(), cells.end());
  if (cells.size() <= 16 || distinct.size() <= 2)
    return PackLeaf(cells, image);
  const int mx = (x0 + x1) / 2;
  const int my = (y0 + y1) / 2;
  const std::size_t at = quads.size();
  quads.resize(at + 4);
  const std::uint32_t children[4] = {PackNode(l, x0, y0, mx - 1, my - 1, image, quads),
                                     PackNode(l, mx, y0, x1, my - 1, image, quads),
                                     PackNode(l, x0, my, mx - 1, y1, image, quads),
                                     PackNode(l, mx, my, x1, y1, image, quads)};
  for (int i = 0; i < 4; ++i) quads[at + static_cast<std::size_t>(i)] = children[i];
  return Map::MakeNodeWord(Map::Kind_Interior, static_cast<unsigned int>(at / 4), 0);
}

}  // namespace

ShadowMapLevels BakeShadowLevels(const std::string& sceneDescription, const mlVector3D& directionToSun,
                                 const mlxAlignedBox& bounds, int width, int height, std::string& error) {
  ShadowMapLevels out;
  const std::vector<SceneDescriptionNode> nodes = ParseSceneDescription(sceneDescription, error);
  if (nodes.empty()) return out;
  const std::vector<Occluder> occluders = Occluders(nodes);
  out.width = width;
  out.height = height;
  out.levels.assign(static_cast<std::size_t>(width) * height, 0);
  const mlVector3D& lo = bounds.GetLower();
  const mlVector3D& hi = bounds.GetUpper();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float px = lo.x + (hi.x - lo.x) * (x + 0.5f) / width;
      const float py = lo.y + (hi.y - lo.y) * (y + 0.5f) / height;
      int level = 0;
      // Shadows rise from the ground: the first lit level ends the column's shadow.
      for (int h = 1; h < 256; ++h) {
        const float pz = lo.z + (hi.z - lo.z) * (h + 0.5f) / 256.0f;
        if (!Shadowed(occluders, mlVector3D(px, py, pz), directionToSun)) break;
        level = h;
      }
      out.levels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(level);
    }
  return out;
}

void PackShadowLevels(const ShadowMapLevels& levels, std::uint32_t& root, std::vector<std::uint8_t>& image,
                      std::vector<std::uint32_t>& quads) {
  image.clear();
  quads.clear();
  root = PackNode(levels, 0, 0, levels.width - 1, levels.height - 1, image, quads);
}

gmCompressedShadowMap* BakeShadowMap(const std::string& sceneDescription, const mlVector3D& directionToSun,
                                     const mlxAlignedBox& bounds, int width, int height, std::string& error) {
  const ShadowMapLevels levels = BakeShadowLevels(sceneDescription, directionToSun, bounds, width, height, error);
  if (levels.levels.empty()) return nullptr;
  std::uint32_t root = 0;
  std::vector<std::uint8_t> image;
  std::vector<std::uint32_t> quads;
  PackShadowLevels(levels, root, image, quads);
  auto* map = new gmCompressedShadowMap;
  map->Set(directionToSun, bounds, width, height, root, std::move(image), std::move(quads));
  return map;
}

}  // namespace tl
