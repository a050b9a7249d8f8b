/*
 * Startup creates the depth surface and the pixel memory, hands that memory to the PS2 visibility
 * test and turns the flags on; Shutdown undoes this. The state is shared by the whole program, and
 * test nodes fetch the surface from here whenever they run. Node creation and deletion keep a
 * running count, which does not depend on Startup having run.
 */
#include "graphics/scene/GX_VisibilityManager.h"

#include "graphics/device/GX_PS2VisibilityTest.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_VisibilityTestNode.h"

namespace {

// The occlusion buffer is a depth-buffer surface.
constexpr gxRenderSurfaceType kOcclusionBufferType = gxRenderSurfaceType_DepthBuffer;
// What a new test node is optimised with.
constexpr unsigned int kTestNodeOptimisations = 0x20000000;

}  // namespace

namespace gxVisibilityManagerInternal {

gxRenderSurface* s_occlusionBuffer = nullptr;
std::uint32_t* s_bufferMemory = nullptr;
bool s_testsEnabled = false;
bool s_started = false;
int s_testNodeCount = 0;

}  // namespace gxVisibilityManagerInternal

using namespace gxVisibilityManagerInternal;

void gxVisibilityManager::Startup(gxVideoObjectAllocationContext* context) {
  s_testNodeCount = 0;
  // Without a device no surface is made, yet the rest of the start-up goes on, so IsStarted can be
  // true while GetOcclusionBuffer returns null.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    s_occlusionBuffer = device->CreateRenderSurface(kOcclusionBufferSide, kOcclusionBufferSide,
                                                    kOcclusionBufferDepthBits, kOcclusionBufferType, context);
  }
  if (s_occlusionBuffer) s_occlusionBuffer->SetName("OcclusionBuffer");
  delete[] s_bufferMemory;
  // 16384 bytes / 4 gives 4096 words, one for each of the 64 x 64 pixels; the trailing parentheses
  // zero them.
  s_bufferMemory = new std::uint32_t[kBufferMemoryBytes / sizeof(std::uint32_t)]();
  gxPS2Internal_SetVisibilityTestMemory(s_bufferMemory);
  s_testsEnabled = true;
  s_started = true;
}

void gxVisibilityManager::Shutdown() {
  s_testsEnabled = false;
  s_started = false;
  // The test lets go of the memory before it is freed, so it is not left with a dangling pointer.
  gxPS2Internal_SetVisibilityTestMemory(nullptr);
  delete[] s_bufferMemory;
  s_bufferMemory = nullptr;
  if (s_occlusionBuffer) {
    if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->DeleteRenderSurface(s_occlusionBuffer);
    s_occlusionBuffer = nullptr;
  }
}

gxVisibilityTestNode* gxVisibilityManager::CreateTestNode() {
  ++s_testNodeCount;
  auto* node = new gxVisibilityTestNode;
  node->SetName("VisibilityTest");
  gxSceneOptimiser::Optimise(node, kTestNodeOptimisations, nullptr);
  return node;
}

// Pairs with CreateTestNode: a plain delete elsewhere would leave the count one too high.
void gxVisibilityManager::DeleteTestNode(gxVisibilityTestNode* node) {
  delete node;
  --s_testNodeCount;
}

gxRenderSurface* gxVisibilityManager::GetOcclusionBuffer() {
  return s_occlusionBuffer;
}

std::uint32_t* gxVisibilityManager::GetBufferMemory() {
  return s_bufferMemory;
}

bool gxVisibilityManager::AreTestsEnabled() {
  return s_testsEnabled;
}

bool gxVisibilityManager::IsStarted() {
  return s_started;
}

int gxVisibilityManager::GetTestNodeCount() {
  return s_testNodeCount;
}
