#include "graphics/device/GX_RenderDevicePS2.h"

#include "graphics/device/GX_DefaultTextureRegion.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PS2LowDMAHeap.h"
#include "graphics/device/GX_PS2Overlays.h"
#include "graphics/device/GX_PS2StateBlock.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_TextureChange.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/dma/DMA_Testing.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscSystem.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_RenderDeviceState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::uint32_t kRed = 0xFFC02010;
constexpr unsigned long kFogColour = 0x3D;

// The injected cycle counter: every read moves it on by the step.
std::uint32_t s_clock = 0;
std::uint32_t s_clockStep = 0;
std::uint32_t SteppingClock() {
  s_clock += s_clockStep;
  return s_clock;
}

std::uint32_t PixelAt(int x, int y) {
  return platform::gs::ReadLocalPixel(0, 0, 10, x, y);
}

class RenderDevicePS2 : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    RemoveInterruptCallbacks();
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, true);
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(11), true);  // texture groups load
    gxPS2Internal_SetClockSource(nullptr);
    g_clearVideoMemoryOnStartup = false;
    g_ps2GraphicsHardwareStateUnknown = true;
    g_ps2PreviousDisplaySignal = -1;
    g_ps2StartupSequenceFrameCount = 4;
    g_forceDisplayMode = -1;
    g_displayMode = gxPS2DisplayMode_Default;
    g_previousDMAListStart = g_previousDMAListEnd = nullptr;
    g_gxPS2_avoidedLockupCount = g_gxPS2_ignoredLockupCount = g_gxPS2_handledLockupCount = 0;
    g_gxPS2_interruptsIgnored = 0;
    g_maxRetryCount = 0;
    g_gxPS2_ignoreLockups = false;
    FrameCount = 0;
    // The device's own scheme: two 32-bit frame buffers of the display's size, the first at block 0.
    g_gxPS2_easyDualFieldEnabled = false;
  }
  void TearDown() override {
    platform::dma::SetFault(platform::dma::Fault::kNone);
    device.reset();
    g_gxPS2_easyDualFieldEnabled = true;
    gxPS2Internal_SetClockSource(nullptr);
    // The frames run changed the device's process-wide state (single-field frame-rate control among it).
    tsResetRenderDeviceState();
  }

  void Start(int startupFrames = 4) {
    g_ps2StartupSequenceFrameCount = startupFrames;
    device = std::make_unique<gxRenderDevicePS2>();
    device->SetRenderState(gxRenderState_FrontBufferFormat, 4);
    device->SetRenderState(gxRenderState_BackBufferFormat, 4);
    device->Startup();
  }
  void Frame() {
    device->BeginFrame();
    device->EndFrame();
  }

  std::unique_ptr<gxRenderDevicePS2> device;
};

TEST_F(RenderDevicePS2, StartupHandsOverFromTheThirdFrameAndClearsFromTheFifth) {
  // The start-up frames, one by one.
  Start(0);
  g_ps2StartupSequenceFrameCount = 4;
  for (int frame = 0; frame < 6; ++frame) {
    device->BeginFrame();
    EXPECT_EQ(g_previousDMAListStart != nullptr, frame >= 2) << "frame " << frame;
    // Frame 4's clear (opaque black) runs when its list is handed over at frame 5.
    EXPECT_EQ(PixelAt(0, 0), frame >= 5 ? 0x80000000u : 0u) << "frame " << frame;
    device->EndFrame();
  }
}

