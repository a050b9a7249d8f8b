/*
 * Drives the PlayStation 2's graphics: it builds a display list per frame, hands it to the GPU and
 * later switches the display to the result. A display request moves through m_stages: 0 is the
 * template, 1 the frame being built, 2 the one just ended, 3 the list handed over, 4 the one due
 * for display and 5 the one shown. BeginFrame and EndFrame do the moving, so they must alternate.
 * Memory freed while the device runs is queued by frame parity and released two frames later, when
 * the GPU no longer reads it.
 */
#include "graphics/device/GX_RenderDevicePS2.h"

#include "files/PK_File.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "graphics/device/GX_ConsoleText_Generic.h"
#include "graphics/device/GX_ConsoleText_Playstation2.h"
#include "graphics/device/GX_DefaultRenderScheme.h"
#include "graphics/device/GX_DefaultTextureRegion.h"
#include "graphics/device/GX_DepthBufferPS2.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_FatalErrorScreen.h"
#include "graphics/device/GX_FrameBufferPS2.h"
#include "graphics/device/GX_GSRenderEnvironment.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2GeometryOperations.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PS2LowDMAHeap.h"
#include "graphics/device/GX_PS2Overlays.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/device/GX_TextureChange.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_TextureRenderSurfacePS2.h"
#include "graphics/device/GX_VideoMemoryLayoutHandler.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Graph.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// GS general registers the device writes.
constexpr unsigned long kGS_PRMODECONT = 0x1A;
constexpr unsigned long kGS_XYOFFSET_1 = 0x18;
constexpr unsigned long kGS_TEXA = 0x3B;
constexpr unsigned long kGS_SCISSOR_1 = 0x40;
constexpr unsigned long kGS_ALPHA_1 = 0x42;
constexpr unsigned long kGS_ALPHA_2 = 0x43;
constexpr unsigned long kGS_DTHE = 0x45;
constexpr unsigned long kGS_COLCLAMP = 0x46;
constexpr unsigned long kGS_TEST_1 = 0x47;
constexpr unsigned long kGS_PABE = 0x49;
constexpr unsigned long kGS_FBA_1 = 0x4A;
constexpr unsigned long kGS_FBA_2 = 0x4B;
constexpr unsigned long kGS_FRAME_1 = 0x4C;
constexpr unsigned long kGS_ZBUF_1 = 0x4E;
constexpr unsigned long kGS_BITBLTBUF = 0x50;
constexpr unsigned long kGS_TRXPOS = 0x51;
constexpr unsigned long kGS_TRXREG = 0x52;
constexpr unsigned long kGS_TRXDIR = 0x53;

// GS privileged registers.
constexpr std::uint32_t kGS_PMODE = 0x12000000;
constexpr std::uint32_t kGS_SMODE2 = 0x12000020;
constexpr std::uint32_t kGS_DISPFB1 = 0x12000070;
constexpr std::uint32_t kGS_DISPLAY1 = 0x12000080;
constexpr std::uint32_t kGS_DISPFB2 = 0x12000090;
constexpr std::uint32_t kGS_DISPLAY2 = 0x120000A0;
constexpr std::uint32_t kGS_BGCOLOR_Register = 0x120000E0;
constexpr std::uint32_t kGIF_FIFO = 0x10006000;
constexpr std::uint32_t kVIF0_ERR = 0x10003820;
constexpr std::uint32_t kVIF1_ERR = 0x10003C20;
constexpr std::uint32_t kVifErrMaskTagMismatch = 2;
// The procedural-shader vertex counter: x of VU1 data quadword 11.
constexpr std::uint32_t kVU1VertexCounter = 0x1100C0B0;

// ALPHA = (Cs - Cd) x As + Cd: A 0, B 1, C 0, D 1.
constexpr std::uint64_t kAlphaBlend = (0ull << 0) | (1ull << 2) | (0ull << 4) | (1ull << 6);
constexpr std::uint64_t kTexaTa1 = 0x80ull << 32;
constexpr std::uint64_t kGifAD = 0xE;
constexpr std::uint32_t kDmaTagCnt = 0x10000000;
constexpr std::uint32_t kDeviceVifFlushA = 0x13000000;
constexpr std::uint32_t kVifDirect = 0x50000000;
constexpr std::uint32_t kVifMark = 0x07000000;
constexpr std::uint32_t kDeviceNoMark = 0xFFFF;

// The stand-in display target until render surfaces exist: a 32-bit buffer at GS block 0.
constexpr std::uint64_t kPsmct32 = 0;
constexpr std::uint64_t kZbufMaskWrites = 1ull << 32;
constexpr std::uint64_t kTestDepthAlways = (1ull << 16) | (1ull << 17);  // ZTE on, ZTST ALWAYS

constexpr int kVideoMemoryBlocks = 16384;
constexpr int kBlockBytes = 256;
constexpr int kSignalNTSC = 2;
constexpr int kSignalPAL = 3;
// Keeps depth values 256 away from both ends of the 24-bit range: the limits below come out as 257
// and 16776959.
constexpr int kDepthSafety = 256;
// Floats from 524288 up to 1048576 step by exactly 1/16, so adding this bias puts a coordinate's
// 12.4 fixed-point form into the low 16 bits of the float: 786432 + 2047.4375 ends in 32759.
constexpr float kSnapBias = 786432.0f;
constexpr float kScreenOrigin = 2047.4375f;
// The performance switches that choose which parts of the vertex pipeline run.
constexpr auto kSwitchTriangleClippedRender = static_cast<gxPerformanceSwitch>(4);
constexpr auto kSwitchTriangleUnclippedRender = static_cast<gxPerformanceSwitch>(5);
constexpr auto kSwitchVertexPipelineExecute = static_cast<gxPerformanceSwitch>(7);
// Cycles per unit of the test frame-drop duration.
constexpr std::uint32_t kDropCyclesPerUnit = 100000;

// The palette area: 63 GS blocks at the top of the system partition.
constexpr int kPaletteAreaBytes = 16128;
constexpr unsigned kPaletteAreaFlags = 8;

gxRenderDevicePS2* s_device = nullptr;

// The user partition's layout handler: every change goes to the device.
class gxPS2Internal_VideoMemoryLayoutHandler : public gxVideoMemoryLayoutHandler {
 public:
  void HandleAllocation(gxVideoMemoryObject* object) override {
    if (s_device) s_device->HandleVideoMemoryLayoutChange(object);
  }
  void HandleResize(gxVideoMemoryObject* object) override {
    if (s_device) s_device->HandleVideoMemoryLayoutChange(object);
  }
};
gxPS2Internal_VideoMemoryLayoutHandler g_videoMemoryLayoutHandler;

