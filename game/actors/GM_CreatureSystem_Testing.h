// Test-only doors of the creature system: the creature game time set by hand, and an observer told of each
// list update of the frame (the list's name and the work's entry) before it runs.
#pragma once
#include <functional>

class gmCreatureSystemTesting {
 public:
  static void SetCreatureGameTime(float time);
  // The game configuration's "creaturesAlwaysUseCover", as the running system read it.
  static void SetCreaturesAlwaysUseCover(bool on);
  static void SetUpdateObserver(std::function<void(const char*, int)> observer);
};
