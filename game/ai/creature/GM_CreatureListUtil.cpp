/*
 * Hands out records from two static arrays through lists of free pointers, so that creature lists
 * allocate nothing of their own for them. Startup puts every record on its free list; a Take
 * removes the last pointer and a Return puts it back at the end. Startup has to run before the
 * first Take, because an empty list is fatal.
 */
#include "game/ai/creature/GM_CreatureListUtil.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ai/creature/GM_CreatureListSortData.h"
#include "game/ai/creature/GM_CreatureListUpdateIntervals.h"

#include <vector>

namespace gmCreatureListUtilImpl {
gmCreatureListUpdateIntervals g_intervals[gmCreatureListUtil::c_recordCount];
gmCreatureListSortData g_sortData[gmCreatureListUtil::c_recordCount];
std::vector<gmCreatureListUpdateIntervals*> g_freeIntervals;
std::vector<gmCreatureListSortData*> g_freeSortData;

// Does not return, so the Take methods can go on to use back() without a further test.
[[noreturn]] void Exhausted(const char* what, const char* listName) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmCreatureListUtil: no %s record left for the creature list \"%s\" (%d in all)\n",
                                     what, listName != nullptr ? listName : "", gmCreatureListUtil::c_recordCount));
  qorFatalErrorMinimal();
}
}  // namespace gmCreatureListUtilImpl

void gmCreatureListUtil::Startup() {
  using namespace gmCreatureListUtilImpl;
  // Clearing first keeps a second Startup from listing a record twice.
  g_freeIntervals.clear();
  g_freeSortData.clear();
  g_freeIntervals.reserve(c_recordCount);
  g_freeSortData.reserve(c_recordCount);
  for (int i = 0; i < c_recordCount; ++i) {
    g_freeIntervals.push_back(&g_intervals[i]);
    g_freeSortData.push_back(&g_sortData[i]);
  }
}

void gmCreatureListUtil::Shutdown() {
  // Swapped with empty stores, so that their storage is freed too.
  std::vector<gmCreatureListUpdateIntervals*>().swap(gmCreatureListUtilImpl::g_freeIntervals);
  std::vector<gmCreatureListSortData*>().swap(gmCreatureListUtilImpl::g_freeSortData);
}

// Records come back last in, first out: after Startup the first one taken is number 499. Nothing
// is reset, so the taker finds the values left by the previous user.
gmCreatureListUpdateIntervals* gmCreatureListUtil::TakeUpdateIntervals(const char* listName) {
  using namespace gmCreatureListUtilImpl;
  if (g_freeIntervals.empty()) Exhausted("update-time", listName);
  gmCreatureListUpdateIntervals* record = g_freeIntervals.back();
  g_freeIntervals.pop_back();
  return record;
}

gmCreatureListSortData* gmCreatureListUtil::TakeSortData(const char* listName) {
  using namespace gmCreatureListUtilImpl;
  if (g_freeSortData.empty()) Exhausted("sort", listName);
  gmCreatureListSortData* record = g_freeSortData.back();
  g_freeSortData.pop_back();
  return record;
}

// The record is not checked; returning it twice would hand it to two takers.
void gmCreatureListUtil::ReturnUpdateIntervals(gmCreatureListUpdateIntervals* record) {
  gmCreatureListUtilImpl::g_freeIntervals.push_back(record);
}

void gmCreatureListUtil::ReturnSortData(gmCreatureListSortData* record) {
  gmCreatureListUtilImpl::g_freeSortData.push_back(record);
}

int gmCreatureListUtil::GetFreeUpdateIntervals() {
  return static_cast<int>(gmCreatureListUtilImpl::g_freeIntervals.size());
}

int gmCreatureListUtil::GetFreeSortData() {
  return static_cast<int>(gmCreatureListUtilImpl::g_freeSortData.size());
}

// Strictly less, as a sort needs: equal keys put neither record first.
bool gmCreatureListSorter_Distance(const gmCreatureListSortData* a, const gmCreatureListSortData* b) {
  return a->key < b->key;
}