// What textures ask of the device: DMA memory, word of their end (no stage keeps them bound), no statistics.
class gxPS2Internal_TextureNotify : public gxTextureNative_Playstation2_Notify {
 public:
  std::uint32_t* AllocDMAMemWords(int words, gxPS2_DMAMemAlignType type) override {
    return static_cast<std::uint32_t*>(s_device->AllocDMAMemWords(words, type));
  }
  void FreeDMAMem(std::uint32_t* words, gxPS2_DMAMemAlignType type) override { s_device->FreeDMAMem(words, type); }
  void TextureDeleted(gxTexturePS2* texture) override {
    for (int stage = 0; stage < 2; ++stage) {
      if (s_device->GetTexture(stage) == texture) s_device->SetTexture(stage, nullptr);
    }
  }
  gxTextureNative_Playstation2_Stats* CreateTextureStats() override { return nullptr; }
};
gxPS2Internal_TextureNotify g_textureNotify;

// Packs the low half of a GIF tag: NLOOP from bit 0, EOP at bit 15, FLG at bit 58, NREG at bit 60.
// GifTag(6, true, 0, 1) announces six packed one-register loops and ends the packet, giving
// 0x1000000000008006.
std::uint64_t GifTag(std::uint64_t nloop, bool eop, std::uint64_t flg, std::uint64_t nreg) {
  return nloop | (eop ? 1ull << 15 : 0) | (flg << 58) | (nreg << 60);
}

// The display-list end of SetGSRegister: every register packet goes through the list's space check.
void AppendGSPacket(const gxPS2_GSPacketQuadword* packet, int quadwords) {
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(quadwords);
  std::memcpy(at, packet, static_cast<std::size_t>(quadwords) * sizeof *packet);
}

// Clears one 256-byte GS block by sending it as an 8 x 8 image of 32-bit pixels. It writes the GIF
// FIFO directly instead of a display list, so Startup can use it before the DMA buffers exist.
void UploadZeroBlock(int block) {
  // BITBLTBUF (DBP, DBW 1, PSMCT32), TRXPOS 0, TRXREG 8 x 8, TRXDIR host to local; then 16 quadwords.
  const std::uint64_t packet[] = {
      GifTag(4, false, 0, 1),
      kGifAD,
      (static_cast<std::uint64_t>(block) << 32) | (1ull << 48),
      kGS_BITBLTBUF,
      0,
      kGS_TRXPOS,
      8 | (8ull << 32),
      kGS_TRXREG,
      0,
      kGS_TRXDIR,
      GifTag(16, true, 2, 0),
      0,
  };
  for (std::size_t i = 0; i < sizeof packet / sizeof packet[0]; ++i) {
    platform::ee::Write64(kGIF_FIFO + static_cast<std::uint32_t>(i % 2) * 8, packet[i]);
  }
  // These 32 doublewords are the 16 quadwords the second tag promised; with fewer, the GIF would
  // go on waiting for image data.
  for (int i = 0; i < 32; ++i) platform::ee::Write64(kGIF_FIFO + static_cast<std::uint32_t>(i % 2) * 8, 0);
}

}  // namespace

int g_newFrameCount = 0;
// When set, changing the render scheme withdraws the display requests of frames already ended
// (stages 2 to 4).
bool g_invalidatePipelines = true;
float g_gxPS2_dualFieldAntialiasSampleRatioY = 2.0f;
gxVideoMemoryPartition* g_videoMemoryRoot = nullptr;
gxVideoMemoryPartition* g_videoMemoryUserPartition = nullptr;
gxVideoMemoryPartition* g_videoMemorySystemPartition = nullptr;
int g_gxPS2_DefaultTextureRegionSizeOverride = -1;
int g_high8PaletteAreaBase = 0;
int g_high8PaletteAreaPtr = 0;
int g_high8PaletteAreaTop = 0;
int g_gxPS2_defaultTextureRegionStart = 0;
int g_gxPS2_defaultTextureRegionEnd = 0;
int g_displayMode = gxPS2DisplayMode_Default;
int g_defaultPALDisplayMode = gxPS2DisplayMode_640x448_PAL;
int g_forceDisplayMode = -1;
float g_ps2RefreshRate = 60.0f;
float g_ps2RefreshPeriod = 1.0f / 60.0f;
int g_frameOfLastDisplayModeChange = 0;
int g_ps2PreviousDisplaySignal = -1;
bool g_ps2GraphicsHardwareStateUnknown = true;
bool g_clearVideoMemoryOnStartup = true;
bool g_clearVideoMemoryFirstTimeOnly = false;
bool g_gxPS2_easyDualFieldEnabled = true;
bool g_enablePALTest = true;
bool g_ps2ResetHardwareEachStartup = false;
// Frames Startup runs empty. BeginFrame also leaves out its clear until the frame count reaches
// this, so with 4 the frames 0 to 3 are not cleared.
int g_ps2StartupSequenceFrameCount = 4;
bool g_hackDisableClear = false;
bool g_enableSetHardwareDisplayEnvironment = true;
bool g_useLargeConsoleFont = true;
float g_testFrameDropDuration = 0.0f;
// With a duration above 0, period 30 and count 1, the busy wait falls on frames 0, 30, 60 and so
// on.
int g_testFrameDropPeriod = 30;
int g_testFrameDropCount = 1;

int g_ps2ScreenToDevice_OffsetX = 0;
int g_ps2ScreenToDevice_OffsetY = 0;
float g_renderPrimitiveScaleX = 16.0f;
float g_renderPrimitiveScaleY = 16.0f;
float g_renderPrimitiveOffsetX = 0.0f;
float g_renderPrimitiveOffsetY = 0.0f;
float g_renderPrimitiveOffsetX_snap = 0.0f;
float g_renderPrimitiveOffsetY_snap = 0.0f;
std::int64_t c_hardwareDepthMin = 1 + kDepthSafety;
std::int64_t c_hardwareDepthMax = (1 << 24) - 1 - kDepthSafety;

// Gives a 12.4 GS coordinate, truncated by the cast. For a 640-wide screen with no extra scale or
// offset the origin is 27639, so x = 10 becomes 27639 + 160 = 27799.
int gxPS2_ConvertScreenXToNative(float x) {
  return static_cast<int>(g_renderPrimitiveOffsetX + x * g_renderPrimitiveScaleX);
}

int gxPS2_ConvertScreenYToNative(float y) {
  return static_cast<int>(g_renderPrimitiveOffsetY + y * g_renderPrimitiveScaleY);
}

void gxPS2Internal_ClearVideoMemory(int firstBlock, int endBlock) {
  for (int block = std::max(firstBlock, 0); block < std::min(endBlock, kVideoMemoryBlocks); ++block) {
    UploadZeroBlock(block);
  }
  sceGsSyncPath(0, 0);
}

// Picks a display mode at once, so that mode queries and screen conversion have values before
// Startup runs. Both region pointers start null, which CreateVideoMemory relies on.
gxRenderDevicePS2::gxRenderDevicePS2()
    : m_stages{},
      m_currentDeferred(&m_deferredDMA[0]),
      m_currentDeferredStateBlocks(&m_deferredStateBlocks[0]),
      m_paletteStage(-1),
      m_displayModeInfo{},
      m_viewport{},
      m_refreshHistory{},
      m_refreshHistoryIndex(0),
      m_systemPalettes(nullptr),
      m_defaultTextureRegion(nullptr),
      m_textureRegion(nullptr),
      m_renderScheme(nullptr),
      m_defaultRenderScheme(nullptr) {
  s_device = this;
  gxTexturePS2::ms_notify = &g_textureNotify;
  gxPS2Internal_ResetRenderStateStorage();
  SetDisplayMode(gxPS2DisplayMode_Default);
}

