/*
 * Turns a frame buffer's size, window, scale and offset into register values for the GS read
 * circuits, and writes them to the hardware at a flip. Setup fills an environment in memory; the
 * flip adjusts it, derives the blank screen from it, writes it out and records it as current. When
 * changes on VSync are enabled, the flip also queues two variants with interrupts disabled, and
 * the queue function writes one of them per call until the shared counter reaches 2.
 */
#include "graphics/device/GX_GSDisplayEnvironment.h"

#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_GSSurfaceInfo.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "platform/ee/EE_Cache.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"

#include <algorithm>
#include <cstring>

namespace gxPS2Internal_40HzDisplayOffsets {
const unsigned char g_alpha[2][3] = {{0, 128, 0}, {0, 128, 0}};
const int g_offset1[2][3] = {{0, 0, 0}, {0, 0, 0}};
const int g_offset2[2][3] = {{0, 1, 1}, {1, 1, 2}};
}  // namespace gxPS2Internal_40HzDisplayOffsets

namespace {

// GS privileged registers.
constexpr std::uint32_t kDispPMODE = 0x12000000;
constexpr std::uint32_t kDispSMODE2 = 0x12000020;
constexpr std::uint32_t kDispDISPFB1 = 0x12000070;
constexpr std::uint32_t kDispDISPLAY1 = 0x12000080;
constexpr std::uint32_t kDispDISPFB2 = 0x12000090;
constexpr std::uint32_t kDispDISPLAY2 = 0x120000A0;
constexpr std::uint32_t kDispBGCOLOR = 0x120000E0;

// The display origin of every mode: 638 video clocks, 50 raster lines; 2,560 clocks a line.
constexpr int kOriginX = 638;
constexpr int kOriginY = 50;
constexpr float kClocksPerLine = 2560.0f;

// A bit field of a 64-bit register value.
struct Field {
  int shift;
  int bits;
  std::uint64_t Get(std::uint64_t v) const { return (v >> shift) & ((1ull << bits) - 1); }
  // Replaces the field and leaves the other bits alone. Bits of f beyond the width are dropped, so
  // a value that is too large wraps instead of spilling into the next field: 5 in the two-bit MAGV
  // becomes 1.
  void Set(std::uint64_t& v, std::uint64_t f) const {
    const std::uint64_t mask = ((1ull << bits) - 1) << shift;
    v = (v & ~mask) | ((f << shift) & mask);
  }
};
constexpr Field kEN1{0, 1}, kEN2{1, 1}, kCRTMD{2, 3}, kMMOD{5, 1}, kAMOD{6, 1}, kSLBG{7, 1}, kALP{8, 8};
constexpr Field kINT{0, 1}, kFFMD{1, 1}, kDPMS{2, 2};
constexpr Field kFBP{0, 9}, kFBW{9, 6}, kDispPSM{15, 5}, kDBX{32, 11}, kDBY{43, 11};
constexpr Field kDX{0, 12}, kDY{12, 11}, kMAGH{23, 4}, kMAGV{27, 2}, kDW{32, 12}, kDH{44, 11};

int ClampInt(int v, int low, int high) {
  return std::min(std::max(v, low), high);
}

}  // namespace

gxGSDisplayEnvironment g_blankDisplayEnvironment;
gxGSDisplayEnvironment g_currentDisplayEnvironment;
gxGSDisplayEnvironment g_vsyncDisplayEnvironment[2];
// Index of the next queued environment. 2 means that nothing is queued, which is also the state at
// start-up.
volatile int g_vsyncDisplayCounter = 2;
bool g_gxPS2Internal_enableDisplayChangeOnVSync = false;
bool g_ps2Internal_disableDisplayBlending = false;
bool g_gxPS2_showDropFramesViaBorderColor = false;
unsigned char g_ps2Internal_dualFieldAlphaBlend = 0;

// Copies two 32-bit words, the low one first, so no 64-bit load touches an address that may not be
// 8-aligned. The words 1 and 2 give 0x200000001.
std::uint64_t GetDoubleWordFromUnalignedMemory(const void* at) {
  std::uint32_t words[2];
  std::memcpy(words, at, sizeof words);
  return words[0] | static_cast<std::uint64_t>(words[1]) << 32;
}

