// A test the game runs on the finished frame before the supersampling scheme downsamples it (the sun's
// screen-space visibility), installed by the game through the globals below.
#pragma once

class gxVisibilityTest {
 public:
  virtual ~gxVisibilityTest() = default;
  virtual void ApplyVisibilityTest() = 0;
};

// Null until the game installs one.
extern gxVisibilityTest* g_preDownsampleVisibilityTest;
// Set by the game's view rendering every frame; whoever runs the test clears it.
extern bool g_preDownsampleVisibilityTestDo;
