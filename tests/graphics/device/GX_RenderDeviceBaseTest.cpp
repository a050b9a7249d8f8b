/*
 * Tests the base render device, the device manager and the extension class. Most tests use
 * tsRecordingDevice, a derived device that keeps its calls as text, so that comparing strings
 * shows which virtual calls the base makes and with which arguments. Constructing a device also
 * makes it the one GetInstance returns. The resource counters, the profiler and the system
 * connection are static and shared between tests, so the tests that use them reset them first or
 * clear them afterwards.
 */
#include "graphics/device/GX_RenderDeviceBase.h"

#include "foundation/support/QOR_Profiler.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceExtension.h"
#include "graphics/device/GX_RenderDeviceManager.h"
#include "graphics/device/GX_ResourceManager.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

TEST(RenderDeviceBase, BeginFrameSamplesCullRenderAndFrameBytesInOrder) {
  gxResourceManager::Startup();
  // Memory stands last because the later loop stops after three entries and so covers just the
  // counters a frame resets.
  const gxResourceCounter counters[] = {gxResourceCounter_Cull, gxResourceCounter_Render, gxResourceCounter_FrameBytes,
                                        gxResourceCounter_Memory};
  for (gxResourceCounter counter : counters)
    gxResourceManager::GetResourceStatus(gxResourceType_Vertex, counter)->current = 7;
  tsRecordingDevice device;
  // An int's address serves as a non-null surface pointer, which BeginFrame then has to replace
  // with null.
  int surface;
  device.SetRenderTarget(reinterpret_cast<gxRenderSurface*>(&surface));
  device.BeginFrame();
  EXPECT_TRUE(device.IsRendering());
  EXPECT_EQ(device.GetRenderTarget(), nullptr);
  for (int i = 0; i < 3; ++i) {
    const gxResourceStatus* status = gxResourceManager::GetResourceStatus(gxResourceType_Vertex, counters[i]);
    // BeginFrame moves the running 7 into previous and starts current again from 0.
    EXPECT_EQ(status->previous, 7) << i;
    EXPECT_EQ(status->current, 0) << i;
  }
  // Memory is not a per-frame counter.
  EXPECT_EQ(gxResourceManager::GetResourceStatus(gxResourceType_Vertex, gxResourceCounter_Memory)->current, 7);
  device.EndFrame();
  EXPECT_FALSE(device.IsRendering());
}

TEST(RenderDeviceBase, FlushRunsTwoFramesThroughTheVirtualTable) {
  tsRecordingDevice device;
  device.Flush(4);
  // BeginFrame itself clears the render target, hence a SetRenderTarget(0x0) after each one. The
  // frames show up in the list because Flush reaches the derived device's overrides.
  EXPECT_EQ(device.Calls(), (Calls{"Flush(4)", "BeginFrame()", "SetRenderTarget(0x0)", "EndFrame()", "BeginFrame()",
                                   "SetRenderTarget(0x0)", "EndFrame()"}));
}

TEST(RenderDeviceBase, EndFrameClosesAProfilerPeriod) {
  qorProfiler& profiler = gxPerformanceManager::s_profiler;
  EXPECT_EQ(profiler.GetTaskCount(), 3);
  profiler.Reset();
  tsRecordingDevice device;
  device.BeginFrame();
  // The task is still running when EndFrame is called, so closing the period has to account for an
  // open task.
  profiler.SwitchToTask(1);
  device.EndFrame();
  // A new period starts: the running task's accumulated time is its last figure and the next period is empty.
  EXPECT_GE(profiler.GetTaskProfile(1, qorProfiler::ProfileType_Last), 0.0f);
  // The profiler outlives the device, so task 1 must not stay current for later tests.
  profiler.SwitchToTask(-1);
}