void SetupDisplayEnvironment(gxFrameBuffer* frameBuffer, gxGSDisplayEnvironment* env, const gxGSSurfaceInfo* info) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // Without a device the mode is all zero, so frameMode is false and the single-circuit branch
  // below is taken.
  const gxDisplayModeInfo mode = device ? device->GetDisplayModeInfo(-1) : gxDisplayModeInfo{};
  *env = gxGSDisplayEnvironment{};
  // The read circuit's defaults for the mode.
  kCRTMD.Set(env->pmode, 1);
  kMMOD.Set(env->pmode, 1);
  kAMOD.Set(env->pmode, 1);
  kINT.Set(env->smode2, 1);
  kDPMS.Set(env->smode2, 0);
  kDispPSM.Set(env->dispfb, static_cast<std::uint64_t>(info->framePSM));
  kFBP.Set(env->dispfb, static_cast<std::uint64_t>(info->frameBase));
  // FBW counts units of 64 pixels, rounded up: 640 gives 10 and 650 gives 11.
  kFBW.Set(env->dispfb, static_cast<std::uint64_t>((info->width + 63) / 64));
  if (mode.frameMode) {
    // Circuit 1 inherits the format, base and width set so far, so this copy has to come after
    // them. The position fields are written to both circuits further down.
    env->dispfb1 = env->dispfb;
    env->display1 = env->display;
    kEN1.Set(env->pmode, 1);
    kEN2.Set(env->pmode, 1);
    kALP.Set(env->pmode, 0x80);
    kFFMD.Set(env->smode2, 0);
  } else {
    kEN1.Set(env->pmode, 0);
    kEN2.Set(env->pmode, 1);
    kALP.Set(env->pmode, 0);
    kSLBG.Set(env->pmode, 0);
    kFFMD.Set(env->smode2, 1);
  }
  const mlVector2D scale = frameBuffer->GetDisplayScale();
  const mlVector2D offset = frameBuffer->GetDisplayOffset();
  mlVector2D topLeft, bottomRight;
  frameBuffer->GetDisplayWindow(topLeft, bottomRight);
  const float w = static_cast<float>(info->width), h = static_cast<float>(info->height);
  // Video clocks per pixel, cut to a whole number: at scale 1 a 640-wide buffer gets 2560 / 640 =
  // 4 and a 512-wide one 5. MAGH stores the value less one in four bits, hence the range 1 to 16;
  // MAGV has two bits, hence 1 to 4.
  const int magH =
      static_cast<int>(std::clamp(kClocksPerLine * scale.x / static_cast<float>(frameBuffer->GetWidth()), 1.0f, 16.0f));
  const int magV = static_cast<int>(std::clamp(scale.y, 1.0f, 4.0f));
  // Sizes are in magnified units, 640 * 4 = 2560 clocks for a full line. The registers hold the
  // size less one, so the lower limit of 1 keeps DW from going below zero and 4096 still fits its
  // 12 bits.
  const int dw = ClampInt(static_cast<int>(w * (bottomRight.x - topLeft.x)) * magH, 1, 4096);
  const int dh = ClampInt(static_cast<int>(h * (bottomRight.y - topLeft.y)) * magV, 1, 2048);
  // The window's corner moves the display position as well as the read position below, so a
  // cropped picture stays where it was on the screen. With a left edge of 0.25 on a 640-wide
  // buffer at four clocks a pixel, DBX is 160 and DX is 638 + 4 * 160 = 1278.
  const int dx = (static_cast<int>(static_cast<float>(magH) * (offset.x + topLeft.x * w)) + kOriginX) & 0xFFF;
  const int dy = (static_cast<int>(static_cast<float>(magV) * (offset.y + topLeft.y * h)) + kOriginY) & 0x7FF;
  const int dbx = static_cast<int>(topLeft.x * w) & 0x7FF;
  const int dby = static_cast<int>(topLeft.y * h) & 0x7FF;
  for (std::uint64_t* display : {&env->display, &env->display1}) {
    kDX.Set(*display, static_cast<std::uint64_t>(dx));
    kDY.Set(*display, static_cast<std::uint64_t>(dy));
    kMAGH.Set(*display, static_cast<std::uint64_t>(magH - 1));
    kMAGV.Set(*display, static_cast<std::uint64_t>(magV - 1));
  }
  for (std::uint64_t* dispfb : {&env->dispfb, &env->dispfb1}) {
    kDBX.Set(*dispfb, static_cast<std::uint64_t>(dbx));
    kDBY.Set(*dispfb, static_cast<std::uint64_t>(dby));
  }
  if (mode.frameMode) {
    // The main circuit reads one line lower: the 50% blend of the circuits averages neighbouring lines.
    kDW.Set(env->display, static_cast<std::uint64_t>(dw - 1));
    kDW.Set(env->display1, static_cast<std::uint64_t>(dw - 1));
    // Starting one line lower, the main circuit must also stop one line earlier, or it would read
    // past the window. For 448 lines circuit 1 covers rows 0 to 447 (DH 447) and the main circuit
    // rows 1 to 447 (DH 446).
    kDH.Set(env->display, static_cast<std::uint64_t>(dh - 2));
    kDH.Set(env->display1, static_cast<std::uint64_t>(dh - 1));
    kDBY.Set(env->dispfb, static_cast<std::uint64_t>(dby + 1));
  } else {
    // The half-height frame is shown in both fields.
    kDW.Set(env->display, static_cast<std::uint64_t>(dw - 1));
    // Doubling fills the full raster: 224 lines give a DH of 447.
    kDH.Set(env->display, static_cast<std::uint64_t>(2 * dh - 1));
  }
  FlushCache(0);
}

