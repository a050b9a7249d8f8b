// The framework system every game UI system runs: a plain system with two extra drawing passes over its
// screens, into the front end's screen texture (surface) and over its 3-D scene (overlay).
#pragma once
#include "game/ui/framework/FE_System.h"

class gmUIPreGameFeSystem : public feSystem {
 public:
  // The ring screens lay their texts out 512 units wide with y upward; the row at this height is the screen
  // texture's top row, so that texts hanging down from y = 0 (the rings' labels, captions and pips, down to
  // 64 units) still land inside the 512 rows.
  static constexpr float c_surfaceLayoutTop = 448.0f;
  // The screen texture's width: every screen of the surface pass lays itself out this wide.
  static constexpr float c_surfaceLayoutWidth = 512.0f;

  gmUIPreGameFeSystem(feFactory<feItem>* items, feFactory<feScreen>* screens) : feSystem(items, screens) {}
  ~gmUIPreGameFeSystem() override = default;

  // Each game screen that is not Inactive, in name order. Every screen of the surface pass starts in the
  // screen texture's layout (above: one unit a texel, x from the texture's left edge), whatever range the
  // screen before it left; afterwards the immediate drawing is back in display pixels.
  void RenderSurface();
  void RenderOverlay();

  // Sets the immediate drawing's coordinate range to the screen texture's layout.
  static void UseSurfaceLayout();
};
