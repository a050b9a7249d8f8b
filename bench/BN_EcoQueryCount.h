// What the ecosystem benchmarks share: a visitor that counts the trees a query finds, and the seeded points they
// ask about. Header-only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/eco/ECO_Visitor.h"

#include <cstdint>

namespace bnEco {

// Counts every tree it is shown, and asks for more.
struct Count : ecoVisitor {
  bool Visit(const mlVector3D&, int, float) override {
    ++found;
    return true;
  }
  long found = 0;
};

// The next of a fixed sequence of numbers in [0, 1] from `state` (a linear congruential step).
inline float Next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 16) / 65535.0f;
}

}  // namespace bnEco
