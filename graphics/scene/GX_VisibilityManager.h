// Owns what every visibility test shares: the 64 x 64 occlusion buffer in video memory and the main-memory
// copy of its pixels that the device fills each frame; makes and deletes the test nodes.
#pragma once
#include <cstdint>

class gxRenderSurface;
struct gxVideoObjectAllocationContext;
class gxVisibilityTestNode;

class gxVisibilityManager {
 public:
  static constexpr int kOcclusionBufferSide = 64;
  static constexpr int kOcclusionBufferDepthBits = 24;
  static constexpr int kBufferMemoryBytes = 16384;

  static void Startup(gxVideoObjectAllocationContext* context);
  static void Shutdown();
  // The caller owns the node; delete it through DeleteTestNode.
  static gxVisibilityTestNode* CreateTestNode();
  static void DeleteTestNode(gxVisibilityTestNode* node);

  static gxRenderSurface* GetOcclusionBuffer();
  // The copy of the occlusion buffer's pixels, null when not started.
  static std::uint32_t* GetBufferMemory();
  static bool AreTestsEnabled();
  static bool IsStarted();
  static int GetTestNodeCount();
};