TEST_F(RenderDevicePS2, EveryListEndsWithTheTerminatorTheHandlerFinds) {
  Start();
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    ASSERT_NE(g_previousDMAListEnd, nullptr);
    const std::uint32_t expected[28] = {
        0x70000004, 0,          0,          0,          0,          0,          0,          0,          0x13000000, 0,
        0,          0,          0x80000000, 0,          0,          0,          0,          0,          0,          0,
        0xAAAAAAAA, 0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x11111111,
    };
    const std::uint32_t* terminator = g_previousDMAListEnd - 28;
    for (int i = 0; i < 28; ++i) EXPECT_EQ(terminator[i], expected[i]) << "word " << i;
    EXPECT_TRUE(gxPS2Internal_WaitForGPU());
    EXPECT_TRUE(g_VIF1Finished);
    EXPECT_EQ(platform::ee::Read32(platform::dma::kD1_MADR), platform::ee::BusAddress(terminator + 20));
  }
  EXPECT_EQ(g_gxPS2_interruptsIgnored, 0);
  EXPECT_EQ(g_gxPS2_avoidedLockupCount + g_gxPS2_handledLockupCount, 0);
}

TEST_F(RenderDevicePS2, TheClearedFrameIsOnTheDisplay) {
  Start();
  device->SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(kRed));
  for (int frame = 0; frame < 4; ++frame) Frame();
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, false);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);
  struct {
    int x;
    int y;
    std::uint32_t pixel;
  } const cases[] = {
      {0, 0, 0xFF1020C0},   {639, 0, 0xFF1020C0},   {320, 224, 0xFF1020C0},
      {0, 440, 0xFF1020C0}, {639, 447, 0xFF000000},  // below the display area the background shows
  };
  for (const auto& c : cases) {
    EXPECT_EQ(picture.pixels[static_cast<std::size_t>(c.y * picture.width + c.x)] | 0xFF000000u, c.pixel)
        << c.x << "," << c.y;
  }
}

TEST_F(RenderDevicePS2, WithoutHandOverListsCloseAndNothingWaits) {
  Start();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, false);
  Frame();  // waits for the last list the start-up handed over
  g_previousDMAListStart = nullptr;
  g_maxRetryCount = 0;
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(g_previousDMAListStart, nullptr);
  EXPECT_TRUE(g_VIF1Finished);
  EXPECT_GT(g_lastDMABufferUsed, 0);
  EXPECT_EQ(g_maxRetryCount, 0);
}

TEST_F(RenderDevicePS2, ReservationsStopBeforeTheTerminatorsRoom) {
  Start();
  device->BeginFrame();
  const std::ptrdiff_t room = (currentVU1TaskEnd - currentVU1Task) / 4 - gxPS2_newTerminatorQuadwords - 1;
  std::uint32_t* first = gxPS2Internal_ReserveQuadwords(static_cast<int>(room));
  EXPECT_EQ(first + room * 4, currentVU1Task);
  for (const std::uint32_t* w = currentVU1Task; w < currentVU1TaskEnd; ++w) ASSERT_EQ(*w, gxPS2_listFillWord);
  EXPECT_EXIT(gxPS2Internal_ReserveQuadwords(1), ::testing::ExitedWithCode(1),
              "Display list overrun: 1 quadwords at offset [0-9]+ of a 1572864-byte list");
  // The reservation was never written: give it back before the list is handed over.
  currentVU1Task = first;
  device->EndFrame();
}

struct LockupCase {
  platform::dma::Fault fault;
  bool ignore;
  int* counter;
};

