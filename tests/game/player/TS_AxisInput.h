// A robot's input for tests: no buttons, and the axes a test sets by command (0 for the rest). Header-only.
#pragma once
#include "game/player/GM_MorphonInput.h"

#include <map>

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

}  // namespace tsPlayer
