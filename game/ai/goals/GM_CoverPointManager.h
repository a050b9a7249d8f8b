// The level's cover points in groups, loaded from "coverpoints.gbin" in the episode's directory after the
// navigation map (points are pulled onto it). A level without the file has none.
#pragma once
#include "game/ai/goals/GM_CoverPointGroup.h"

#include <string>
#include <vector>

class pkSerialiser;

class gmCoverPointManager {
 public:
  static constexpr const char* c_fileName = "coverpoints.gbin";
  static constexpr int c_version = 1;
  // The fewest bytes a point, and a group, take in the binary form.
  static constexpr int c_pointBytes = 12;
  static constexpr int c_groupBytes = 12;

  static void Startup();
  // Loads from the named file instead of the episode's (the file also names bad data).
  static void StartupFromFile(const std::string& path);
  static void Shutdown();
  static bool IsStarted() { return s_groups != nullptr; }
  static int GetGroupCount();
  // Null outside 0 to the count less one.
  static gmCoverPointGroup* GetGroup(int index);
  // Reads the whole file: a version other than 1 is fatal.
  static bool Serialise(pkSerialiser& serialiser);

  // Fatal (naming the file) when `count` is negative or more items of `bytes` each than the stream holds.
  static void CheckCount(pkSerialiser& serialiser, int count, int bytes, const char* what);
  // Fatal (naming the file) once the stream went bad.
  static void CheckGood(pkSerialiser& serialiser, const char* what);

 private:
  static std::vector<gmCoverPointGroup>* s_groups;
  static std::string s_fileName;
  // The file's length in bytes; -1 when unknown.
  static int s_dataBytes;
};