TEST_F(RenderDevicePS2, LockupsEndTheWaitAfterTheirPollsAndTime) {
  const LockupCase cases[] = {
      {platform::dma::Fault::kLosesInterrupt, false, &g_gxPS2_avoidedLockupCount},
      {platform::dma::Fault::kNeverFinishes, true, &g_gxPS2_ignoredLockupCount},
      {platform::dma::Fault::kNeverFinishes, false, &g_gxPS2_handledLockupCount},
  };
  Start();
  s_clockStep = 10000;
  gxPS2Internal_SetClockSource(SteppingClock);
  for (const LockupCase& c : cases) {
    *c.counter = 0;
    g_maxRetryCount = 0;
    g_gxPS2_ignoreLockups = c.ignore;
    platform::dma::SetFault(c.fault);
    Frame();  // hands the list over to the faulty channel
    platform::dma::SetFault(platform::dma::Fault::kNone);
    device->BeginFrame();
    EXPECT_EQ(*c.counter, 1);
    EXPECT_GE(g_maxRetryCount, 100000);
    EXPECT_GE(g_gxPS2_lastGPUWaitTime, 3.0f);
    EXPECT_EQ(platform::ee::Read32(platform::dma::kD1_CHCR) & platform::dma::kChcrStr, 0u);
    device->EndFrame();
    // The next frame goes on as usual.
    g_maxRetryCount = 0;
    Frame();
    device->BeginFrame();
    EXPECT_EQ(*c.counter, 1);
    EXPECT_LT(g_maxRetryCount, 10);
    device->EndFrame();
  }
}

TEST_F(RenderDevicePS2, RegisterWritesReachTheGSAndContextsRestoreThem) {
  Start();
  device->BeginFrame();
  SetGSRegister(kFogColour, 0x123456);
  const std::uint32_t* packet = currentVU1Task - 12;
  const std::uint32_t expected[12] = {0x10000002, 0, 0x13000000, 0x50000002, 0x8001,     0x10000000,
                                      0xE,        0, 0x123456,   0,          kFogColour, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(packet[i], expected[i]) << "word " << i;
  device->EndFrame();
  device->BeginFrame();
  EXPECT_EQ(platform::gs::ReadRegister(kFogColour), g_ps2GSRegisterArray[kFogColour]);
  {
    gxPS2_GSRegisterContext context(kFogColour, 0x654321);
    EXPECT_EQ(g_ps2GSRegisterArray[kFogColour], 0x654321u);
  }
  EXPECT_EQ(g_ps2GSRegisterArray[kFogColour], 0x123456u);
  device->EndFrame();
  Frame();
  EXPECT_EQ(platform::gs::ReadRegister(kFogColour), 0x123456u);
}

TEST_F(RenderDevicePS2, DeferredFreesWaitForTheirParity) {
  Start();
  device->BeginFrame();
  const int parity = FrameCount & 1;
  void* block = device->AllocDMAMemWords(100, gxRenderDevicePS2::DMAAlign_Quadword128);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 128, 16u);
  void* aligned = device->AllocDMAMemWords(100, gxRenderDevicePS2::DMAAlign_64);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
  device->FreeDMAMem(block, gxRenderDevicePS2::DMAAlign_Quadword128);
  device->FreeDMAMem(aligned, gxRenderDevicePS2::DMAAlign_64);
  EXPECT_EQ(device->GetDeferredFreeCount(parity), 2);
  device->EndFrame();
  device->BeginFrame();
  EXPECT_EQ(device->GetDeferredFreeCount(parity), 2);
  device->FreeDMAMem(device->AllocDMAMemWords(10, gxRenderDevicePS2::DMAAlign_None), 0);
  device->EndFrame();
  Frame();
  EXPECT_EQ(device->GetDeferredFreeCount(parity), 0);
  EXPECT_EQ(device->GetDeferredFreeCount(parity ^ 1), 1);
  device->Flush(4);
  EXPECT_EQ(device->GetDeferredFreeCount(parity ^ 1), 0);
}

// Blocks of each alignment and size lie in memory the DMA model can address, and each is given back.
void ExpectDMAMemoryTheDMAModelCanAddress(gxRenderDevicePS2& device) {
  struct Case {
    int words;
    int kind;
  };
  const Case cases[] = {{1, gxRenderDevicePS2::DMAAlign_None},
                        {100, gxRenderDevicePS2::DMAAlign_Quadword128},
                        {100, gxRenderDevicePS2::DMAAlign_64},
                        {3 << 20, gxRenderDevicePS2::DMAAlign_None}};  // 12 MiB: beyond any small-block pool
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    void* block = device.AllocDMAMemWords(c.words, c.kind);
    const std::uint32_t bus = platform::ee::BusAddress(block);
    EXPECT_TRUE(platform::ee::IsBusRange(bus, static_cast<std::uint64_t>(c.words) * 4));
    static_cast<std::uint32_t*>(block)[c.words - 1] = 0x5A5A5A5A;
    device.FreeDMAMem(block, c.kind);  // not running: given back at once
  }
}

