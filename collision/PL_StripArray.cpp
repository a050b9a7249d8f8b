/*
 * Owns a set of collision strips and frees the whole set when its last holder lets go.
 */
#include "collision/PL_StripArray.h"

#include "collision/PL_CollisionStrip.h"

plStripArray plStripArrayNull;

plStripArray::plStripArray() : referenceCount(1) {}

plStripArray::~plStripArray() = default;

int plStripArray::GetTriangleCount() const {
  int count = 0;
  for (const auto& strip : strips) {
    if (strip->positionCount > 2) count += strip->positionCount - 2;
  }
  return count;
}

plCollisionStrip& plStripArray::AddStrip() {
  strips.push_back(std::make_unique<plCollisionStrip>());
  return *strips.back();
}

plStripArray* plStripArray::AddReference() {
  ++referenceCount;
  return this;
}

void plStripArray::DropReference() {
  --referenceCount;
  // The shared empty set has static storage, so it must not reach delete, however low its count
  // falls.
  if (referenceCount <= 0 && this != &plStripArrayNull) delete this;
}