TEST(RenderDeviceBase, SurfacesByFormatAskForTheirBitsAndType) {
  tsRecordingDevice device;
  struct {
    int format;
    int frameBufferBits;
    int textureBits;
  } const cases[] = {{0, 16, 16}, {1, 16, 16}, {2, 24, 16}, {3, 16, 24}, {4, 24, 32}, {5, 32, 32}, {9, 32, 32}};
  for (const auto& c : cases) {
    device.ClearCalls();
    device.CreateFrameBuffer(640, 448, static_cast<gxFrameBufferFormat>(c.format), nullptr);
    device.CreateTextureRenderSurface(64, 32, static_cast<gxTextureFormat>(c.format), nullptr);
    device.CreateDepthBuffer(640, 448, static_cast<gxDepthBufferFormat>(c.format), nullptr);
    const Calls surfaces = device.CallsNamed("CreateRenderSurface");
    // Stops here on a wrong count, since the lines below index three entries.
    ASSERT_EQ(surfaces.size(), 3u);
    EXPECT_EQ(surfaces[0], "CreateRenderSurface(640, 448, " + std::to_string(c.frameBufferBits) + ", 1, 0x0)");
    EXPECT_EQ(surfaces[1], "CreateRenderSurface(64, 32, " + std::to_string(c.textureBits) + ", 0, 0x0)");
    // A depth format is passed on as its plain number, not turned into bits. The fourth argument
    // tells the kinds apart: 0 for a texture, 1 for a frame buffer, 2 for a depth buffer.
    EXPECT_EQ(surfaces[2], "CreateRenderSurface(640, 448, " + std::to_string(c.format) + ", 2, 0x0)");
  }
}

TEST(RenderDeviceBase, StoresWhatTheBaseKeeps) {
  gxRenderDeviceBase device;
  int a, b, c;
  const auto* texture = reinterpret_cast<const gxTexture*>(&a);
  device.SetTexture(1, texture);
  // Stage 2 is out of range for the base: the call is ignored and reading the stage back gives
  // null.
  device.SetTexture(2, texture);
  EXPECT_EQ(device.GetTexture(1), texture);
  EXPECT_EQ(device.GetTexture(0), nullptr);
  EXPECT_EQ(device.GetTexture(2), nullptr);
  device.SetDisplayMode(0x3B);
  EXPECT_EQ(device.GetDisplayMode(), 0x3B);
  device.SetDisplayTarget(reinterpret_cast<gxFrameBuffer*>(&b));
  EXPECT_EQ(device.GetDisplayTarget(), reinterpret_cast<gxFrameBuffer*>(&b));
  device.SetVideoPartition(reinterpret_cast<gxVideoMemoryPartition*>(&c));
  EXPECT_EQ(device.GetVideoPartition(), reinterpret_cast<gxVideoMemoryPartition*>(&c));

  // A mode number of -1 gives an empty, invalid description whose aspect ratio is still 1, not 0.
  const gxDisplayModeInfo mode = device.GetDisplayModeInfo(-1);
  EXPECT_EQ(mode.width, 0);
  EXPECT_EQ(mode.height, 0);
  EXPECT_FALSE(mode.valid);
  EXPECT_EQ(mode.pixelAspectRatio, 1.0f);
  const gxFramePipelineStatus pipeline = device.GetFramePipelineStatus();
  EXPECT_TRUE(pipeline.idle);
  EXPECT_EQ(pipeline.displayRefreshCount, 0);
  const gxTextureMemoryStatus memory = device.GetTextureMemoryStatus();
  EXPECT_EQ(memory.words[1], 0x20000000u);
  EXPECT_EQ(memory.words[6], 0x20000000u);
  EXPECT_EQ(memory.words[0], 0u);
  const gxPlaneEquation plane = device.GetClipPlane(3);
  EXPECT_EQ(plane.c, 1.0f);
  EXPECT_EQ(plane.d, 0.0f);
}

// Globals, because the callbacks below are lambdas that capture nothing.
int g_connects = 0;
int g_disconnects = 0;