TEST_F(RenderDevicePS2, DMAMemoryIsMemoryTheDMAModelCanAddress) {
  // Without the engine heap (as here) the blocks must still lie below 4 GiB, in memory the models check.
  device = std::make_unique<gxRenderDevicePS2>();
  const int live = gxPS2LowDMAHeap::Instance().GetLiveCount();
  ExpectDMAMemoryTheDMAModelCanAddress(*device);
  EXPECT_EQ(gxPS2LowDMAHeap::Instance().GetLiveCount(), live);
}

TEST_F(RenderDevicePS2, DMAMemoryFromTheEngineHeapIsMemoryTheDMAModelCanAddress) {
  // With the engine heap the blocks come from its pools, even in a program (as this one) whose global
  // operator new is the C library's. The heap starts once per process: in a child.
  EXPECT_EQ(testsupport::RunInChildProcess([] {
              tsStartEngineHeap();
              gxRenderDevicePS2 heapDevice;
              const int live = gxPS2LowDMAHeap::Instance().GetLiveCount();
              ExpectDMAMemoryTheDMAModelCanAddress(heapDevice);
              EXPECT_EQ(gxPS2LowDMAHeap::Instance().GetLiveCount(), live) << "no block from the low heap";
            }),
            0);
}

TEST_F(RenderDevicePS2, ATextureOutlivingItsDeviceGivesItsLevelsBackToTheLowHeap) {
  const int live = gxPS2LowDMAHeap::Instance().GetLiveCount();
  {
    device = std::make_unique<gxRenderDevicePS2>();
    gxTexturePS2 early(8, 8, 32);  // levels from the device
    device.reset();
    gxTexturePS2 late(8, 8, 32);  // levels without a device
    EXPECT_GT(gxPS2LowDMAHeap::Instance().GetLiveCount(), live);
    const std::uint32_t bus = platform::ee::BusAddress(late.ImageData(0)->data);
    EXPECT_TRUE(platform::ee::IsBusRange(bus, 256));
  }
  EXPECT_EQ(gxPS2LowDMAHeap::Instance().GetLiveCount(), live);
}

TEST(PS2LowDMAHeapDeath, ABlockGivenBackTwiceIsFatal) {
  gxPS2LowDMAHeap& heap = gxPS2LowDMAHeap::Instance();
  void* block = heap.Allocate(64);
  heap.Free(block);
  EXPECT_EXIT(heap.Free(block), ::testing::ExitedWithCode(1), "gxPS2LowDMAHeap: block [0-9a-f]+ given back twice");
}

