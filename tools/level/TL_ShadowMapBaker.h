// The level shadow map's baker: the height level up to which each cell's column lies in the sun's shadow of
// the level's boxes and ramps (from the scene description), packed into the map's quadtree of uniform
// regions, palette blocks, delta blocks and 8-bit blocks.
#pragma once
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <string>
#include <vector>

class gmCompressedShadowMap;

namespace tl {

struct ShadowMapLevels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> levels;  // row by row along x, rows in increasing y
};

// The levels of every cell: the highest height level whose point at the cell's centre is shadowed (0 when
// none is; level 0 counts as shadowed whatever is stored).
ShadowMapLevels BakeShadowLevels(const std::string& sceneDescription, const mlVector3D& directionToSun,
                                 const mlxAlignedBox& bounds, int width, int height, std::string& error);

// Packs the levels into a root node word, image data and quad nodes, as the map reads them.
void PackShadowLevels(const ShadowMapLevels& levels, std::uint32_t& root, std::vector<std::uint8_t>& image,
                      std::vector<std::uint32_t>& quads);

// A map named "ShadowMap" of the scene description's level; null (with `error`) when it does not parse.
gmCompressedShadowMap* BakeShadowMap(const std::string& sceneDescription, const mlVector3D& directionToSun,
                                     const mlxAlignedBox& bounds, int width, int height, std::string& error);

}  // namespace tl
