// The progress a new game starts from on this disc: the episodes the level ring offers at once and the companion
// robots already found, by the episode they were found in. Read from the "StartingProgress" object of the meta
// game's "MetaGame.tdb"; a disc without one starts from the cleared progress alone.
#pragma once
#include <vector>

class dbDatabase;
class dbObject;
class gmMetaGameProgressData;

class gmMetaGameStartingProgress {
 public:
  static constexpr char c_typeName[] = "StartingProgress";

  // Takes the fields the object has: "AvailableEpisodes", "FoundGizmites" (the Gizmites' numbers, as their records
  // are numbered) and "FoundInEpisode" (the episode each was found in, one entry each).
  void Gather(const dbObject& object);
  // Gathers the first object of the type in the database; false when there is none.
  bool Read(dbDatabase& database);
  // Opens the episodes, unlocks the Gizmites and counts each as found in its episode. An episode or a Gizmite
  // number outside its table is skipped with a debug line.
  void ApplyTo(gmMetaGameProgressData& progress) const;

  // Reads "MetaGame.tdb" and applies its starting progress; a file that cannot be read, or holds none, changes
  // nothing, with a debug line.
  static void ApplyFromDisc(gmMetaGameProgressData& progress);

  std::vector<int> m_availableEpisodes;
  std::vector<int> m_foundGizmites;
  std::vector<int> m_foundInEpisode;
};
