// The broad-phase box of one collision entity: the ground-plane (x, y) bounds of its model swept over the
// tick, with the masks it pairs by and the list of overlapping pairs it holds. Its ends on each axis are
// the extents that the pair overlap manager keeps sorted.
#pragma once
#include <cstdint>

class plCollisionEntity;
class plxSPAABB;

// One overlapping pair, held in the list of one of its two boxes.
class plxSPAABBPair {
 public:
  plxSPAABB* other;
  plxSPAABBPair* next;
  // Bit 0: overlap on x; bit 1: overlap on y.
  std::uint8_t overlapAxes;
  // The pair test's memory of this pair from tick to tick.
  bool wasInContact;
  std::int16_t lastOutcode;
};

// One end of a box on one axis; the lowest mantissa bit of the value tells a min (0) from a max (1).
class plxSPExtent {
 public:
  plxSPAABB* box;
  float value;
};

class plxSPAABB {
 public:
  // Ties the box to its entity, disabled.
  void Initialise(plCollisionEntity* owner);
  // Takes the entity material's masks, computes the accurate box and sorts its extents in, making its pairs.
  void Enable();
  // Releases its pairs and takes its extents out of the sort.
  void Disable();
  // Re-enters the box with the entity material's current masks.
  void UpdateEntityMaterial();
  // The cheap box: both copies' centres grown by the end copy's bounding radius.
  void Update();
  // The union of both copies' extents.
  void UpdateMoreAccurate();

  // The end of the box on an axis (0 x, 1 y), tagged.
  float GetMin(int axis) const { return axis == 0 ? minX : minY; }
  float GetMax(int axis) const { return axis == 0 ? maxX : maxY; }
  // Whether the box meets another's masks in either direction.
  bool Pairs(const plxSPAABB& other) const {
    return (typeAttributes & other.testTypeMask) != 0 || (other.typeAttributes & testTypeMask) != 0;
  }
  // Strictly overlapping the given bounds on x and y.
  bool Overlaps(float xMin, float xMax, float yMin, float yMax) const;

  plxSPAABBPair* pairs;
  float minX;
  float minY;
  float maxX;
  float maxY;
  int typeAttributes;
  int testTypeMask;
  plCollisionEntity* entity;
  bool enabled;

 private:
  // Stores the bounds with their tags.
  void SetBounds(float xMin, float xMax, float yMin, float yMax);
};

// The tag of an extent value: true for a max.
bool plxSPAABB_IsMax(float value);
// The value with its tag cleared.
float plxSPAABB_Untagged(float value);
