/*
 * Builds the GS drawing state of a render target and sends it as register packets through the
 * device's display list. Setup derives frame, depth, scissor and test values from the surface info
 * into an environment in memory. Sending makes an environment current, keeps the replaced one for
 * a single level of restore, and overlays the device's write masks and the current primitive
 * offsets on what goes out. A packet object reserves its space first and completes its header when
 * it goes out of scope.
 */
#include "graphics/device/GX_GSRenderEnvironment.h"

#include "graphics/device/GX_GSSurfaceInfo.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"

#include <cstring>

namespace {

// GS registers of the two contexts, in the environment's pair order.
constexpr std::uint64_t kContextRegisters[2][gxGSRenderEnvironment::kPairsPerContext] = {
    {0x4C, 0x4E, 0x18, 0x40, 0x1A, 0x46, 0x45, 0x47},
    {0x4D, 0x4F, 0x19, 0x41, 0x1A, 0x46, 0x45, 0x48},
};
constexpr unsigned long kEnvPRMODE = 0x1B;
constexpr unsigned long kEnvPRMODECONT = 0x1A;
constexpr unsigned long kEnvTEXFLUSH = 0x3F;
constexpr std::uint64_t kPrmodeGouraudBlend = 0x48;  // IIP 1, ABE 1
constexpr std::uint64_t kEnvGifAD = 0xE;
constexpr std::uint32_t kEnvDmaCnt = 0x10000000;
constexpr std::uint32_t kEnvVifFlushA = 0x13000000;
constexpr std::uint32_t kEnvVifDirect = 0x50000000;
constexpr gxRenderState kRenderStateTextureStage = static_cast<gxRenderState>(16);
constexpr int kTextureRenderSwitch = 12;
constexpr int kGSPageBytes = 8192;

// Field positions.
constexpr int kFrameFBW = 16, kFramePSM = 24, kFrameFBMSK = 32;
constexpr int kZbufPSM = 24, kZbufZMSK = 32;
constexpr int kXyoffsetOFY = 32;
constexpr int kScissorSCAX1 = 16, kScissorSCAY0 = 32, kScissorSCAY1 = 48;
constexpr int kTestZTE = 16, kTestZTST = 17;
constexpr std::uint64_t kZtstAlways = 1, kZtstGEqual = 2;

// XYOFFSET counts sixteenths of a pixel, so the added 8 shifts by half a pixel. An offset of 27648
// (1728 pixels) is written as 27656. Each half is cut to 16 bits.
std::uint64_t RenderXyoffset() {
  const auto ofx = static_cast<std::uint64_t>(static_cast<int>(g_renderPrimitiveOffsetX + 8.0f)) & 0xFFFF;
  const auto ofy = static_cast<std::uint64_t>(static_cast<int>(g_renderPrimitiveOffsetY + 8.0f)) & 0xFFFF;
  return ofx | ofy << kXyoffsetOFY;
}

// A GS register packet in the device's list: DMA tag CNT, FLUSHA, DIRECT, GIF tag A+D, then the pairs.
class RegisterPacket {
 public:
  // Two quadwords are kept free for the header, so the pairs start eight words in. The caller must
  // add as many pairs as it reserved; Add does not check.
  explicit RegisterPacket(int pairs)
      : m_start(gxPS2Internal_ReserveQuadwords(pairs + 2)), m_at(m_start + 8), m_count(0) {}
  void Add(unsigned long reg, std::uint64_t value) {
    std::memcpy(m_at, &value, 8);
    const std::uint64_t r = reg;
    std::memcpy(m_at + 2, &r, 8);
    m_at += 4;
    ++m_count;
    unsigned long reported = value;
    ReportGSRegisterChange(reg, reported);
  }
  // The header is written last because it needs the final count. The DMA tag and DIRECT both count
  // the GIF tag as well as the pairs, so 11 pairs give 12 quadwords; the GIF tag itself counts the
  // 11 loops of one register each.
  ~RegisterPacket() {
    const std::uint32_t count = static_cast<std::uint32_t>(m_count);
    m_start[0] = kEnvDmaCnt | (count + 1);
    m_start[1] = 0;
    m_start[2] = kEnvVifFlushA;
    m_start[3] = kEnvVifDirect | (count + 1);
    const std::uint64_t gifTag = count | 1ull << 15 | 1ull << 60;
    std::memcpy(m_start + 4, &gifTag, 8);
    std::memcpy(m_start + 6, &kEnvGifAD, 8);
  }

