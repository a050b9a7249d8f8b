// The level's aim-prediction exclusion zones ("AimPredictionExclusionZones" of the episode's directory),
// shared by every interest point info: the first reference loads them, the last one's release frees them.
#pragma once

class gmTriggerObjectDatabase;

class gmAimPredictionExclusionZoneManager {
 public:
  static constexpr const char* c_databaseName = "AimPredictionExclusionZones";

  static void AddReference();
  static void RemoveReference();
  static int GetReferenceCount() { return s_references; }
  // Null while nothing holds a reference.
  static gmTriggerObjectDatabase* GetDatabase() { return s_database; }

 private:
  static int s_references;
  static gmTriggerObjectDatabase* s_database;
};
