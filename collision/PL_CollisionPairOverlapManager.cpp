/*
 * Finds the box pairs worth testing by keeping the ends of all boxes sorted, from high to low, on
 * two axes. AddExtents appends a box's ends, and Update refreshes and sorts them; whenever a min
 * and a max pass each other, the pair of their boxes gains or loses the bit of that axis. Pairs
 * come from a fixed pool and hang in the list of one of their two boxes, while unused ones wait in
 * a free list. Test reads the lists left by the last Update and does not sort. Startup must run
 * before all of this.
 */
#include "collision/PL_CollisionPairOverlapManager.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kAxisCount = 2;

// Whether extent value x sorts after y in the descending order of an axis. At equal values a max sorts
// after a min, so that boxes whose ends only touch have not crossed.
bool ExtentLess(float x, float y) {
  // The mark that tells a max from a min travels inside the float itself, so it is stripped before
  // values are compared and consulted only on a tie.
  const float ux = plxSPAABB_Untagged(x);
  const float uy = plxSPAABB_Untagged(y);
  if (ux != uy) return ux < uy;
  return plxSPAABB_IsMax(x) && !plxSPAABB_IsMax(y);
}

// Loops over the extents stop at the first null box, not at the count, so the marker has to be
// rewritten whenever extentCount changes.
void WriteEndMarker(int axis) {
  plxSPExtent& end =
      plCollisionPairOverlapManager::s_data.extents[axis][plCollisionPairOverlapManager::s_data.extentCount[axis]];
  end.box = nullptr;
  end.value = 0.0f;
}

plxSPAABBPair* FindPair(plxSPAABB* box, const plxSPAABB* other) {
  for (plxSPAABBPair* pair = box->pairs; pair != nullptr; pair = pair->next) {
    if (pair->other == other) return pair;
  }
  return nullptr;
}

// Releases every pair of the box's list that names `other` (every pair when `other` is null).
void ReleasePairsNaming(plxSPAABB* box, const plxSPAABB* other) {
  plxSPAABBPair* pair = box->pairs;
  while (pair != nullptr) {
    // ReleasePair points pair->next into the free list, so the successor must be read first.
    plxSPAABBPair* next = pair->next;
    if (other == nullptr || pair->other == other) plCollisionPairOverlapManager::ReleasePair(pair, box);
    pair = next;
  }
}

}  // namespace

plCollisionPairOverlapManager::Data plCollisionPairOverlapManager::s_data;

void plCollisionPairOverlapManager::Startup(int maxPairs, int maxEntities) {
  s_data.maxPairs = maxPairs;
  s_data.pairPool = new plxSPAABBPair[maxPairs];
  std::memset(static_cast<void*>(s_data.pairPool), 0, sizeof(plxSPAABBPair) * static_cast<unsigned>(maxPairs));
  s_data.freePairs = nullptr;
  // Each pair is pushed on the front, so a pool of three is handed out in the order 2, 1, 0.
  for (int i = 0; i < maxPairs; ++i) {
    s_data.pairPool[i].next = s_data.freePairs;
    s_data.freePairs = &s_data.pairPool[i];
  }
  s_data.pairsUsed = 0;
  s_data.unrecordedOverlaps = 0;
  s_data.testOrder = new Data::Tested[maxPairs];
  for (int axis = 0; axis < kAxisCount; ++axis) {
    s_data.extents[axis] = new plxSPExtent[2 * maxEntities + 1];
    s_data.extentCount[axis] = 0;
    WriteEndMarker(axis);
  }
}

// Leaves the extent arrays null, and the sorting and walking loops read them without a check, so
// Startup has to come before any further use.
void plCollisionPairOverlapManager::Shutdown() {
  for (int axis = 0; axis < kAxisCount; ++axis) {
    delete[] s_data.extents[axis];
    s_data.extents[axis] = nullptr;
    s_data.extentCount[axis] = 0;
  }
  delete[] s_data.pairPool;
  s_data.pairPool = nullptr;
  delete[] s_data.testOrder;
  s_data.testOrder = nullptr;
  s_data.freePairs = nullptr;
  s_data.pairsUsed = 0;
  s_data.maxPairs = 0;
}