void gxPS2Internal_ApplyHardwareDisplayRegisters(gxGSDisplayEnvironment* env) {
  platform::ee::Write64(kDispPMODE, env->pmode);
  platform::ee::Write64(kDispSMODE2, env->smode2);
  platform::ee::Write64(kDispDISPFB2, env->dispfb);
  platform::ee::Write64(kDispDISPLAY2, env->display);
  // The frame-rate indicator owns the border colour while it shows dropped frames.
  if (!g_gxPS2_showDropFramesViaBorderColor) platform::ee::Write64(kDispBGCOLOR, env->bgcolor);
  platform::ee::Write64(kDispDISPLAY1, env->display1);
  platform::ee::Write64(kDispDISPFB1, env->dispfb1);
  // The queued VSync writes do not update this copy, so it describes the last flip and not the
  // refreshes after it.
  g_currentDisplayEnvironment = *env;
}

void gxPS2Internal_SetHardwareDisplayEnvironment(gxGSDisplayEnvironment* env) {
  if (env != nullptr) {
    // The blank screen is the last real environment with circuit 1 weighted 0 and the background
    // colour in place of circuit 2. Timing and position therefore stay the same when a later call
    // passes null.
    g_blankDisplayEnvironment = *env;
    kALP.Set(g_blankDisplayEnvironment.pmode, 0);
    kSLBG.Set(g_blankDisplayEnvironment.pmode, 1);
  } else {
    env = &g_blankDisplayEnvironment;
  }
  // The weight of circuit 1 becomes a settable one, and that circuit moves down a line. At the
  // initial value of 0 circuit 1 adds nothing to the picture.
  if (g_ps2Internal_disableDisplayBlending) {
    kALP.Set(env->pmode, g_ps2Internal_dualFieldAlphaBlend);
    kDY.Set(env->display1, kDY.Get(env->display1) + 1);
  }
  // Both heights lose two more lines, edited in place in the environment being shown: a DH of 447
  // becomes 445.
  kDH.Set(env->display1, kDH.Get(env->display1) - 2);
  kDH.Set(env->display, kDH.Get(env->display) - 2);
  if (g_gxPS2Internal_enableDisplayChangeOnVSync) {
    using namespace gxPS2Internal_40HzDisplayOffsets;
    gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
    gxRenderScheme* scheme = device ? device->GetRenderScheme() : nullptr;
    const int row = scheme && scheme->GetDisplayFieldType() == 0 ? 1 : 0;
    // The interrupt must never see the entries half written.
    const int wasEnabled = DIntr();
    g_vsyncDisplayEnvironment[0] = g_vsyncDisplayEnvironment[1] = *env;
    // Arms the queue. It belongs inside the section with interrupts off, because the interrupt
    // picks its entry by this counter.
    g_vsyncDisplayCounter = 0;
    // The queued copies were taken before this step, so every table offset counts from the same
    // base and they do not add up. In row 1 a main DY of 50 becomes 51 at the flip, then 51 and 52
    // on the two refreshes.
    kDY.Set(env->display1, kDY.Get(env->display1) + static_cast<std::uint64_t>(g_offset1[row][0]));
    kDY.Set(env->display, kDY.Get(env->display) + static_cast<std::uint64_t>(g_offset2[row][0]));
    for (int entry = 0; entry < 2; ++entry) {
      gxGSDisplayEnvironment& queued = g_vsyncDisplayEnvironment[entry];
      // Both rows give 128 and then 0: the first refresh blends the circuits, the second shows the
      // main circuit without circuit 1.
      kALP.Set(queued.pmode, g_alpha[row][entry + 1]);
      kDY.Set(queued.display1, kDY.Get(queued.display1) + static_cast<std::uint64_t>(g_offset1[row][entry + 1]));
      kDY.Set(queued.display, kDY.Get(queued.display) + static_cast<std::uint64_t>(g_offset2[row][entry + 1]));
    }
    // Interrupts come back only if they were on before, so a caller that had them disabled keeps
    // them disabled.
    if (wasEnabled) EIntr();
  }
  gxPS2Internal_ApplyHardwareDisplayRegisters(env);
}

void gxPS2Internal_ApplyQueuedDisplayEnvironment() {
  // Both entries have been used, or no flip has queued any, so the registers keep what they hold.
  if (g_vsyncDisplayCounter >= 2) return;
  const gxGSDisplayEnvironment& env = g_vsyncDisplayEnvironment[g_vsyncDisplayCounter];
  platform::ee::Write64(kDispDISPLAY1, GetDoubleWordFromUnalignedMemory(&env.display1));
  platform::ee::Write64(kDispDISPLAY2, GetDoubleWordFromUnalignedMemory(&env.display));
  platform::ee::Write64(kDispPMODE, GetDoubleWordFromUnalignedMemory(&env.pmode));
  g_vsyncDisplayCounter = g_vsyncDisplayCounter + 1;
}
