// The framework system every game UI system runs: a plain system with two extra drawing passes over its
// screens, into the front end's screen texture (surface) and over its 3-D scene (overlay).
#pragma once
#include "game/ui/framework/FE_System.h"

class gmUIPreGameFeSystem : public feSystem {
 public:
  gmUIPreGameFeSystem(feFactory<feItem>* items, feFactory<feScreen>* screens) : feSystem(items, screens) {}
  ~gmUIPreGameFeSystem() override = default;

  // Each game screen that is not Inactive, in name order.
  void RenderSurface();
  void RenderOverlay();
};
