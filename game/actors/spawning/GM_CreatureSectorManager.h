// The level's sector generators: chained by their next-sector ids at level start, each then generates its
// creatures and dies; the current sector is the one last activated.
#pragma once
#include <vector>

class gmCreatureSectorGenerator;

class gmCreatureSectorManager {
 public:
  // Once per level with room for `count` sectors; a second call does nothing.
  static void Startup(int count);
  static void Shutdown();
  static bool IsStarted() { return s_data != nullptr; }
  // Links each sector with its next, finds the first, then activates and kills every sector in turn.
  static void Initialise();
  static void Update() {}

  static void Register(gmCreatureSectorGenerator* sector);
  static void Unregister(gmCreatureSectorGenerator* sector);
  static gmCreatureSectorGenerator* GetCurrentSector();
  static void SetCurrentSector(gmCreatureSectorGenerator* sector);
  static gmCreatureSectorGenerator* GetFirstSector();
  static int GetSectorCount();

 private:
  struct Data {
    std::vector<gmCreatureSectorGenerator*> sectors;
    gmCreatureSectorGenerator* current = nullptr;
    gmCreatureSectorGenerator* first = nullptr;
  };
  static Data* s_data;
};