// A static that lives longer than the heap's first use (a device or texture held by a static) gives its
// blocks back while the program exits: the heap must still be there.
TEST(PS2LowDMAHeapDeath, ABlockGivenBackWhileTheProgramExitsGoesBackToTheHeap) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where the heap is first used below
  EXPECT_EXIT(
      {
        struct Holder {
          void* block = nullptr;
          ~Holder() { gxPS2Internal_FreeDMABlock(block); }
        };
        static Holder holder;
        holder.block = gxPS2Internal_AllocateDMABlock(64);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(RenderDevicePS2, ALentBlockServesOnlyRequestsThatFitAndComesBack) {
  Start();
  const int startupWords = g_drawListSizeInWords;
  g_dmaBufferMemoryToSteal = 100000;
  g_dmaBuffer2MemoryToSteal = 100000;
  Frame();
  device->BeginFrame();
  ASSERT_NE(g_stolenDMABufferMemory, nullptr);
  EXPECT_LT(g_drawListSizeInWords, startupWords);
  void* lent = device->AllocDMAMemWords(1000, gxRenderDevicePS2::DMAAlign_64);
  EXPECT_EQ(lent, g_stolenDMABufferMemory);
  void* tooLarge = device->AllocDMAMemWords(g_stolenDMABufferMemorySize / 4 + 1, gxRenderDevicePS2::DMAAlign_64);
  EXPECT_NE(tooLarge, g_stolenDMABufferMemory);
  device->FreeDMAMem(tooLarge, gxRenderDevicePS2::DMAAlign_64);
  device->FreeDMAMem(lent, gxRenderDevicePS2::DMAAlign_64);
  device->EndFrame();
  Frame();
  EXPECT_NE(g_stolenDMABufferMemory, nullptr);
  Frame();
  EXPECT_EQ(g_stolenDMABufferMemory, nullptr);
  EXPECT_EQ(g_drawListSizeInWords, startupWords);
}

TEST_F(RenderDevicePS2, ModesMapScreenToGSAndAForcedModeWins) {
  device = std::make_unique<gxRenderDevicePS2>();
  EXPECT_EQ(g_displayMode, 0x3C);
  EXPECT_EQ(device->GetDisplayModeCount(), 512);
  EXPECT_EQ(gxPS2_ConvertScreenXToNative(0.0f), 27639);
  EXPECT_EQ(gxPS2_ConvertScreenYToNative(0.0f), 29175);
  EXPECT_FLOAT_EQ(device->GetDisplayModeInfo(-1).refreshRate, 59.94006f);
  EXPECT_EQ(device->GetDisplayModeInfo(gxPS2DisplayMode_512x448_PAL).width, 512);
  EXPECT_EQ(g_displayMode, 0x3C);
  g_forceDisplayMode = gxPS2DisplayMode_512x448_NTSC;
  device->SetDisplayMode(gxPS2DisplayMode_640x480_PAL);
  EXPECT_EQ(g_displayMode, gxPS2DisplayMode_512x448_NTSC);
  EXPECT_EQ(device->GetDisplayMode(), gxPS2DisplayMode_512x448_NTSC);
  g_forceDisplayMode = -1;
}

TEST_F(RenderDevicePS2, VideoMemoryKeepsTheSystemTexturesAndPalettesAtTheTopAndTheRestForTextures) {
  Start();
  ASSERT_NE(g_videoMemoryRoot, nullptr);
  EXPECT_EQ(g_videoMemoryRoot->GetName(), "Video Memory (4MB)");
  EXPECT_EQ(device->GetVideoPartition(), g_videoMemoryUserPartition);
  // The two 8 x 8 system textures take the last two blocks, the palette area the 63 below them.
  gxTextureGroupRegion* system = device->SystemTextureRegion();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetName(), "SystemTextures");
  EXPECT_EQ(system->GetPartition(), g_videoMemorySystemPartition);
  EXPECT_EQ(system->GetMemoryRange().start, 16382 * 256);
  EXPECT_EQ(system->GetMemoryRange().end, 16384 * 256);
  EXPECT_EQ(g_high8PaletteAreaBase, 16319);
  EXPECT_EQ(g_high8PaletteAreaTop, 16382);
  // The device's scheme: two 640 x 448 frame buffers and their depth buffer, 140 pages each.
  EXPECT_EQ(g_gxPS2_defaultTextureRegionStart, 3 * 1146880);
  EXPECT_EQ(g_gxPS2_defaultTextureRegionEnd, 16319 * 256);
  auto* surface = new gxVideoMemoryObject(g_videoMemoryUserPartition);
  surface->Allocate(64 * 8192, {nullptr, gxVideoObjectPlacement_PlaceAfter, 1});
  EXPECT_EQ(g_gxPS2_defaultTextureRegionStart, 3 * 1146880 + 64 * 8192);
  device->Shutdown();
  EXPECT_EQ(g_videoMemoryRoot, nullptr);
  EXPECT_EQ(device->SystemTextureRegion(), nullptr);
}

TEST_F(RenderDevicePS2, SystemTexturesStayResidentThroughTheDefaultRegionsEvictions) {
  Start();
  gxTextureGroupRegion* system = device->SystemTextureRegion();
  ASSERT_EQ(system->GetTextureGroupCount(), 1);
  gxTextureGroup* group = system->GetTextureGroup(0);
  EXPECT_TRUE(group->IsLocked());
  EXPECT_TRUE(group->IsLoaded());
  struct Case {
    const gxTexture* texture;
    const char* name;
    int block;
    std::uint32_t pixel;  // as stored: red first, alpha halved
  };
  const Case cases[] = {{device->GetNullTexture(), "<NULL>", 16382, 0x7FFFFFFF},
                        {device->GetInvalidTexture(), "<INVALID>", 16383, 0x7FFF00FF}};
  // The frame after start-up hands over the list with the group's upload.
  Frame();
  Frame();
  device->FlushTextureMemory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* texture = static_cast<const gxTexturePS2*>(c.texture);
    EXPECT_EQ(texture->GetName(), c.name);
    EXPECT_NE(texture->GetOptions() & gxTexture::TextureOptionSystemResident, 0u);
    const gxTextureNative_Playstation2_ImageData* level = const_cast<gxTexturePS2*>(texture)->ImageData(0);
    ASSERT_TRUE(level->resident);
    EXPECT_EQ(level->slot->blockAddress, c.block);
    EXPECT_EQ(platform::gs::ReadLocalPixel(0, static_cast<std::uint32_t>(c.block), 1, 7, 7), c.pixel);
    // The default region takes it as loaded where it is.
    EXPECT_TRUE(device->DefaultTextureRegion()->LoadTexture(const_cast<gxTexturePS2*>(texture)));
    EXPECT_EQ(level->slot->blockAddress, c.block);
  }
}

