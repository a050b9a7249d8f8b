// Strip collision worlds for tests: strips built from positions, a traversal grid over their boxes, the
// "CollSceneStrips" block written through the collision scene file's own writer and read back into a
// registered strip scene. Needs a running collision scene (CollisionSceneRun). Header-only.
#pragma once
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSceneGrid.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "collision/PL_CollisionStrip.h"
#include "collision/PL_CollisionStripFormat.h"
#include "files/PK_Serialiser.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ts {

// One strip of a test world: its positions in strip order and its material (may be null).
struct StripData {
  std::vector<mlVector3D> positions;
  plCollisionMaterial* material = nullptr;
};

// Where the traversal grid lies: lower corner, cell size, coarse cells on each axis, sub grid size.
struct GridSpec {
  mlVector3D lower = mlVector3D(-8, -8, 0);
  float cellSize = 1.0f;
  int coarseX = 4;
  int coarseY = 4;
  int subGridSize = 4;
};

// A flat rectangle from (x0, y0) to (x1, y1) at height z as a strip of two triangles facing +z (or -z).
inline StripData FlatStrip(float x0, float y0, float x1, float y1, float z, plCollisionMaterial* material = nullptr,
                           bool facingDown = false) {
  StripData strip;
  // Strip order a, b, c, d: triangles (a, b, c) and (b, d, c) after the odd one's swap.
  if (!facingDown) {
    strip.positions = {{x0, y0, z}, {x0, y1, z}, {x1, y0, z}, {x1, y1, z}};
  } else {
    strip.positions = {{x0, y0, z}, {x1, y0, z}, {x0, y1, z}, {x1, y1, z}};
  }
  strip.material = material;
  return strip;
}

// Four positions in strip order: triangles (p0, p1, p2) and (p1, p3, p2), facing along (p2 - p0) x (p1 - p0).
inline StripData Quad(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3,
                      plCollisionMaterial* material = nullptr) {
  StripData strip;
  strip.positions = {p0, p1, p2, p3};
  strip.material = material;
  return strip;
}

// Lists each strip in every cell its x-y box overlaps (edges included) and fills the grid's arrays.
inline void BuildGrid(plCollisionSceneGrid& grid, const std::vector<std::unique_ptr<plCollisionStrip>>& strips,
                      const GridSpec& spec) {
  grid.Free();
  const int s = spec.subGridSize;
  grid.indexGridSizeX = spec.coarseX;
  grid.indexGridSizeY = spec.coarseY;
  grid.subGridSize = s;
  grid.minCorner = spec.lower;
  grid.inverseGridSize = mlVector3D(1.0f / spec.cellSize, 1.0f / spec.cellSize, 1.0f);
  std::vector<std::uint16_t> pool = {0};
  std::vector<std::int16_t> tables;
  std::vector<std::int32_t> bases;
  std::vector<std::uint16_t> coarse(static_cast<std::size_t>(spec.coarseX * spec.coarseY), 0);
  const auto listOf = [&](int x, int y) {
    std::vector<std::uint16_t> list;
    const float x0 = spec.lower.x + static_cast<float>(x) * spec.cellSize;
    const float y0 = spec.lower.y + static_cast<float>(y) * spec.cellSize;
    for (std::size_t i = 0; i < strips.size(); ++i) {
      const plCollisionStrip& strip = *strips[i];
      if (strip.centre.x + strip.halfExtent.x < x0 || strip.centre.x - strip.halfExtent.x > x0 + spec.cellSize)
        continue;
      if (strip.centre.y + strip.halfExtent.y < y0 || strip.centre.y - strip.halfExtent.y > y0 + spec.cellSize)
        continue;
      list.push_back(static_cast<std::uint16_t>(i + 1));
    }
    return list;
  };
  for (int by = 0; by < spec.coarseY; ++by) {
    for (int bx = 0; bx < spec.coarseX; ++bx) {
      std::vector<std::vector<std::uint16_t>> lists;
      bool any = false;
      for (int sy = 0; sy < s; ++sy) {
        for (int sx = 0; sx < s; ++sx) {
          lists.push_back(listOf(bx * s + sx, by * s + sy));
          any = any || !lists.back().empty();
        }
      }
      if (!any) continue;
      const auto base = static_cast<std::int32_t>(pool.size());
      bases.push_back(base);
      coarse[static_cast<std::size_t>(by * spec.coarseX + bx)] = static_cast<std::uint16_t>(bases.size());
      for (const auto& list : lists) {
        if (list.empty()) {
          tables.push_back(static_cast<std::int16_t>(-base));
          continue;
        }
        tables.push_back(static_cast<std::int16_t>(static_cast<std::int32_t>(pool.size()) - base));
        pool.insert(pool.end(), list.begin(), list.end());
        pool.push_back(0);
      }
    }
  }
  grid.subGridCount = static_cast<int>(bases.size());
  grid.indexListCount = static_cast<int>(pool.size());
  grid.indexGrid = new std::uint16_t[coarse.size()];
  std::copy(coarse.begin(), coarse.end(), grid.indexGrid);
  grid.subGrids = new std::int16_t[std::max<std::size_t>(tables.size(), 1)];
  std::copy(tables.begin(), tables.end(), grid.subGrids);
  grid.subGridOffsets = new std::int32_t[std::max<std::size_t>(bases.size(), 1)];
  std::copy(bases.begin(), bases.end(), grid.subGridOffsets);
  grid.indexList = new std::uint16_t[pool.size()];
  std::copy(pool.begin(), pool.end(), grid.indexList);
  grid.ComputeDerivedValues();
}