// A running device is shut down here because the base destructor comes too late: by then virtual
// calls no longer reach this class.
gxRenderDevicePS2::~gxRenderDevicePS2() {
  if (IsRunning()) Shutdown();
  DeleteSystemTextures();
  FreeAllDeferred();
  DeleteStateBlockMemoryInList(m_deferredStateBlocks[0]);
  DeleteStateBlockMemoryInList(m_deferredStateBlocks[1]);
  // A later device may have taken over s_device; in that case its pointer and the notifier stay in
  // place.
  if (s_device == this) {
    s_device = nullptr;
    gxTexturePS2::ms_notify = nullptr;
  }
}

bool gxRenderDevicePS2::DetectPal() {
  if (g_enablePALTest) {
    pkFile file;
    return file.Open("PAL.TXT", "rb");
  }
  return sceGsGetOutputMode() == kSignalPAL;
}

// Recomputes the mapping from screen pixels to GS coordinates, whose drawing window is centred on
// (2048, 2048). It reads g_displayMode and the screen-space globals, so it has to run again when
// one of them changes. For 640 x 448 with no extra offset the device offsets are 1728 and 1824,
// and the primitive offsets 32759 - 5120 = 27639 and 32759 - 3584 = 29175.
void gxRenderDevicePS2::SetupScreenToDeviceCoordinateOffsets() {
  int width = 0;
  int height = 0;
  int signal = 0;
  int halfHeight = 0;
  DecodeDisplayMode(g_displayMode, width, height, signal, halfHeight);
  const int halfW = width / 2;
  const int halfH = height / 2;
  g_ps2ScreenToDevice_OffsetX = 2048 - halfW;
  g_ps2ScreenToDevice_OffsetY = 2048 - halfH;
  // 2-D primitives are given in screen pixels: a target drawn at another resolution (a dual-field frame renders
  // each field into half the height) scales them as it scales the viewport.
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  if (g_ps2Internal_screenSpaceTransformEnabled) {
    offsetX = g_ps2Internal_screenSpaceOffsetX;
    offsetY = g_ps2Internal_screenSpaceOffsetY;
    scaleX = g_ps2Internal_screenSpaceScaleX;
    scaleY = g_ps2Internal_screenSpaceScaleY;
  }
  offsetX += gxPS2ScreenCaptureSupersampling::g_screenSpaceOffsetX;
  offsetY += gxPS2ScreenCaptureSupersampling::g_screenSpaceOffsetY;
  g_renderPrimitiveScaleX = 16.0f * scaleX;
  g_renderPrimitiveScaleY = 16.0f * scaleY;
  // 32759 is 2047.4375 x 16: screen (0, 0) lands 9/16 pixel before the window origin.
  g_renderPrimitiveOffsetX = offsetX + static_cast<float>(32759 - 16 * halfW);
  g_renderPrimitiveOffsetY = offsetY + static_cast<float>(32759 - 16 * halfH);
  g_renderPrimitiveOffsetX_snap = kSnapBias + (kScreenOrigin - static_cast<float>(halfW));
  g_renderPrimitiveOffsetY_snap = kSnapBias + (kScreenOrigin - static_cast<float>(halfH));
}

// Resets the data paths on each call, but the graph just for an unknown hardware state or a
// changed signal, so starting again with the same signal does not reprogram the video output.
void gxRenderDevicePS2::InitialiseGraphicsHardware(int signal) {
  sceGsResetPath();
  if (g_ps2ResetHardwareEachStartup) g_ps2GraphicsHardwareStateUnknown = true;
  if (g_ps2GraphicsHardwareStateUnknown || signal != g_ps2PreviousDisplaySignal) {
    sceGsResetGraph(0, 1, static_cast<short>(signal), 0);
    g_ps2GraphicsHardwareStateUnknown = false;
  }
  g_ps2PreviousDisplaySignal = signal;
  platform::ee::Write32(kVIF0_ERR, kVifErrMaskTagMismatch);
  platform::ee::Write32(kVIF1_ERR, kVifErrMaskTagMismatch);
}

// Changes the mode on the CPU side: timing, stored info and coordinate offsets. The video signal
// follows later, when SwitchDisplayTarget meets a stage that carries the new mode. A forced mode
// overrides the request, even one that comes from a render scheme.
void gxRenderDevicePS2::SetDisplayMode(int mode) {
  if (g_forceDisplayMode != -1) mode = g_forceDisplayMode;
  g_displayMode = mode;
  g_frameOfLastDisplayModeChange = g_newFrameCount;
  m_displayModeInfo = ConvertDisplayModeIndexToInfo(mode);
  g_ps2RefreshRate = m_displayModeInfo.refreshRate;
  g_ps2RefreshPeriod = 1.0f / g_ps2RefreshRate;
  SetupScreenToDeviceCoordinateOffsets();
  gxRenderDeviceBase::SetDisplayMode(mode);
}

int gxRenderDevicePS2::GetDisplayModeCount() const {
  return gxPS2DisplayModeCount;
}

gxDisplayModeInfo gxRenderDevicePS2::GetDisplayModeInfo(int mode) const {
  if (mode == -1 || mode == g_displayMode) return m_displayModeInfo;
  return ConvertDisplayModeIndexToInfo(mode);
}

gxFramePipelineStatus gxRenderDevicePS2::GetFramePipelineStatus() const {
  gxFramePipelineStatus status{};
  status.idle = false;
  for (int i = 0; i < kStageCount; ++i) status.frameIndex[i] = m_stages[i].frameIndex;
  status.displayRefreshCount = g_displayRefreshCount;
  status.fieldType = g_displayFieldType;
  return status;
}

void gxRenderDevicePS2::InitialiseTimingGlobals() {
  // Drops the count but keeps its parity, which picks the deferred-free lists: 7 becomes 1 and 6
  // becomes 0.
  FrameCount &= 1;
}