TEST_F(RenderDevicePS2, ARestartedDeviceBindsItsTexturesAfresh) {
  // The binder is process-wide: a texture bound by the last device must not pass for one of the next (a new
  // texture may take the deleted one's address).
  Start();
  device->BeginFrame();
  device->BindNullTextureIfEmpty(0);
  EXPECT_EQ(g_textureChange.GetTexture(0), device->GetNullTexture());
  device->EndFrame();
  device.reset();
  RemoveInterruptCallbacks();
  Start();
  EXPECT_EQ(g_textureChange.GetTexture(0), nullptr);
}

// A texture evicted and placed again elsewhere is bound where it lies now, whether the stage let it go in
// between or kept it: its TEX0 once kept the old place, which another texture had taken.
TEST_F(RenderDevicePS2, ATextureBoundAgainAfterItMovedIsBoundWhereItLiesNow) {
  const struct {
    const char* name;
    bool releasedBetween;  // the stage is emptied before the eviction
  } cases[] = {{"released", true}, {"kept", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Frame();
    Frame();
    device->BeginFrame();
    gxTexturePS2 moved(0xFF2040C0u), other(0xFF10E010u);
    const auto block = [](const gxTexturePS2& texture) {
      return static_cast<int>(const_cast<gxTexturePS2&>(texture).ImageData(0)->slot->blockAddress);
    };
    const auto boundBlock = [](int stage) {
      return static_cast<int>(g_ps2GSRegisterArray[platform::gs::TEX0_1 + static_cast<unsigned long>(stage)] & 0x3FFF);
    };
    device->SetTexture(1, &moved);
    const int first = block(moved);
    EXPECT_EQ(boundBlock(1), first);
    if (c.releasedBetween) device->SetTexture(1, nullptr);
    device->DefaultTextureRegion()->Flush();
    // The other texture takes the moved one's old place; the moved one goes after it.
    device->SetTexture(0, &other);
    EXPECT_EQ(block(other), first);
    device->SetTexture(1, &moved);
    EXPECT_NE(block(moved), first);
    EXPECT_EQ(boundBlock(1), block(moved));
    EXPECT_EQ(boundBlock(0), block(other));
    // Bound again where it lies, it is left as it is.
    device->SetTexture(1, &moved);
    EXPECT_EQ(boundBlock(1), block(moved));
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    device->EndFrame();
    device.reset();
    RemoveInterruptCallbacks();
  }
}

// A state block writes its TEX0 registers straight to the GS. Compiled with an empty stage it binds the white
// texture there, not the texture an earlier draw left; set, it leaves the register shadow as the GS holds it,
// and a texture bound after it is sent again where the block bound another, on either stage.
TEST_F(RenderDevicePS2, AStateBlockBindsWhiteOnAnEmptyStageAndATextureAfterItIsSentAgain) {
  Start();
  Frame();
  Frame();
  device->BeginFrame();
  gxTexturePS2 stale(0xFF2040C0u), own(0xFF10E010u);
  const auto bound = [](int stage) {
    return g_ps2GSRegisterArray[platform::gs::TEX0_1 + static_cast<unsigned long>(stage)] & 0x3FFFull;
  };
  const auto block = [](const gxTexture* texture) {
    return static_cast<unsigned long long>(
        const_cast<gxTexturePS2*>(static_cast<const gxTexturePS2*>(texture))->ImageData(0)->slot->blockAddress);
  };
  // The stale texture on both stages, then a block compiled with its own texture on stage 0 and none on 1.
  device->SetTexture(0, &stale);
  device->SetTexture(1, &stale);
  device->SetTexture(0, &own);
  device->SetTexture(1, nullptr);
  const bool blocksWere = g_ps2StateBlocksEnabled;
  g_ps2StateBlocksEnabled = true;
  void* compiled = device->CreateStateBlock();
  g_ps2StateBlocksEnabled = blocksWere;
  ASSERT_NE(compiled, nullptr);
  device->GetStateBlock(compiled);
  const gxPS2StateBlock* entries = gxPS2Internal_AsStateBlock(compiled);
  EXPECT_EQ(entries->entries[gxPS2StateBlock_TEX0_1].data & 0x3FFF, block(&own));
  EXPECT_EQ(entries->entries[gxPS2StateBlock_TEX0_2].data & 0x3FFF, block(device->GetNullTexture()))
      << "the empty stage takes the white texture";

  // Both stages bound to the stale texture again; the block then takes them over.
  device->SetTexture(0, &stale);
  device->SetTexture(1, &stale);
  device->SetStateBlock(compiled);
  EXPECT_EQ(bound(0), block(&own)) << "the register shadow holds what the block wrote";
  EXPECT_EQ(bound(1), block(device->GetNullTexture()));
  device->SetTexture(0, &stale);
  device->SetTexture(1, &stale);
  EXPECT_EQ(bound(0), block(&stale)) << "the stale texture is bound again over the block";
  EXPECT_EQ(bound(1), block(&stale));
  // A block that binds what a stage holds already leaves it so.
  device->SetTexture(0, &own);
  device->SetStateBlock(compiled);
  device->SetTexture(0, &own);
  EXPECT_EQ(bound(0), block(&own));
  // A draw that samples a stage the block filled keeps the block's texture: white goes only to a stage left
  // empty since.
  device->SetTexture(0, nullptr);
  device->SetStateBlock(compiled);
  device->BindNullTextureIfEmpty(0);
  EXPECT_EQ(bound(0), block(&own));
  device->SetTexture(1, nullptr);
  device->BindNullTextureIfEmpty(1);
  EXPECT_EQ(bound(1), block(device->GetNullTexture()));

  device->SetTexture(0, nullptr);
  device->SetTexture(1, nullptr);
  device->DeleteStateBlock(compiled);
  device->EndFrame();
}

TEST_F(RenderDevicePS2, HandlersInstalledTwiceAreFatal) {
  InitialiseInterruptCallbacks();
  EXPECT_EXIT(InitialiseInterruptCallbacks(), ::testing::ExitedWithCode(1),
              "Interrupts: the device's handlers are installed already");
  RemoveInterruptCallbacks();
}

}  // namespace