 private:
  std::uint32_t* m_start;
  std::uint32_t* m_at;
  int m_count;
};

// The value for PRMODECONT: 1 takes the primitive attributes from PRIM, 0 from PRMODE. The PRMODE
// value sent here has its texture bit clear, so 0 draws untextured.
std::uint64_t TextureRenderSwitch() {
  return gxPerformanceManager::GetSwitch(static_cast<gxPerformanceSwitch>(kTextureRenderSwitch)) ? 1 : 0;
}

}  // namespace

gxGSRenderEnvironment g_renderEnvironment;
gxGSRenderEnvironment g_renderEnvironmentSave;

void SetupRenderEnvironment(gxGSRenderEnvironment* env, const gxGSSurfaceInfo* info) {
  std::memset(env, 0, sizeof *env);
  // Sixteen loops, for two contexts of eight pairs.
  env->gifTag[0] = 16 | 1ull << 15 | 1ull << 60;
  env->gifTag[1] = kEnvGifAD;
  const auto width = static_cast<std::uint64_t>(info->width);
  const auto height = static_cast<std::uint64_t>(info->height);
  // A page is 64 pixels wide, so it holds 32 lines at four bytes a pixel and 64 at two. An unset
  // pixel size counts as four bytes, which also avoids dividing by zero.
  const int framePageLines = kGSPageBytes / (64 * (info->bytesPerPixel > 0 ? info->bytesPerPixel : 4));
  const std::uint64_t pagesAfterFrame =
      ((width + 63) / 64) * ((height + static_cast<std::uint64_t>(framePageLines) - 1) / framePageLines);
  for (int c = 0; c < 2; ++c) {
    gxGSRenderEnvironment::Pair* p = env->context[c];
    // The table follows the order of the pair enum; changing one without the other would send
    // values to the wrong registers.
    for (int i = 0; i < gxGSRenderEnvironment::kPairsPerContext; ++i) p[i].reg = kContextRegisters[c][i];
    p[gxGSRenderEnvironment::kFrame].value = ((info->framePSM & 0x3F) & 0xFull) << kFramePSM | ((width + 63) / 64)
                                                                                                   << kFrameFBW;
    p[gxGSRenderEnvironment::kZbuf].value =
        (pagesAfterFrame & 0x1FF) | (static_cast<std::uint64_t>(info->depthPSM) & 0xF) << kZbufPSM;
    p[gxGSRenderEnvironment::kXyoffset].value =
        (((2048 - width / 2) * 16) & 0xFFFF) | (((2048 - height / 2) * 16) & 0xFFFF) << kXyoffsetOFY;
    p[gxGSRenderEnvironment::kScissor].value =
        ((width - 1) & 0x7FF) << kScissorSCAX1 | 0ull << kScissorSCAY0 | ((height - 1) & 0x7FF) << kScissorSCAY1;
    p[gxGSRenderEnvironment::kPrmodecont].value = 1;
    p[gxGSRenderEnvironment::kColclamp].value = 1;
    // Bit 1 is set in the 16-bit modes (0x0A, 0x3A) and clear in the 24 and 32-bit ones, so
    // dithering is on just where colour precision is low.
    p[gxGSRenderEnvironment::kDthe].value = (info->framePSM & 2) ? 1 : 0;
    p[gxGSRenderEnvironment::kTest].value = 1ull << kTestZTE | kZtstGEqual << kTestZTST;
    // The surface's own base and storage mode, writing every bit.
    std::uint64_t& frame = p[gxGSRenderEnvironment::kFrame].value;
    // Clears the base, storage mode and write mask but keeps the buffer width set above. A zero
    // FBMSK protects no bits.
    frame = (frame & ~(0x1FFull | 0x3Full << kFramePSM | 0xFFFFFFFFull << kFrameFBMSK)) |
            (static_cast<std::uint64_t>(info->frameBase) & 0x1FF) |
            (static_cast<std::uint64_t>(info->framePSM) & 0x3F) << kFramePSM;
    p[gxGSRenderEnvironment::kXyoffset].value = RenderXyoffset();
  }
  gxGSRenderEnvironment::Pair* c1 = env->context[0];
  // Without a depth buffer ZMSK stops depth writes, which would otherwise land in memory belonging
  // to something else, and the test passes every pixel.
  if (info->hasDepth) {
    c1[gxGSRenderEnvironment::kZbuf].value = (static_cast<std::uint64_t>(info->depthBase) & 0x1FF) |
                                             (static_cast<std::uint64_t>(info->depthPSM) & 0xF) << kZbufPSM;
    c1[gxGSRenderEnvironment::kTest].value = 1ull << kTestZTE | kZtstGEqual << kTestZTST;
  } else {
    c1[gxGSRenderEnvironment::kZbuf].value = 1ull << kZbufZMSK;
    c1[gxGSRenderEnvironment::kTest].value = 1ull << kTestZTE | kZtstAlways << kTestZTST;
  }
  // Both contexts draw into the same target, so the second takes over the depth setup of the
  // first.
  env->context[1][gxGSRenderEnvironment::kZbuf].value = c1[gxGSRenderEnvironment::kZbuf].value;
  env->context[1][gxGSRenderEnvironment::kTest].value = c1[gxGSRenderEnvironment::kTest].value;
}

