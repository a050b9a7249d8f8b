// Robot inputs for tests: axes alone, or commands and axes, set by command (0 and up for the rest).
// Header-only.
#pragma once
#include "game/player/GM_MorphonInput.h"

#include <map>
#include <set>

namespace tsPlayer {

class AxisInput : public gmMorphonInput {
 public:
  AxisInput() : gmMorphonInput(nullptr) {}
  bool WasPressed(int) const override { return false; }
  bool WasReleased(int) const override { return false; }
  bool IsDown(int) const override { return false; }
  float GetAxis(int command) const override {
    auto it = axes.find(command);
    return it != axes.end() ? it->second : 0.0f;
  }
  std::map<int, float> axes;
};

// Commands pressed this frame (down too), commands held down from before, and axes.
class CommandInput : public gmMorphonInput {
 public:
  CommandInput() : gmMorphonInput(nullptr) {}
  bool WasPressed(int command) const override { return pressed.count(command) != 0; }
  bool WasReleased(int) const override { return false; }
  bool IsDown(int command) const override { return pressed.count(command) != 0 || held.count(command) != 0; }
  float GetAxis(int command) const override {
    const auto at = axes.find(command);
    return at != axes.end() ? at->second : 0.0f;
  }
  std::set<int> pressed;
  std::set<int> held;
  std::map<int, float> axes;
};

}  // namespace tsPlayer