namespace {

// Each frame start publishes the last list's time on the GPU (hand-over to end marker) and the frame's length
// in refreshes.
TEST_F(RenderDevicePS2, EachFrameStartPublishesTheTransferTimeAndTheFramesDuration) {
  Start();
  s_clock = 0;
  s_clockStep = 1000;
  gxPS2Internal_SetClockSource(SteppingClock);
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    device->BeginFrame();
    const std::uint32_t handedOver = g_dmaStartTime;
    device->EndFrame();
    device->BeginFrame();
    const float transfer =
        static_cast<float>(g_dmaEndTime - handedOver) / static_cast<float>(platform::ee::kCycleCounterFrequency);
    EXPECT_GT(transfer, 0.0f);
    EXPECT_FLOAT_EQ(gxPerformanceManager::GetCounter(gxPerformanceCounter_TransferTime), transfer);
    EXPECT_FLOAT_EQ(g_DMARenderTime, transfer);
    // Whole refreshes since the flip before.
    const float duration = gxPerformanceManager::GetCounter(gxPerformanceCounter_FrameDuration);
    const float refreshes = duration / g_ps2RefreshPeriod;
    EXPECT_GE(refreshes, 1.0f);
    EXPECT_NEAR(refreshes, std::round(refreshes), 1e-4f);
    device->EndFrame();
  }
}

