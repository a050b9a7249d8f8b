// The fixed stores every creature list of the level draws its records from: 500 update-time records and
// 500 sort records, filled at level start and emptied at its end.
#pragma once

class gmCreatureBase;
class gmCreatureListSortData;
class gmCreatureListUpdateIntervals;

class gmCreatureListUtil {
 public:
  static constexpr int c_recordCount = 500;

  static void Startup();
  static void Shutdown();
  // The last free record; fatal, naming `listName`, when none is left.
  static gmCreatureListUpdateIntervals* TakeUpdateIntervals(const char* listName);
  static gmCreatureListSortData* TakeSortData(const char* listName);
  static void ReturnUpdateIntervals(gmCreatureListUpdateIntervals* record);
  static void ReturnSortData(gmCreatureListSortData* record);
  static int GetFreeUpdateIntervals();
  static int GetFreeSortData();
};

// Sort records by increasing key.
bool gmCreatureListSorter_Distance(const gmCreatureListSortData* a, const gmCreatureListSortData* b);
