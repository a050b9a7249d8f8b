// The village's forest in its north-west quarter: some 200 trees (201) of two types on a jittered grid over x -124
// to -34 and y 26 to 124, each with a sprite scale near 1, a tint, the flat ground's slope codes and one of the
// three secondary layouts. Drawn from the linear-congruential generator with seed 1234, so that every build
// writes the same forest. Header-only: the disc's tool and the fuzz seeds both write it.
#pragma once
#include "tools/eco/TL_EcoCollectionFile.h"
#include "tools/eco/TL_EcoForest.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

inline EcoForestLayout VillageForestLayout() {
  EcoForestLayout layout;
  layout.centre[0] = 0.0f;
  layout.centre[1] = 0.0f;
  layout.radius = 128.0f;
  layout.depth = 3;
  layout.overlap = 5.0f;
  return layout;
}

inline std::vector<EcoTree> VillageForest() {
  std::uint32_t state = 1234;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 16) / 65535.0f;
  };
  std::vector<EcoTree> trees;
  constexpr int kColumns = 14, kRows = 14;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      EcoTree tree;
      tree.position[0] = -124.0f + 7.0f * static_cast<float>(column) + 3.0f * next();
      tree.position[1] = 26.0f + 7.0f * static_cast<float>(row) + 3.0f * next();
      tree.position[2] = 0.0f;
      tree.type = next() < 0.6f ? 0 : 1;
      tree.scale = 0.85f + 0.3f * next();
      // Stored tints near white: the reader's contrast keeps them between 0.8 and 1.0 of the sprite's colours.
      const float shade = 0.9f + 0.1f * next();
      tree.colour[0] = 1.0f;
      tree.colour[1] = shade;
      tree.colour[2] = std::min(shade + 0.05f, 1.0f);
      tree.colour[3] = shade;
      // Flat ground: the slope codes nearest level, in both signs; layouts 1 to 3.
      const int cx = next() < 0.5f ? 31 : 32, cy = next() < 0.5f ? 31 : 32;
      const int layout = 1 + static_cast<int>(next() * 2.999f);
      tree.groundPlane = static_cast<std::uint16_t>(cx | cy << 6 | layout << 12);
      trees.push_back(tree);
    }
  }
  // A row of five a unit apart across the way north from the warp gate (-100, 0): the walker meets a trunk.
  for (int i = 0; i < 5; ++i) {
    EcoTree tree;
    tree.position[0] = -102.0f + static_cast<float>(i);
    tree.position[1] = 20.0f;
    tree.type = 0;
    tree.groundPlane = 31 | 31 << 6 | 1 << 12;
    trees.push_back(tree);
  }
  return trees;
}

// The undergrowth of both fir types: a bush of leaves (a cube a unit across standing on the ground) and a rock
// of stone (a low cube turned by 30 degrees), planted by the trees' layouts 1 to 3: two bushes, two rocks, and
// bushes with a rock; their textures lie in the forest's "SecondaryTextures/" folder (tl_make_textures draws
// them), and blend by their alpha ("blend 2", as a textured surface reads back). Both carry the village's Sun in their vertex colours at its full colour (the undergrowth's colour
// multiplier is the tree's tint, not doubled).
constexpr const char* kVillageBushTexture = "BushLeaves";
constexpr const char* kVillageRockTexture = "RockStone";

inline EcoSecondaries VillageSecondaries() {
  EcoSecondaries secondaries;
  const std::string sun = "\nLight Sun - 10 -14 20 0 1 light 0.8 1.0 0.95 0.9";
  secondaries.types = {{"Bush", std::string("Mesh Bush - 0 0 0.5 0 1 box 0.5 blend 2 texture ") + kVillageBushTexture + sun},
                       {"Rock", std::string("Mesh Rock - 0 0 0.25 30 1 box 0.3 blend 2 texture ") + kVillageRockTexture + sun}};
  const std::vector<EcoSecondaryLayout> layouts = {
      {"Bushes", 2.0f, {{0, 1.6f, 0.2f, 1.0f}, {0, -1.2f, 1.1f, 1.0f}}},
      {"Rocks", 2.0f, {{1, 0.3f, 1.7f, 1.0f}, {1, 1.4f, -1.0f, 1.0f}}},
      {"BushesAndRock", 2.0f, {{0, -1.6f, -0.4f, 1.0f}, {1, 1.1f, 1.2f, 1.0f}, {0, 0.4f, -1.7f, 1.0f}}},
  };
  secondaries.layouts[0] = layouts;
  secondaries.layouts[1] = layouts;
  return secondaries;
}

}  // namespace tl