// Brings the device up in an order the steps depend on: DMA buffers before a display list is
// opened, video partitions before objects are allocated in them, the start-up frames before the
// shader programs that go into their open list, and system textures before the palette area placed
// below them. The graphics system is connected once the display and states are set up.
void gxRenderDevicePS2::Startup() {
  gxRenderDeviceBase::Startup();
  if (g_clearVideoMemoryOnStartup) {
    gxPS2Internal_ClearVideoMemory(0, kVideoMemoryBlocks);
    if (g_clearVideoMemoryFirstTimeOnly) g_clearVideoMemoryOnStartup = false;
  }
  g_newFrameCount = 0;
  // Asks for the vertical sampling first, because InitialiseDisplay reads this ratio when it
  // chooses and creates the scheme.
  if (g_gxPS2_easyDualFieldEnabled)
    SetRenderValue(gxRenderValue_AntialiasSampleRatioY, g_gxPS2_dualFieldAntialiasSampleRatioY);
  gxPS2Internal_InitialiseDMABuffers();
  InitialiseTimingGlobals();
  SetDisplayMode(DetectPal() ? g_defaultPALDisplayMode : g_displayMode);
  int width = 0;
  int height = 0;
  int signal = 0;
  int halfHeight = 0;
  DecodeDisplayMode(g_displayMode, width, height, signal, halfHeight);
  InitialiseGraphicsHardware(signal);
  SetupScreenToDeviceCoordinateOffsets();
  CreateVideoMemory();
  m_renderScheme = m_defaultRenderScheme = nullptr;
  // A fresh texture binder: one left by an earlier start-up may name textures deleted since.
  g_textureChange = gxTextureChange();
  SetDisplayTarget(nullptr);
  InitialiseInterruptCallbacks();
  m_currentDeferred = &m_deferredDMA[0];
  m_currentDeferredStateBlocks = &m_deferredStateBlocks[0];
  gxPS2_SetGSPacketWriter(AppendGSPacket);
  for (Stage& stage : m_stages) stage = Stage{};
  m_stages[0].frameIndex = g_newFrameCount;
  // SwitchDisplayTarget takes the signal from stage 4's mode during the first frames; a zero there
  // would read as NTSC and reset a PAL display.
  for (Stage& stage : m_stages) stage.displayMode = g_displayMode;
  InitialiseTransformState();
  RunEmptyFrames(g_ps2StartupSequenceFrameCount);
  // The programs go up in the list the start-up frames leave open (a start-up without frames has none).
  if (currentVU1Task != nullptr) InitialiseShaderManagement();
  ResetLightState();
  SetStartupRenderStates();
  CreateSystemTextures();
  CreateHigh8PaletteArea();
  InitialiseDisplay(width, height);
  ConnectDevice();
  gxImmediate::SetDevice(this);
  if (g_useLargeConsoleFont) {
    m_consoleText = new gxxConsoleText_Generic(this);
  } else {
    m_consoleText = new gxxConsoleText_Playstation2(&currentVU1Task);
  }
  g_consoleText = static_cast<gxxConsoleText*>(m_consoleText);
  // The fatal report shows on the television once the display switch is on.
  qorDisplayFatalErrorSetCallback(gxInternal_RenderFatalErrorScreen);
  if (auto* supersampling = dynamic_cast<gxSupersamplingRenderScheme*>(m_renderScheme)) {
    supersampling->SetSupersamplingMode(g_gxPS2_easyDualFieldEnabled
                                            ? gxSupersamplingRenderScheme::SupersamplingMode_DualField
                                            : gxSupersamplingRenderScheme::SupersamplingMode_Plain);
  }
  g_gxInternal_requestDualFieldRendering = g_gxPS2_easyDualFieldEnabled;
  g_shaderGroupForDualTransform = g_defaultShaderGroup;
  gxPerformanceManager::SetTarget(gxPerformanceTarget_FrameRate, g_gxPS2_easyDualFieldEnabled ? 30.0f : 60.0f);
  g_waitForEvenVsync = g_gxPS2_easyDualFieldEnabled;
}

void gxRenderDevicePS2::InitialiseDisplay(int width, int height) {
  auto colourBits = [this](gxRenderState state) {
    switch (GetRenderState(state)) {
      case 0:
      case 1:
      case 3:
        return 16;
      case 2:
        return 24;
      case 4:
      case 5:
        return 32;
      default:
        return 16;
    }
  };
  const int front = colourBits(gxRenderState_FrontBufferFormat);
  const int back = colourBits(gxRenderState_BackBufferFormat);
  const int depthFormat = GetRenderState(gxRenderState_DepthBufferFormat);
  const int depth = depthFormat == 2 ? 32 : depthFormat == 0 ? 16 : 24;
  const float ratioX = GetRenderValue(gxRenderValue_AntialiasSampleRatioX);
  const float ratioY = GetRenderValue(gxRenderValue_AntialiasSampleRatioY);
  // Dual-field rendering takes the supersampling scheme even with both ratios at 1, since Startup
  // sets the field mode through that class.
  if (ratioX > 1.0f || ratioY > 1.0f || g_gxPS2_easyDualFieldEnabled) {
    m_defaultRenderScheme = new gxSupersamplingRenderScheme(width, height, back, front, depth, ratioX, ratioY);
  } else {
    m_defaultRenderScheme = new gxDefaultRenderScheme(width, height, front, depth);
  }
  SetRenderScheme(m_defaultRenderScheme);
  // SetRenderScheme has just stamped the current frame here through SetDisplayMode (4 after a
  // default start-up); this puts the stamp back to 0.
  g_frameOfLastDisplayModeChange = 0;
  if (gxFrameBuffer* target = m_defaultRenderScheme->GetFrameBuffer(gxFrameBufferStatus_Back)) {
    SetViewport(target->GetDeviceViewport());
  }
  if (g_gxPS2_simpleStateBlockModeEnabled && m_defaultTextureRegion) {
    m_defaultTextureRegion->SetAttribute(TextureRegionFatalOnOverflow, true);
  }
}

// Null selects the default scheme, which is itself null during the start-up frames. Requests in
// stages 2 to 4 can lose their environment, while stage 1, the frame being built, keeps its own.
void gxRenderDevicePS2::SetRenderScheme(gxRenderScheme* scheme) {
  if (scheme == nullptr) scheme = m_defaultRenderScheme;
  if (g_invalidatePipelines) {
    for (int stage = 2; stage <= 4; ++stage) m_stages[stage].set = false;
  }
  m_renderScheme = scheme;
  if (scheme) SetDisplayMode(scheme->GetDisplayMode());
}

gxRenderScheme* gxRenderDevicePS2::GetRenderScheme() const {
  return m_renderScheme;
}

gxVideoMemoryPartition* gxRenderDevicePS2::GetVideoPartition() const {
  gxVideoMemoryPartition* partition = gxRenderDeviceBase::GetVideoPartition();
  return partition ? partition : g_videoMemoryUserPartition;
}

gxRenderSurface* gxRenderDevicePS2::CreateRenderSurface(int width, int height, int bitsPerPixel,
                                                        gxRenderSurfaceType type,
                                                        gxVideoObjectAllocationContext* context) {
  // The context reaches the new surface through a static of gxRenderSurface, not an argument, so
  // it must be set before the construction and cleared afterwards, or the next surface would
  // inherit it.
  gxRenderSurface::SetAllocationContext(context);
  gxRenderSurface* surface = nullptr;
  switch (type) {
    case gxRenderSurfaceType_Texture:
      surface = new gxTextureRenderSurfacePS2(width, height, bitsPerPixel);
      break;
    case gxRenderSurfaceType_FrameBuffer:
      surface = new gxFrameBufferPS2(width, height, bitsPerPixel);
      break;
    case gxRenderSurfaceType_DepthBuffer:
      surface = new gxDepthBufferPS2(width, height, bitsPerPixel);
      break;
    default:
      gxRenderSurface::SetAllocationContext(nullptr);
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gxRenderDevicePS2::CreateRenderSurface: surface type %d is not supported\n", static_cast<int>(type)));
      qorFatalErrorMinimal();
  }
  gxRenderSurface::SetAllocationContext(nullptr);
  return surface;
}