void plCollisionPairOverlapManager::Update() {
  SortExtents();
}

void plCollisionPairOverlapManager::AddExtents(plxSPAABB* box) {
  for (int axis = 0; axis < kAxisCount; ++axis) {
    plxSPExtent* extents = s_data.extents[axis];
    int& count = s_data.extentCount[axis];
    // The arrays have room for the ends of maxEntities boxes, so no more than that may be
    // registered at once. The new ends stand last, as if below everything else; the next sort
    // carries them up past the others and so finds the box's overlaps.
    extents[count].box = box;
    extents[count].value = box->GetMin(axis);
    extents[count + 1].box = box;
    extents[count + 1].value = box->GetMax(axis);
    count += 2;
    WriteEndMarker(axis);
  }
}

void plCollisionPairOverlapManager::SortExtents() {
  for (int axis = 0; axis < kAxisCount; ++axis) {
    plxSPExtent* extents = s_data.extents[axis];
    for (int i = 0; extents[i].box != nullptr; ++i) {
      plxSPExtent& current = extents[i];
      // The stored value is refreshed from the box, and its old mark tells which end it is.
      // Entries before i are already fresh and sorted, as the insertion needs.
      current.value = plxSPAABB_IsMax(current.value) ? current.box->GetMax(axis) : current.box->GetMin(axis);
      for (int j = i; j > 0 && ExtentLess(extents[j - 1].value, extents[j].value); --j) {
        const plxSPExtent moving = extents[j];
        const plxSPExtent passed = extents[j - 1];
        extents[j - 1] = moving;
        extents[j] = passed;
        // Two mins or two maxes changing places cannot start or end an overlap, so only opposite
        // ends are looked at.
        if (plxSPAABB_IsMax(moving.value) != plxSPAABB_IsMax(passed.value)) UpdateOverlapStatus(moving, passed, axis);
      }
    }
  }
}

void plCollisionPairOverlapManager::UpdateOverlapStatus(const plxSPExtent& e1, const plxSPExtent& e2, int axis) {
  plxSPAABB* a = e1.box;
  plxSPAABB* b = e2.box;
  if (a == b || !a->Pairs(*b)) return;
  // A pair is stored with only one of its boxes, whichever end was moving when it was made, so
  // both lists are searched. The holder is remembered because ReleasePair unlinks from that box's
  // list.
  plxSPAABB* holder = a;
  plxSPAABBPair* pair = FindPair(a, b);
  if (pair == nullptr) {
    holder = b;
    pair = FindPair(b, a);
  }
  // Computed from the boxes' present bounds, not from the stored extents, some of which may not be
  // refreshed yet. The strict comparison keeps touching boxes apart: [0, 1] and [1, 2] fail on 1 <
  // 1.
  const bool overlap =
      a->GetMin(axis) < plxSPAABB_Untagged(b->GetMax(axis)) && b->GetMin(axis) < plxSPAABB_Untagged(a->GetMax(axis));
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << axis);
  if (!overlap) {
    if (pair == nullptr) return;
    // A pair lives while either axis overlaps: losing axis 1 turns 3 into 1 and keeps it, losing
    // axis 0 as well gives 0 and frees it.
    pair->overlapAxes = static_cast<std::uint8_t>(pair->overlapAxes & ~bit);
    if (pair->overlapAxes == 0) ReleasePair(pair, holder);
    return;
  }
  if (pair == nullptr) {
    if (s_data.freePairs == nullptr) {
      ++s_data.unrecordedOverlaps;
      return;
    }
    pair = s_data.freePairs;
    // The free list must move on before the memset below wipes the link. The wipe also clears the
    // contact state left by the pair's previous use.
    s_data.freePairs = pair->next;
    ++s_data.pairsUsed;
    std::memset(static_cast<void*>(pair), 0, sizeof(*pair));
    pair->other = b;
    pair->next = a->pairs;
    a->pairs = pair;
  }
  pair->overlapAxes = static_cast<std::uint8_t>(pair->overlapAxes | bit);
}