// A database that only writes: the "CollSceneStrips" block of the strips it is given.
class StripBlockWriter : public plCollisionSceneDatabase {
 public:
  StripBlockWriter(const std::vector<StripData>& data, const GridSpec& spec) {
    material = plCollisionScene::FindSceneMaterial(plCollisionSceneStrips::GetClassName());
    if (material == nullptr) material = plCollisionScene::CreateSceneMaterial(plCollisionSceneStrips::GetClassName());
    for (const StripData& d : data) {
      strips.push_back(std::make_unique<plCollisionStrip>());
      strips.back()->Build(static_cast<int>(d.positions.size()), d.positions.data());
      strips.back()->material = d.material;
    }
    BuildGrid(grid, strips, spec);
  }
  ~StripBlockWriter() override { grid.Free(); }

  void Serialise(pkSerialiser& s) override {
    namespace fmt = plCollisionStripFormat;
    int version = fmt::kVersion;
    float radius = plCollisionStrip::s_fixedPointRadius;
    int count = static_cast<int>(strips.size());
    s.TextLabel(fmt::kVersionLabel).Serialise(version).TextNewLine();
    s.TextLabel(fmt::kFixedPointRadiusLabel).Serialise(radius).TextNewLine();
    s.TextLabel(fmt::kStripCountLabel).Serialise(count).TextNewLine();
    s.BeginBlock(pkSerialiser::c_emptyString, nullptr);
    for (auto& strip : strips) strip->Serialise(s);
    s.EndBlock(pkSerialiser::c_emptyString);
    grid.Serialise(s);
  }

  std::vector<std::unique_ptr<plCollisionStrip>> strips;
  plCollisionSceneGrid grid;
};

// The collision scene file holding only these strips, in either form. The scene's materials go in its
// table.
inline std::string WriteStripSceneFile(const std::vector<StripData>& data, const GridSpec& spec, bool binary) {
  auto* writer = new StripBlockWriter(data, spec);
  plCollisionScene::RegisterDatabase(writer);
  tsWritingSerialiser w(binary);
  plCollisionScene::Serialise(w);
  plCollisionScene::DeregisterDatabase(writer);
  delete writer;
  return w.Bytes();
}

// Reads a scene file and answers the strip scene it registered (null when it has none).
inline plCollisionSceneStrips* ReadStripSceneFile(const std::string& bytes, bool binary) {
  SerialiserReader reader(bytes, binary);
  plCollisionScene::Serialise(*reader);
  return static_cast<plCollisionSceneStrips*>(plCollisionScene::FindDatabase(plCollisionSceneStrips::GetClassName()));
}

inline plCollisionSceneStrips* LoadStripScene(const std::vector<StripData>& data, const GridSpec& spec = GridSpec(),
                                              bool binary = true) {
  return ReadStripSceneFile(WriteStripSceneFile(data, spec, binary), binary);
}

}  // namespace ts