void gxRenderDevicePS2::DeleteRenderSurface(gxRenderSurface* surface) {
  // Targets are dropped before the surface, so neither keeps a freed pointer; dropping the display
  // target also withdraws the request in stage 1.
  if (GetRenderTarget() == surface) SetRenderTarget(nullptr);
  if (GetDisplayTarget() == surface) SetDisplayTarget(nullptr);
  delete surface;
}

gxTextureGroupRegion* gxRenderDevicePS2::CreateTextureGroupRegion(int size, gxVideoObjectAllocationContext* context) {
  const gxVideoObjectAllocationContext standard{nullptr, gxVideoObjectPlacement_PlaceAfter, 0};
  return new gxTextureGroupRegion(size, context ? *context : standard);
}

void gxRenderDevicePS2::DeleteTextureGroupRegion(gxTextureGroupRegion* region) {
  if (m_textureRegion == region) m_textureRegion = nullptr;
  delete region;
}

void gxRenderDevicePS2::SetTextureRegion(gxTextureRegion* region) {
  // GetTextureRegion reports the default region as null, so passing back what it returned restores
  // the same choice, even if the default region has been rebuilt in between.
  m_textureRegion = region ? region : m_defaultTextureRegion;
}

gxTextureRegion* gxRenderDevicePS2::GetTextureRegion() const {
  return m_textureRegion == m_defaultTextureRegion ? nullptr : m_textureRegion;
}

void gxRenderDevicePS2::FlushTextureMemory() {
  SetTexture(0, nullptr);
  SetTexture(1, nullptr);
  if (m_defaultTextureRegion) m_defaultTextureRegion->Flush();
  if (g_videoMemoryUserPartition && g_videoMemoryUserPartition->GetLayoutHandler()) {
    g_videoMemoryUserPartition->GetLayoutHandler()->HandleAllocation(GetVideoPartition());
  }
}

// Attaches the layout handler once both partitions exist, then builds the first default region by
// hand. Both region pointers are null at that moment, so the new region also becomes the current
// one.
void gxRenderDevicePS2::CreateVideoMemory() {
  g_videoMemoryRoot = new gxVideoMemoryPartition(nullptr);
  g_videoMemoryRoot->SetName("Video Memory (4MB)");
  g_videoMemoryUserPartition = new gxVideoMemoryPartition(g_videoMemoryRoot);
  g_videoMemoryUserPartition->SetName("User");
  g_videoMemorySystemPartition = new gxVideoMemoryPartition(g_videoMemoryRoot);
  g_videoMemorySystemPartition->SetName("System");
  g_videoMemoryUserPartition->SetLayoutHandler(&g_videoMemoryLayoutHandler);
  HandleVideoMemoryLayoutChange(nullptr);
}

void gxRenderDevicePS2::CreateHigh8PaletteArea() {
  // In the system partition, just below the system textures (at the top of GS memory without them).
  m_systemPalettes = new gxVideoMemoryObject(g_videoMemorySystemPartition);
  const gxVideoObjectAllocationContext belowSystemTextures =
      m_systemTextureRegion != nullptr
          ? gxVideoObjectAllocationContext{m_systemTextureRegion, gxVideoObjectPlacement_PlaceBefore, kPaletteAreaFlags}
          : gxVideoObjectAllocationContext{g_videoMemorySystemPartition, gxVideoObjectPlacement_PlaceAtEnd,
                                           kPaletteAreaFlags};
  // 16128 bytes are 63 blocks, so an area ending at the 4 MB mark would run from block 16321 to
  // 16384.
  m_systemPalettes->Allocate(kPaletteAreaBytes, belowSystemTextures);
  m_systemPalettes->SetName("SystemPalettes");
  m_systemPalettes->SetFixed(true);
  const gxVideoMemoryRange& range = m_systemPalettes->GetMemoryRange();
  g_high8PaletteAreaBase = g_high8PaletteAreaPtr = range.start / kBlockBytes;
  g_high8PaletteAreaTop = range.end / kBlockBytes;
  // The handler is attached to the user partition, so this change in the system partition is
  // reported by hand.
  HandleVideoMemoryLayoutChange(m_systemPalettes);
}

void gxRenderDevicePS2::DeleteVideoMemory() {
  delete m_defaultTextureRegion;
  m_defaultTextureRegion = nullptr;
  m_textureRegion = nullptr;
  delete m_systemPalettes;
  m_systemPalettes = nullptr;
  delete g_videoMemoryRoot;
  g_videoMemoryRoot = g_videoMemoryUserPartition = g_videoMemorySystemPartition = nullptr;
}

// Refits the default texture region between the end of the used user range and the start of the
// used system range. With 2097152 bytes of user memory in use and the system range starting at
// 4178176, the region spans 2081024 bytes.
void gxRenderDevicePS2::HandleVideoMemoryLayoutChange(gxVideoMemoryObject*) {
  if (g_videoMemoryUserPartition == nullptr || g_videoMemorySystemPartition == nullptr) return;
  // The region is rebuilt over the new range, in the system partition; everything resident in it is evicted.
  const bool current = m_textureRegion == m_defaultTextureRegion;
  delete m_defaultTextureRegion;
  m_defaultTextureRegion = nullptr;
  const gxVideoMemoryRange user = g_videoMemoryUserPartition->GetMemoryRangeUsed();
  const gxVideoMemoryRange system = g_videoMemorySystemPartition->GetMemoryRangeUsed();
  // An empty system range has its start at or past its end; the partition's own end is then the
  // limit.
  const int end = system.start > system.end || system.start == system.end
                      ? g_videoMemorySystemPartition->GetMemoryRange().end
                      : system.start;
  int start = user.end;
  if (g_gxPS2_DefaultTextureRegionSizeOverride >= 0) start = user.end - g_gxPS2_DefaultTextureRegionSizeOverride;
  // Keeps the range from being reversed: when user memory reaches past the limit, the region is
  // empty.
  g_gxPS2_defaultTextureRegionStart = std::min(start, end);
  g_gxPS2_defaultTextureRegionEnd = end;
  // Read through the base, so that an unset partition comes back as null and is restored as null,
  // not as the user partition.
  gxVideoMemoryPartition* previous = gxRenderDeviceBase::GetVideoPartition();
  // An allocation in the user partition would call the layout handler and enter this method again.
  gxRenderDeviceBase::SetVideoPartition(g_videoMemorySystemPartition);
  m_defaultTextureRegion =
      new gxDefaultTextureRegion({g_gxPS2_defaultTextureRegionStart, g_gxPS2_defaultTextureRegionEnd});
  gxRenderDeviceBase::SetVideoPartition(previous);
  if (current) m_textureRegion = m_defaultTextureRegion;
}

void gxRenderDevicePS2::RunEmptyFrames(int count) {
  for (int i = 0; i < count; ++i) {
    BeginFrame();
    EndFrame();
  }
}