void plCollisionPairOverlapManager::ReleasePair(plxSPAABBPair* pair, plxSPAABB* box) {
  --s_data.pairsUsed;
  // Walking the links rather than the pairs lets the head of the list be unlinked in the same way
  // as any later pair.
  for (plxSPAABBPair** link = &box->pairs; *link != nullptr; link = &(*link)->next) {
    if (*link == pair) {
      *link = pair->next;
      break;
    }
  }
  pair->next = s_data.freePairs;
  s_data.freePairs = pair;
}

void plCollisionPairOverlapManager::ReleaseSpaabbExtents(plxSPAABB* box) {
  // Every box has one min on axis 0, so skipping the maxes visits each box once. This must come
  // before the extents are removed, since the box's own list is reached through its own min. That
  // list is released whole; the others lose only the pairs naming the box.
  for (const plxSPExtent* e = s_data.extents[0]; e->box != nullptr; ++e) {
    if (plxSPAABB_IsMax(e->value)) continue;
    ReleasePairsNaming(e->box, e->box == box ? nullptr : box);
  }
  for (int axis = 0; axis < kAxisCount; ++axis) {
    plxSPExtent* extents = s_data.extents[axis];
    int kept = 0;
    // Closing the gaps in place keeps the remaining ends in their order, so the lists stay sorted.
    for (int i = 0; i < s_data.extentCount[axis]; ++i) {
      if (extents[i].box != box) extents[kept++] = extents[i];
    }
    s_data.extentCount[axis] = kept;
    WriteEndMarker(axis);
  }
}

bool plCollisionPairOverlapManager::Test() {
  // The pairs to test, ordered by how high the lower of their two entities stands against gravity (along z
  // when there is none), pairs at one height in extent order.
  mlVector3D up = plCollisionManager::GetGravityAccelerationPerFrame() * -1.0f;
  if (!up.NormaliseSafe()) up = mlVector3D(0.0f, 0.0f, 1.0f);
  Data::Tested* order = s_data.testOrder;
  int count = 0;
  for (const plxSPExtent* e = s_data.extents[0]; e->box != nullptr; ++e) {
    if (plxSPAABB_IsMax(e->value)) continue;
    for (plxSPAABBPair* pair = e->box->pairs; pair != nullptr; pair = pair->next) {
      // 3 is the bits of both axes together. An overlap on one axis alone is kept in the list but
      // not tested.
      if (pair->overlapAxes != 3 || count == s_data.maxPairs) continue;
      const float height = std::fmin(e->box->entity->GetPosition() * up, pair->other->entity->GetPosition() * up);
      order[count] = {height, count, e->box, pair};
      ++count;
    }
  }
  // std::sort may reorder equal elements, so the order of collection breaks ties and keeps the
  // test order repeatable.
  std::sort(order, order + count, [](const Data::Tested& a, const Data::Tested& b) {
    return a.height != b.height ? a.height < b.height : a.extentOrder < b.extentOrder;
  });
  bool reacted = false;
  for (int i = 0; i < count; ++i) {
    plxSPAABBPair* pair = order[i].pair;
    int lastOutcode = pair->lastOutcode;
    // Every collected pair is tested, even after one has reacted.
    if (plCollisionManager::PairTest(order[i].box->entity, pair->other->entity, pair->wasInContact, lastOutcode)) {
      reacted = true;
    }
    // The outcode is stored in 16 bits but passed as an int, so it goes through a local and is
    // written back for the pair's next test.
    pair->lastOutcode = static_cast<std::int16_t>(lastOutcode);
  }
  return reacted;
}

int plCollisionPairOverlapManager::TakeUnrecordedOverlaps() {
  const int count = s_data.unrecordedOverlaps;
  s_data.unrecordedOverlaps = 0;
  return count;
}
