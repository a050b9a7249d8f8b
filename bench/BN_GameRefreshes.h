// The host time at which each display refresh of a game run is shown: the run's "frame N hash" lines read as
// the game prints them (the command should print them line by line). `otherLine`, when given, sees each other
// line the command prints; `refreshShown`, each refresh's index as its line is read, while the game still runs.
// Header-only.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

inline std::vector<std::chrono::steady_clock::time_point> bnGameRefreshTimes(
    const std::string& command, const std::function<void(const char*)>& otherLine = {},
    const std::function<void(std::size_t)>& refreshShown = {}) {
  std::vector<std::chrono::steady_clock::time_point> refreshes;
  FILE* game = popen(command.c_str(), "r");
  if (game == nullptr) return refreshes;
  char line[256];
  while (std::fgets(line, sizeof line, game) != nullptr) {
    unsigned int refresh = 0;
    if (std::sscanf(line, "frame %u hash", &refresh) != 1) {
      if (otherLine) otherLine(line);
      continue;
    }
    refreshes.push_back(std::chrono::steady_clock::now());
    if (refreshShown) refreshShown(refreshes.size() - 1);
  }
  pclose(game);
  return refreshes;
}