// Drains the pipeline before taking it apart: two frames with the background set to opaque black,
// then two with clearing off. After that users go before providers: shaders, scheme and textures
// before video memory, and the DMA buffers after the last wait for the GPU.
void gxRenderDevicePS2::Shutdown() {
  SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(0xFF000000));
  RunEmptyFrames(2);
  const bool clear = g_hackDisableClear;
  g_hackDisableClear = true;
  RunEmptyFrames(2);
  g_hackDisableClear = clear;
  gxPS2Internal_WaitForGPU();
  gxPS2Internal_WaitForGPU();
  if (g_consoleText == m_consoleText) g_consoleText = nullptr;
  if (gxImmediate::GetDevice() == this) gxImmediate::SetDevice(nullptr);
  delete m_consoleText;
  m_consoleText = nullptr;
  DeleteShaders();
  gxxMicrocodeShaderManager::Shutdown();
  delete vu1MicroManager;
  vu1MicroManager = nullptr;
  DisconnectDevice();
  SetDisplayTarget(nullptr);
  // A scheme set by a caller is dropped without being deleted; the default one belongs to the
  // device.
  m_renderScheme = nullptr;
  delete m_defaultRenderScheme;
  m_defaultRenderScheme = nullptr;
  DeleteSystemTextures();
  DeleteVideoMemory();
  // Deletions above can queue DMA blocks while the device counts as running, so both lists are
  // emptied after them.
  FreeAllDeferred();
  DeleteStateBlockMemoryInList(m_deferredStateBlocks[0]);
  DeleteStateBlockMemoryInList(m_deferredStateBlocks[1]);
  RemoveInterruptCallbacks();
  gxPS2Internal_WaitForGPU();
  gxPS2_SetGSPacketWriter(nullptr);
  gxPS2Internal_FreeDMABuffers();
  gxRenderDeviceBase::Shutdown();
}

// Writes the request for the frame being built; the hardware follows when the request reaches
// stage 4. Null clears set but leaves change alone: in a fresh frame change is false and the
// display stays as it is, but after a target named in the same frame it is true, and the switch
// passes a null environment.
void gxRenderDevicePS2::SetDisplayTarget(gxFrameBuffer* frameBuffer) {
  Stage& request = m_stages[1];
  if (frameBuffer) {
    if (auto* ps2 = dynamic_cast<gxFrameBufferPS2*>(frameBuffer)) {
      request.environment = *ps2->GetHardwareDisplayEnvironment();
    }
    request.set = request.change = true;
  } else {
    request.set = false;
  }
  request.frameBuffer = frameBuffer;
  request.displayMode = g_displayMode;
  gxRenderDeviceBase::SetDisplayTarget(frameBuffer);
}

// Applies stage 4 to the display straight after BeginFrame's vertical blank wait. If stage 3 did
// not move up, stage 4 still holds the earlier request and is applied again.
void gxRenderDevicePS2::SwitchDisplayTarget() {
  Stage& next = m_stages[4];
  const int signal = (next.displayMode & 0x80) ? kSignalPAL : kSignalNTSC;
  if (g_ps2GraphicsHardwareStateUnknown || signal != g_ps2PreviousDisplaySignal) {
    sceGsResetGraph(0, 1, static_cast<short>(signal), 0);
    g_ps2GraphicsHardwareStateUnknown = false;
  }
  g_ps2PreviousDisplaySignal = signal;
  platform::ee::Write32(kVIF0_ERR, kVifErrMaskTagMismatch);
  platform::ee::Write32(kVIF1_ERR, kVifErrMaskTagMismatch);
  if (g_enableSetHardwareDisplayEnvironment && next.change) {
    gxPS2Internal_SetHardwareDisplayEnvironment(next.set ? &next.environment : nullptr);
  }
  ++FrameCount;
  m_stages[5] = next;
  next.frameIndex = 0;
}

// Writes the blending registers as one hand-built packet of eight quadwords: the DMA tag with its
// VIF codes, a GIF tag and 6 register writes. Adding a register means raising the reservation, the
// array size, both sevens and the GIF loop count together.
void gxRenderDevicePS2::SetAlphaEnv() {
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(8);
  const std::uint64_t packet[16] = {
      kDmaTagCnt | 7,
      kDeviceVifFlushA | (std::uint64_t{kVifDirect | 7} << 32),
      GifTag(6, true, 0, 1),
      kGifAD,
      kAlphaBlend,
      kGS_ALPHA_1,
      0,
      kGS_FBA_1,
      kAlphaBlend,
      kGS_ALPHA_2,
      0,
      kGS_FBA_2,
      0,
      kGS_PABE,
      kTexaTa1,
      kGS_TEXA,
  };
  std::memcpy(at, packet, sizeof packet);
  // The packet does not pass through SetGSRegister, so the stored register values are brought up
  // to date by hand.
  g_ps2GSRegisterArray[kGS_ALPHA_1] = g_ps2GSRegisterArray[kGS_ALPHA_2] = kAlphaBlend;
  g_ps2GSRegisterArray[kGS_FBA_1] = g_ps2GSRegisterArray[kGS_FBA_2] = g_ps2GSRegisterArray[kGS_PABE] = 0;
  g_ps2GSRegisterArray[kGS_TEXA] = kTexaTa1;
}

void gxRenderDevicePS2::SetRenderEnvironment() {
  const std::uint64_t width = static_cast<std::uint64_t>(m_displayModeInfo.width);
  const std::uint64_t height = static_cast<std::uint64_t>(m_displayModeInfo.height);
  // Buffer width counts units of 64 pixels, rounded up: 640 gives (640 + 63) / 64 = 10.
  SetGSRegister(kGS_FRAME_1, ((width + 63) / 64) << 16 | (kPsmct32 << 24));
  SetGSRegister(kGS_ZBUF_1, kZbufMaskWrites);
  // Half a pixel is added to the primitive origin, 27639 + 8 = 27647 at width 640, so screen (0,
  // 0) falls half a pixel before the window's corner.
  const auto ofx = static_cast<std::uint64_t>(static_cast<int>(g_renderPrimitiveOffsetX + 8.0f));
  const auto ofy = static_cast<std::uint64_t>(static_cast<int>(g_renderPrimitiveOffsetY + 8.0f));
  SetGSRegister(kGS_XYOFFSET_1, ofx | (ofy << 32));
  SetGSRegister(kGS_SCISSOR_1, ((width - 1) << 16) | ((height - 1) << 48));
  SetGSRegister(kGS_TEST_1, kTestDepthAlways);
  SetGSRegister(kGS_PRMODECONT, 1);
  SetGSRegister(kGS_COLCLAMP, 0);
  SetGSRegister(kGS_COLCLAMP, 1);
  SetGSRegister(kGS_DTHE, 0);
}