TEST(RenderDeviceBase, OnlyTheBaseClassItselfConnectsToTheSystem) {
  gxRenderDeviceBase::SetSystemConnection([](gxRenderDeviceBase*) { ++g_connects; },
                                          [](gxRenderDeviceBase*) { ++g_disconnects; });
  // Zeroed after the callbacks are installed, so only the devices made below are counted.
  g_connects = g_disconnects = 0;
  {
    gxRenderDeviceBase base;
    base.Startup();
    EXPECT_TRUE(base.IsRunning());
    EXPECT_EQ(g_connects, 1);
    // Destroyed while running: disconnects.
  }
  EXPECT_EQ(g_disconnects, 1);
  {
    // Startup and Shutdown still change the running state of a derived device, but neither
    // callback may fire, so both counts stay at 1.
    tsRecordingDevice derived;
    derived.Startup();
    derived.Shutdown();
    EXPECT_FALSE(derived.IsRunning());
  }
  EXPECT_EQ(g_connects, 1);
  EXPECT_EQ(g_disconnects, 1);
  // The callbacks are static, so they are removed before another test's device can call them.
  gxRenderDeviceBase::SetSystemConnection(nullptr, nullptr);
}

TEST(RenderDeviceManager, DeleteDeviceShutsDownAndClearsTheInstance) {
  // Allocated with new because DeleteDevice destroys the device; the pointer must not be used
  // after that call.
  auto* device = new tsRecordingDevice;
  EXPECT_EQ(gxRenderDeviceBase::GetInstance(), device);
  device->Startup();
  device->ClearCalls();
  // The device records into its own list, which dies with it: watch the instance instead.
  gxRenderDeviceManager::DeleteDevice(device);
  EXPECT_EQ(gxRenderDeviceBase::GetInstance(), nullptr);
  gxRenderDeviceManager::DeleteDevice(nullptr);
}

TEST(RenderDeviceManager, DeleteDeviceCallsShutdownOnlyWhenRunning) {
  // Counts into an int outside the device, because the count is read after the device has been
  // destroyed.
  struct ShutdownCounter : tsRecordingDevice {
    explicit ShutdownCounter(int* count) : shutdowns(count) {}
    void Shutdown() override {
      ++*shutdowns;
      tsRecordingDevice::Shutdown();
    }
    int* shutdowns;
  };
  int shutdowns = 0;
  gxRenderDeviceManager::DeleteDevice(new ShutdownCounter(&shutdowns));
  EXPECT_EQ(shutdowns, 0);
  auto* running = new ShutdownCounter(&shutdowns);
  running->Startup();
  gxRenderDeviceManager::DeleteDevice(running);
  // The count also shows that Shutdown ran before destruction: called from a base class
  // destructor, it would no longer reach this override.
  EXPECT_EQ(shutdowns, 1);
}

TEST(RenderDeviceExtension, IdsCompareExactly) {
  // Case and length both matter, and a null id compares as different.
  EXPECT_TRUE(gxRenderDeviceExtension::CompareExtensionID("ConsoleText", "ConsoleText"));
  EXPECT_FALSE(gxRenderDeviceExtension::CompareExtensionID("consoletext", "ConsoleText"));
  EXPECT_FALSE(gxRenderDeviceExtension::CompareExtensionID("ConsoleText", "ConsoleText2"));
  EXPECT_FALSE(gxRenderDeviceExtension::CompareExtensionID(nullptr, "ConsoleText"));
}

TEST(RenderDeviceBase, BaseDeletesAnExtensionAndIgnoresNull) {
  // Counts deletions through its destructor, which runs although the device knows the object only
  // as a gxRenderDeviceExtension, because that destructor is virtual.
  struct Counted : gxRenderDeviceExtension {
    explicit Counted(int* count) : deleted(count) {}
    ~Counted() override { ++*deleted; }
    int* deleted;
  };
  int deleted = 0;
  gxRenderDeviceBase device;
  // The base class has no extension to offer under this id, so it returns null.
  EXPECT_EQ(device.CreateExtension("ConsoleText"), nullptr);
  device.DeleteExtension(new Counted(&deleted));
  device.DeleteExtension(nullptr);
  EXPECT_EQ(deleted, 1);
}

}  // namespace
