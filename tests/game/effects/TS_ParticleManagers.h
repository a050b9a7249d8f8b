// Fixtures of the particle manager tests: the effect system's buffer pools of chosen sizes, and a primitive
// batcher that keeps every sprite and strip vertex it is given, with the sets they came in. Header-only.
#pragma once
#include "game/effects/GM_EffectSystem.h"
#include "graphics/device/GX_MicrocodePrimitive.h"

#include <memory>
#include <vector>

namespace tsParticles {

// An effect system whose pools hold the given numbers of buffers of types 0 to 4.
inline std::unique_ptr<gmEffectSystem> Pools(int type0, int type1 = 0, int type2 = 0, int type3 = 0, int type4 = 0) {
  auto system = std::make_unique<gmEffectSystem>();
  const int counts[c_particleBufferTypeCount] = {type0, type1, type2, type3, type4};
  for (int type = 0; type < c_particleBufferTypeCount; ++type)
    system->InitialiseDynamicParticleBuffers(counts[type], type);
  return system;
}

class RecordingBatcher : public gxMicrocodePrimitive {
 public:
  struct Vertex {
    float x, y, z;
    unsigned int colour;
    // The sprite size, or for a strip vertex its texture coordinates.
    float size, u, v;
  };
  void PrimitiveStartSpriteSet() override { ++spriteSets; }
  void PrimitiveEndSpriteSet() override { ++spriteSetEnds; }
  void PrimitiveAddSpriteVertex(float x, float y, float z, unsigned int colour, float size) override {
    sprites.push_back({x, y, z, colour, size, 0.0f, 0.0f});
  }
  void PrimitiveStartTriStripSet() override { ++stripSets; }
  void PrimitiveStartTriStrip() override { strips.emplace_back(); }
  void PrimitiveAddTriStripVertex(float x, float y, float z, unsigned int colour, float u, float v) override {
    if (strips.empty()) strips.emplace_back();
    strips.back().push_back({x, y, z, colour, 0.0f, u, v});
  }
  void PrimitiveEndTriStripSet() override { ++stripSetEnds; }

  void Clear() {
    sprites.clear();
    strips.clear();
    spriteSets = spriteSetEnds = stripSets = stripSetEnds = 0;
  }

  std::vector<Vertex> sprites;
  std::vector<std::vector<Vertex>> strips;
  int spriteSets = 0;
  int spriteSetEnds = 0;
  int stripSets = 0;
  int stripSetEnds = 0;
};

}  // namespace tsParticles