// Moves earlier frames along and opens a new one. The order matters: wait for the GPU, wait for
// vertical blank, switch the display, free the memory of this parity, start the transfer of the
// last list, and then write the opening state of the new one. State packets written before
// BeginDisplayListDmaTransfer would land in the previous list.
void gxRenderDevicePS2::BeginFrame() {
  gxRenderDeviceBase::BeginFrame();
  g_gameTimeCPU = static_cast<float>(platform::ee::ReadCycleCounter() - m_frameEndCycles) /
                  static_cast<float>(platform::ee::kCycleCounterFrequency);
  gxPS2Internal_UpdateStatisticalProfiler();
  if (gxPS2Internal_WaitForGPU()) {
    m_stages[4] = m_stages[3];
    m_stages[3] = Stage{};
  }
  platform::ee::Write32(kVU1VertexCounter, 0);
  // The last list's time on the GPU: from its hand-over to its end marker (none before the first one ends).
  const auto transferCycles = static_cast<std::int32_t>(g_dmaEndTime - g_dmaStartTime);
  const float transferTime =
      transferCycles > 0
          ? static_cast<float>(transferCycles) / static_cast<float>(platform::ee::kCycleCounterFrequency)
          : 0.0f;
  gxPS2Internal_ScreenCaptureStep();
  const int refresh = gxPS2Internal_WaitForVSync();
  SwitchDisplayTarget();
  // Refresh history, filled from the highest index downwards.
  g_previousRefreshFrame = m_refreshHistory[m_refreshHistoryIndex];
  // Adding 19 modulo 20 steps back by one: 5 becomes 4 and 0 becomes 19.
  m_refreshHistoryIndex = (m_refreshHistoryIndex + 19) % 20;
  m_refreshHistory[m_refreshHistoryIndex] = refresh;
  g_displayRefreshStart = refresh;
  // Skips frames whose earlier history entry is still 0. Refreshes 120 and 122 at 60 Hz give 2 /
  // 60, about 0.033 seconds.
  if (refresh > g_previousRefreshFrame && g_previousRefreshFrame > 0) {
    g_renderTotalTime = static_cast<float>(refresh - g_previousRefreshFrame) * g_ps2RefreshPeriod;
  }
  // Memory freed while the list of this parity was built may be read no longer.
  m_currentDeferred = &m_deferredDMA[FrameCount & 1];
  m_currentDeferredStateBlocks = &m_deferredStateBlocks[FrameCount & 1];
  // SwitchDisplayTarget has just advanced the count, so this list was last filled two frames ago;
  // the one filled last frame is left alone.
  FreeDeferred(*m_currentDeferred);
  DeleteStateBlockMemoryInList(*m_currentDeferredStateBlocks);
  // The new frame's display request starts empty: a frame that names no display target leaves the display
  // as it is.
  m_stages[1] = m_stages[0];
  m_stages[1].environment = gxGSDisplayEnvironment{};
  m_stages[1].set = m_stages[1].change = false;
  m_stages[1].frameBuffer = nullptr;
  m_stages[1].displayMode = g_displayMode;
  gxPerformanceManager::SetCounter(gxPerformanceCounter_FrameDuration, g_renderTotalTime);
  UpdatePerformanceCounters(transferTime);
  BeginDisplayListDmaTransfer(g_newFrameCount >= 2);
  m_stages[3] = m_stages[2];
  m_stages[2] = Stage{};
  m_stages[2].displayMode = g_displayMode;
  SetAlphaEnv();
  SetRenderEnvironment();
  InitialiseRenderStateArray();
  SetDefaultRenderStates();
  if (m_renderScheme) m_renderScheme->BeginFrame();
  if (g_newFrameCount >= g_ps2StartupSequenceFrameCount) ClearViewport(3, g_ps2ScreenBackgroundColor, 1.0f, 0);
  gxPS2Internal_SetDefaultRegisters_PRMODE_PRMODECONT();
  // Which parts of the vertex pipeline run: -1 with none, else 2 without clipped and 1 without unclipped
  // triangles.
  if (gxPerformanceManager::GetSwitch(kSwitchVertexPipelineExecute)) {
    g_gxShaderManagerInternal_vertexShaderDebugMode =
        (gxPerformanceManager::GetSwitch(kSwitchTriangleClippedRender) ? 0 : 2) +
        (gxPerformanceManager::GetSwitch(kSwitchTriangleUnclippedRender) ? 0 : 1);
  } else {
    g_gxShaderManagerInternal_vertexShaderDebugMode = -1;
  }
  if (g_testFrameDropDuration > 0.0f && g_testFrameDropPeriod > 0 &&
      g_newFrameCount % g_testFrameDropPeriod < g_testFrameDropCount) {
    gxPS2Internal_BusyWait(static_cast<std::uint32_t>(kDropCyclesPerUnit * g_testFrameDropDuration));
  }
  std::uint32_t* mark = gxPS2Internal_ReserveQuadwords(1);
  mark[0] = kDmaTagCnt;
  mark[1] = 0;
  mark[2] = kVifMark | kDeviceNoMark;
  mark[3] = 0;
  g_dmaMarkCount = 0;
  // Taken last, so that g_renderTimeCPU leaves out the waits and set-up above.
  m_frameBeginCycles = platform::ee::ReadCycleCounter();
}

// Closes the frame: the scheme finishes first, the overlays are drawn after it, and then the
// display request moves from stage 1 to stage 2. The next BeginFrame starts the transfer.
void gxRenderDevicePS2::EndFrame() {
  if (m_renderScheme) m_renderScheme->EndFrame();
  g_consoleText = static_cast<gxxConsoleText*>(m_consoleText);
  // The overlays go once into the picture that will be shown, at its own resolution.
  gxFrameBuffer* shown = m_stages[1].frameBuffer;
  if (shown) shown->BeginFrame();
  RenderDeviceInformation();
  if (shown) shown->EndFrame();
  CarryOverRenderStates();
  m_stages[2] = m_stages[1];
  // Stage 0 is what the next BeginFrame copies into stage 1, which is how the frame number enters
  // the pipeline.
  m_stages[0].frameIndex = g_newFrameCount;
  m_stages[1].frameIndex = 0;
  gxRenderDeviceBase::EndFrame();
  m_frameEndCycles = platform::ee::ReadCycleCounter();
  g_renderTimeCPU = static_cast<float>(m_frameEndCycles - m_frameBeginCycles) /
                    static_cast<float>(platform::ee::kCycleCounterFrequency);
  ++g_newFrameCount;
}

gxRenderDeviceExtension* gxRenderDevicePS2::CreateExtension(const char* id) {
  // Callers share the device's own console text, which is why DeleteExtension ignores it.
  if (gxRenderDeviceExtension::CompareExtensionID(id, "ConsoleText")) return m_consoleText;
  if (const gxPS2GeometryOperations* ops = gxPS2Internal_GetGeometryOperations()) {
    if (gxRenderDeviceExtension* extension = ops->createExtension(id)) return extension;
  }
  return gxRenderDeviceBase::CreateExtension(id);
}

void gxRenderDevicePS2::DeleteExtension(gxRenderDeviceExtension* extension) {
  if (extension != nullptr && extension == m_consoleText) return;
  gxRenderDeviceBase::DeleteExtension(extension);
}