// The vertex pipeline's debug mode from the switches: -1 with the pipeline off, else 2 without clipped and 1
// without unclipped triangles; and the GS takes its primitive attributes as the texture switch says.
TEST_F(RenderDevicePS2, TheFrameStartTakesThePipelineSwitches) {
  Start();
  const auto sw = [](int n) { return static_cast<gxPerformanceSwitch>(n); };
  bool saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = gxPerformanceManager::GetSwitch(sw(4 + i + (i == 2)));
  const struct {
    bool execute, clipped, unclipped;
    int mode;
  } cases[] = {{false, true, true, -1}, {false, false, false, -1}, {true, true, true, 0},
               {true, false, true, 2},  {true, true, false, 1},    {true, false, false, 3}};
  for (const auto& c : cases) {
    gxPerformanceManager::SetSwitch(sw(7), c.execute);
    gxPerformanceManager::SetSwitch(sw(4), c.clipped);
    gxPerformanceManager::SetSwitch(sw(5), c.unclipped);
    device->BeginFrame();
    EXPECT_EQ(g_gxShaderManagerInternal_vertexShaderDebugMode, c.mode) << c.execute << c.clipped << c.unclipped;
    device->EndFrame();
  }
  for (int i = 0; i < 3; ++i) gxPerformanceManager::SetSwitch(sw(4 + i + (i == 2)), saved[i]);
  g_gxShaderManagerInternal_vertexShaderDebugMode = 0;
  const bool texture = gxPerformanceManager::GetSwitch(sw(12));
  for (const bool on : {false, true}) {
    gxPerformanceManager::SetSwitch(sw(12), on);
    device->BeginFrame();
    EXPECT_EQ(g_ps2GSRegisterArray[0x1A], on ? 1u : 0u) << "PRMODECONT";
    EXPECT_EQ(g_ps2GSRegisterArray[0x1B], 0x48u) << "PRMODE: Gouraud, blended";
    device->EndFrame();
  }
  gxPerformanceManager::SetSwitch(sw(12), texture);
}

}  // namespace
