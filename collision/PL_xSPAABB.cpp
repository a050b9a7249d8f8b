/*
 * Maintains one entity's ground-plane box and enters it into the pair overlap manager's sorted
 * extents. Initialise must come first; Enable then copies the material's masks, computes the box
 * and adds its ends, and Disable withdraws them. Both updates store their bounds through
 * SetBounds, which marks each value as a min or a max in its lowest bit.
 */
#include "collision/PL_xSPAABB.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionPairOverlapManager.h"

#include <algorithm>
#include <bit>

namespace {

// The lowest mantissa bit: clear in a min, set in a max.
constexpr std::uint32_t kTagBit = 1u;

// The tag shifts a value by at most one unit in the last place: 1.0 is 0x3F800000, and as a max it
// becomes 0x3F800001.
float Tagged(float value, bool max) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  return std::bit_cast<float>(max ? bits | kTagBit : bits & ~kTagBit);
}

}  // namespace

bool plxSPAABB_IsMax(float value) {
  return (std::bit_cast<std::uint32_t>(value) & kTagBit) != 0;
}

float plxSPAABB_Untagged(float value) {
  return Tagged(value, false);
}

void plxSPAABB::Initialise(plCollisionEntity* owner) {
  pairs = nullptr;
  minX = minY = maxX = maxY = 0.0f;
  typeAttributes = 0;
  testTypeMask = 0;
  entity = owner;
  enabled = false;
}

void plxSPAABB::SetBounds(float xMin, float xMax, float yMin, float yMax) {
  minX = Tagged(xMin, false);
  minY = Tagged(yMin, false);
  maxX = Tagged(xMax, true);
  maxY = Tagged(yMax, true);
}

void plxSPAABB::Update() {
  const plCollisionModelPath* path = entity->modelPath;
  const mlVector3D& c0 = path->GetModelT0()->GetCenter();
  const mlVector3D& c1 = path->GetModelT1()->GetCenter();
  const float r = path->GetModelT1()->GetRadius();
  // Centres at x 1 and 4 with radius 2 give -1 to 6.
  SetBounds(std::min(c0.x, c1.x) - r, std::max(c0.x, c1.x) + r, std::min(c0.y, c1.y) - r, std::max(c0.y, c1.y) + r);
}

void plxSPAABB::UpdateMoreAccurate() {
  const plCollisionModelPath* path = entity->modelPath;
  float x0, x1, y0, y1, u0, u1, v0, v1;
  path->GetModelT0()->GetExtents(x0, x1, y0, y1);
  path->GetModelT1()->GetExtents(u0, u1, v0, v1);
  SetBounds(std::min(x0, u0), std::max(x1, u1), std::min(y0, v0), std::max(y1, v1));
}

bool plxSPAABB::Overlaps(float xMin, float xMax, float yMin, float yMax) const {
  // Without clearing the tag, a max of 2.0 would lie just above 2.0 and overlap a box that starts
  // there.
  return minX < xMax && xMin < plxSPAABB_Untagged(maxX) && minY < yMax && yMin < plxSPAABB_Untagged(maxY);
}

void plxSPAABB::Enable() {
  if (enabled) return;
  enabled = true;
  pairs = nullptr;
  // The masks are copied before the extents go in, because Pairs reads these copies.
  typeAttributes = entity->material->typeAttributes;
  testTypeMask = entity->material->testTypeMask;
  UpdateMoreAccurate();
  plCollisionPairOverlapManager::AddExtents(this);
  plCollisionPairOverlapManager::SortExtents();
}

void plxSPAABB::Disable() {
  if (!enabled) return;
  enabled = false;
  plCollisionPairOverlapManager::ReleaseSpaabbExtents(this);
}

void plxSPAABB::UpdateEntityMaterial() {
  if (!enabled) return;
  // The masks are read only on enabling, so the box has to leave and enter again; a disabled box
  // picks them up at its next Enable.
  Disable();
  Enable();
}