// Flag 4 frees the deferred memory at once and returns; it does not wait, so the GPU has to be
// done with those blocks. Otherwise two empty frames push earlier work along: flag 1 leaves out
// the vertical blank wait, and without flag 2 clearing is off.
void gxRenderDevicePS2::Flush(unsigned int flags) {
  if (flags & 4) {
    FreeAllDeferred();
    DeleteStateBlockMemoryInList(m_deferredStateBlocks[0]);
    DeleteStateBlockMemoryInList(m_deferredStateBlocks[1]);
    return;
  }
  const bool clear = g_hackDisableClear;
  const bool vsync = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank);
  if (flags & 1) gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
  if (!(flags & 2)) g_hackDisableClear = true;
  BeginFrame();
  EndFrame();
  // Stage 2 now holds the first empty frame; with change off, its turn on the display leaves the
  // hardware environment as it is.
  m_stages[2].change = false;
  BeginFrame();
  EndFrame();
  g_hackDisableClear = clear;
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, vsync);
}

// Clears by drawing a rectangle over the viewport, so states that could reject or alter its pixels
// are set first. The depth and stencil arguments are ignored. On return stages 0 and 1 have no
// texture, the depth test is on, blending is opaque, and depth writing stays as flag 2 set it.
void gxRenderDevicePS2::ClearViewport(unsigned int flags, unsigned int colour, float, int) {
  if (g_hackDisableClear) return;
  const int writeMask = GetRenderState(gxRenderState_FrameBufferWriteMask);
  // Cleared depth is 0, whatever layer the viewport draws its 2-D primitives in.
  const std::uint32_t depthConstant = g_depthConstant;
  g_depthConstant = 0;
  const gxScreenVertex a{static_cast<float>(m_viewport.x), static_cast<float>(m_viewport.y), colour, 0.0f, 0.0f};
  const gxScreenVertex b{static_cast<float>(m_viewport.x + m_viewport.width),
                         static_cast<float>(m_viewport.y + m_viewport.height), colour, 0.0f, 0.0f};
  SetRenderState(gxRenderState_TextureStage, 0);
  // A 16-bit target keeps alpha in one bit: FBA sets it for colours at least half opaque.
  const gxRenderSurface* target = GetRenderTarget();
  SetGSRegister(kGS_FBA_1, target != nullptr && target->GetBitsPerPixel() == 16 && (colour >> 24) >= 0x80 ? 1 : 0);
  // All channels, only alpha for a colour of alpha 0, none when the colour is not cleared.
  std::uint32_t mask = static_cast<std::uint32_t>(writeMask);
  // With a full write mask, colour 0x00FFFFFF leaves 0xFF000000, so alpha alone is written.
  // Without flag 1 the mask becomes 0 and the rectangle can touch depth alone.
  if ((colour >> 24) == 0) mask &= 0xFF000000;
  if (!(flags & 1)) mask = 0;
  SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
  SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(mask));
  SetTexture(0, nullptr);
  SetTexture(1, nullptr);
  SetRenderOption(gxRenderOption_DepthTestEnable, false);
  SetRenderOption(gxRenderOption_DepthWriteEnable, (flags & 2) != 0);
  const std::uint64_t test = g_ps2GSRegisterArray[kGS_TEST_1];
  // Bit 0 of TEST switches the alpha test on; left set, it could reject pixels of a transparent
  // clear colour.
  SetGSRegister(kGS_TEST_1, test & ~1ull);
  RenderRect(a, b);
  SetGSRegister(kGS_FBA_1, 0);
  // The saved value was read with the depth test already off, so it goes back before the option
  // turns the test on again.
  SetGSRegister(kGS_TEST_1, test);
  SetRenderOption(gxRenderOption_DepthTestEnable, true);
  g_depthConstant = depthConstant;
  SetRenderState(gxRenderState_FrameBufferWriteMask, writeMask);
  SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
}

// Returns memory in one of three forms. DMAAlign_None gives the bare block; the other types store,
// in the word before the result, how many words it lies past the block start; a DMAAlign_64
// request that fits may get the stolen buffer instead, with no such word written. FreeDMAMem needs
// the same align type to undo this.
void* gxRenderDevicePS2::AllocDMAMemWords(int words, int alignType) {
  const std::size_t wanted = static_cast<std::size_t>(words) * 4;
  if (alignType == DMAAlign_64 && g_stolenDMABufferMemory != nullptr &&
      wanted <= static_cast<std::size_t>(g_stolenDMABufferMemorySize)) {
    return g_stolenDMABufferMemory;
  }
  const int previous = qorMemoryManager::GetAllocationPools();
  if (g_qorMemoryPool != nullptr) {
    qorMemoryManager::SetAllocationPools(qorMemoryPool_DmaTransfer | qorMemoryPool_Normal);
  }
  std::uint32_t* result = nullptr;
  if (alignType == DMAAlign_None) {
    result = static_cast<std::uint32_t*>(gxPS2Internal_AllocateDMABlock(wanted));
  } else {
    const bool q128 = alignType == DMAAlign_Quadword128;
    const std::size_t extraWords = q128 ? 32 : 16;
    auto* block = static_cast<std::uint32_t*>(gxPS2Internal_AllocateDMABlock(wanted + extraWords * 4));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    std::uintptr_t aligned = 0;
    if (q128) {
      // The first address after the block start that lies 16 bytes past a 128-byte boundary.
      aligned = (start & ~std::uintptr_t{127}) + 16;
      // Block start 0x1000 gives 0x1010 at once, while 0x1020 first gives 0x1010, behind the
      // start, and moves on to 0x1090. The shift is at most 128 bytes, the 32 extra words.
      if (aligned <= start) aligned += 128;
    } else {
      // Adding 64 before rounding down moves past the start even when it is aligned, leaving room
      // for the offset word: 0x1000 and 0x1030 both give 0x1040.
      aligned = (start + 64) & ~std::uintptr_t{63};
    }
    result = reinterpret_cast<std::uint32_t*>(aligned);
    result[-1] = static_cast<std::uint32_t>((aligned - start) / 4);
  }
  if (g_qorMemoryPool != nullptr) qorMemoryManager::SetAllocationPools(previous);
  return result;
}

void gxRenderDevicePS2::FreeDMAMem(void* pointer, int alignType) {
  if (pointer == nullptr) return;
  if (alignType != DMAAlign_None && pointer == g_stolenDMABufferMemory) {
    g_dmaBufferMemoryToSteal = 1;
    return;
  }
  void* block = pointer;
  if (alignType != DMAAlign_None) {
    auto* words = static_cast<std::uint32_t*>(pointer);
    block = words - words[-1];
  }
  if (IsRunning()) {
    // A list in flight may still refer to the block, so it waits until BeginFrame comes round to
    // this parity again.
    m_currentDeferred->push_back(block);
  } else {
    gxPS2Internal_FreeDMABlock(block);
  }
}

// Frees at once, so the caller must know that no list still refers to the blocks. Clearing the
// vector keeps a block from being freed twice.
void gxRenderDevicePS2::FreeDeferred(std::vector<void*>& blocks) {
  for (void* block : blocks) gxPS2Internal_FreeDMABlock(block);
  blocks.clear();
}

void gxRenderDevicePS2::FreeAllDeferred() {
  FreeDeferred(m_deferredDMA[0]);
  FreeDeferred(m_deferredDMA[1]);
}
