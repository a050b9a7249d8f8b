// The broad phase of the collision manager: both ends of every enabled entity box kept in one sorted list
// per ground-plane axis, and by sweep and prune the set of box pairs that overlap on an axis. Pairs that
// overlap on both axes are handed to the pair test.
#pragma once
#include "collision/PL_xSPAABB.h"

class plCollisionPairOverlapManager {
 public:
  // Fields in the order the broad phase keeps them.
  struct Data {
    int extentCount[2];
    // Room for 2 x maxEntities extents and the end marker (an extent with no box).
    plxSPExtent* extents[2];
    int maxPairs;
    plxSPAABBPair* pairPool;
    int pairsUsed;
    plxSPAABBPair* freePairs;
    // Overlaps left unrecorded because the pair pool was empty, since the count was last taken.
    int unrecordedOverlaps;
    // Room for every pair of the pool: the pairs of one Test, in the order they are tested.
    struct Tested {
      float height;
      int extentOrder;
      plxSPAABB* box;
      plxSPAABBPair* pair;
    };
    Tested* testOrder;
  };

  // Every pair zeroed and free; both extent arrays empty.
  static void Startup(int maxPairs, int maxEntities);
  static void Shutdown();
  // Re-sorts the extents and brings the pairs up to date.
  static void Update();
  // Runs the pair test on every pair overlapping on both axes, from the ground up: the pair whose lower
  // entity stands lower is tested first, so that a body resting on another is met after that one has met
  // what holds it up. True when any test reported a reaction.
  static bool Test();

  // Insertion sort of both axes; every min and max that pass each other update their boxes' pair.
  static void SortExtents();
  static void UpdateOverlapStatus(const plxSPExtent& e1, const plxSPExtent& e2, int axis);
  // Takes the pair off the box's list and frees it.
  static void ReleasePair(plxSPAABBPair* pair, plxSPAABB* box);
  // Releases every pair naming the box and removes its extents.
  static void ReleaseSpaabbExtents(plxSPAABB* box);
  // Appends the box's min and max on each axis, unsorted.
  static void AddExtents(plxSPAABB* box);
  // The unrecorded overlaps since the last call.
  static int TakeUnrecordedOverlaps();

  static Data s_data;
};