void SetHardwareRenderEnvironment(const gxGSRenderEnvironment* env) {
  if (env != nullptr) {
    // One level deep: a second non-null call overwrites the saved contexts, so nested changes
    // cannot be unwound by repeated nulls. The GIF tag is not part of the save.
    std::memcpy(g_renderEnvironmentSave.context, g_renderEnvironment.context, sizeof g_renderEnvironment.context);
    g_renderEnvironment = *env;
  } else {
    std::memcpy(g_renderEnvironment.context, g_renderEnvironmentSave.context, sizeof g_renderEnvironment.context);
    env = &g_renderEnvironmentSave;
  }
  // Local copies, so the device's masks go into the packet and not into the stored environments.
  std::uint64_t frame[2] = {env->context[0][gxGSRenderEnvironment::kFrame].value,
                            env->context[1][gxGSRenderEnvironment::kFrame].value};
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // The write mask is read per texture stage, and the stage is itself a render state. It is
    // switched for each context and then put back, or later state calls would reach the wrong
    // stage.
    const int stage = device->GetRenderState(kRenderStateTextureStage);
    for (int c = 0; c < 2; ++c) {
      device->SetRenderState(kRenderStateTextureStage, c);
      const auto mask = static_cast<std::uint32_t>(device->GetRenderState(gxRenderState_FrameBufferWriteMask));
      // The device's mask marks bits to write, FBMSK marks bits to protect, hence the inversion:
      // 0x00FFFFFF becomes 0xFF000000 and leaves alpha untouched.
      frame[c] = (frame[c] & 0xFFFFFFFFull) | static_cast<std::uint64_t>(~mask) << kFrameFBMSK;
    }
    device->SetRenderState(kRenderStateTextureStage, stage);
  }
  const std::uint64_t xyoffset = RenderXyoffset();
  // Four registers for each of two contexts plus three shared ones. The environment's COLCLAMP,
  // DTHE and TEST pairs are not among them.
  RegisterPacket packet(11);
  for (int c = 0; c < 2; ++c) {
    const gxGSRenderEnvironment::Pair* p = env->context[c];
    packet.Add(static_cast<unsigned long>(p[gxGSRenderEnvironment::kFrame].reg), frame[c]);
    packet.Add(static_cast<unsigned long>(p[gxGSRenderEnvironment::kZbuf].reg), p[gxGSRenderEnvironment::kZbuf].value);
    packet.Add(static_cast<unsigned long>(p[gxGSRenderEnvironment::kXyoffset].reg), xyoffset);
    packet.Add(static_cast<unsigned long>(p[gxGSRenderEnvironment::kScissor].reg),
               p[gxGSRenderEnvironment::kScissor].value);
  }
  packet.Add(kEnvPRMODE, kPrmodeGouraudBlend);
  packet.Add(kEnvPRMODECONT, TextureRenderSwitch());
  // Drops texels the GS has buffered, so a texture read from memory that was just drawn to is
  // fetched anew.
  packet.Add(kEnvTEXFLUSH, 0);
}

void gxPS2Internal_SetDefaultRegisters_PRMODE_PRMODECONT() {
  RegisterPacket packet(2);
  packet.Add(kEnvPRMODE, kPrmodeGouraudBlend);
  packet.Add(kEnvPRMODECONT, TextureRenderSwitch());
}
