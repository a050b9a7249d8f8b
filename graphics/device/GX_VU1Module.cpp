#include "graphics/device/GX_VU1Module.h"

#include "files/PK_File.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "platform/ee/EE_Cache.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Graph.h"
#include "platform/vu/VU_Unit.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kVu1MemoryBytes = 16384;
constexpr int kVu1Quadwords = kVu1MemoryBytes / 16;
constexpr int kFrameParameterQuadword = 1023;
constexpr float kRandomDivisor = 432143.22f;
// Buffers 640 wide, 256 lines (PAL) or 224; PSMCT32, depth PSMZ24 with the test value the module passes.
constexpr int kScreenWidth = 640;
constexpr int kPalHeight = 256;
constexpr int kNtscHeight = 224;
constexpr std::uint64_t kPsmct32 = 0;
constexpr std::uint64_t kPsmz24 = 49;
constexpr std::uint64_t kDepthTest = 3;
constexpr std::uint32_t kWordsPerPage = 2048;
// The packets of both buffers go with NLOOP 14: eight draw-environment and six clear register writes.
constexpr std::uint64_t kPacketLoops = 14;
// The circuit that reads the area after both colour buffers and the depth buffer.
constexpr std::uint64_t kDisplayX = 636;
constexpr std::uint64_t kDisplayY = 50;
constexpr std::uint64_t kDisplayMagH = 3;
constexpr std::uint64_t kPmodeAlpha = 0x80;
constexpr int kHalfOffsetCentre = 2048;

// GS privileged registers and the GIF FIFO.
constexpr std::uint32_t kPMODE = 0x12000000;
constexpr std::uint32_t kSMODE2 = 0x12000020;
constexpr std::uint32_t kDISPFB1 = 0x12000070;
constexpr std::uint32_t kDISPLAY1 = 0x12000080;
constexpr std::uint32_t kDISPFB2 = 0x12000090;
constexpr std::uint32_t kDISPLAY2 = 0x120000A0;
constexpr std::uint32_t kBGCOLOR = 0x120000E0;
constexpr std::uint32_t kCSR = 0x12001000;
constexpr std::uint64_t kCsrField = 1u << 13;

// GS general registers of the draw environment and the clear.
constexpr std::uint64_t kPRIM = 0x00, kRGBAQ = 0x01, kXYZ2 = 0x05, kXYOFFSET_1 = 0x18, kPRMODECONT = 0x1A,
                        kSCISSOR_1 = 0x40, kDTHE = 0x45, kCOLCLAMP = 0x46, kTEST_1 = 0x47, kFRAME_1 = 0x4C,
                        kZBUF_1 = 0x4E;
constexpr std::uint64_t kPrimSprite = 6;
constexpr std::uint64_t kOneFloatBits = 0x3F800000;

}  // namespace

// The graphics library's double-buffer set-up, in its own memory order: per buffer a display environment, and
// a GIF packet of the draw environment and the clear (A+D writes).
struct gxVU1AdWrite {
  std::uint64_t data;
  std::uint64_t address;
};
struct gxVU1DisplayEnvironment {
  std::uint64_t pmode, smode2, dispfb, display, bgcolor;
};
struct gxVU1BufferPacket {
  std::uint64_t giftag[2];
  gxVU1AdWrite frame1, zbuf1, xyoffset1, scissor1, prmodecont, colclamp, dthe, test1;  // draw environment
  gxVU1AdWrite testa, prim, rgbaq, xyz2a, xyz2b, testb;                                // clear
};
static_assert(sizeof(gxVU1BufferPacket) == 15 * 16);
struct gxVU1DoubleBuffer {
  int current;
  gxVU1DisplayEnvironment display[2];
  gxVU1BufferPacket buffer[2];
  gxVU1BufferPacket startup;  // buffer 0's packet drawing into the area after the buffers, sent once by Start
  int screenWidth;
  int screenHeight;
};

namespace {

VU1Module* s_module = nullptr;
gxVU1DoubleBuffer s_doubleBuffer;

std::uint32_t Fbp(const gxVU1BufferPacket& packet) {
  return static_cast<std::uint32_t>(packet.frame1.data & 0x1FF);
}

gxVU1AdWrite Ad(std::uint64_t address, std::uint64_t data) {
  return {data, address};
}

// XYOFFSET that puts primitive coordinate 2048 at the screen's centre.
std::uint64_t XyOffset(int width, int height) {
  const std::uint64_t ofx = static_cast<std::uint64_t>(kHalfOffsetCentre - width / 2) << 4;
  const std::uint64_t ofy = static_cast<std::uint64_t>(kHalfOffsetCentre - height / 2) << 4;
  return ofx | (ofy << 32);
}

// The two buffers one after the other, then the depth buffer; buffer i draws at page i x (w x h / 2048) and its
// display environment shows the other buffer, the one the program drew in during the field before.
void sceGsSetDefDBuff(gxVU1DoubleBuffer& db, std::uint64_t psm, int width, int height, std::uint64_t ztest,
                      std::uint64_t zpsm, bool clear, bool interlaced) {
  const std::uint64_t pages = static_cast<std::uint64_t>(width) * height / kWordsPerPage;
  const std::uint64_t fbw = static_cast<std::uint64_t>(width) / 64;
  for (int i = 0; i < 2; ++i) {
    gxVU1DisplayEnvironment& d = db.display[i];
    d.pmode = 0;
    d.smode2 = (interlaced ? 1u : 0u) | 2u;
    d.dispfb = (pages * (1 - i)) | (fbw << 9) | (psm << 15);
    d.display = kDisplayX | (kDisplayY << 12) | (kDisplayMagH << 23) |
                (static_cast<std::uint64_t>(4 * width - 1) << 32) | (static_cast<std::uint64_t>(2 * height - 1) << 44);
    d.bgcolor = 0;
    gxVU1BufferPacket& p = db.buffer[i];
    p.giftag[0] = (clear ? 14u : 8u) | (1ull << 15) | (std::uint64_t{1} << 60);
    p.giftag[1] = 0xE;  // A+D
    p.frame1 = Ad(kFRAME_1, (pages * i) | (fbw << 16) | (psm << 24));
    p.zbuf1 = Ad(kZBUF_1, (pages * 2) | ((zpsm & 0xF) << 24));
    p.xyoffset1 = Ad(kXYOFFSET_1, XyOffset(width, height));
    p.scissor1 =
        Ad(kSCISSOR_1, static_cast<std::uint64_t>(width - 1) << 16 | static_cast<std::uint64_t>(height - 1) << 48);
    p.prmodecont = Ad(kPRMODECONT, 1);
    p.colclamp = Ad(kCOLCLAMP, 1);
    p.dthe = Ad(kDTHE, 0);
    p.test1 = Ad(kTEST_1, (1u << 16) | (ztest << 17));
    // The clear: a sprite over the whole buffer (XYZ2: X in bits 0-15, Y in bits 16-31).
    const std::uint64_t x0 = static_cast<std::uint64_t>(kHalfOffsetCentre - width / 2) << 4;
    const std::uint64_t y0 = static_cast<std::uint64_t>(kHalfOffsetCentre - height / 2) << 4;
    const std::uint64_t x1 = x0 + (static_cast<std::uint64_t>(width) << 4);
    const std::uint64_t y1 = y0 + (static_cast<std::uint64_t>(height) << 4);
    p.testa = Ad(kTEST_1, (1u << 16) | (1u << 17));
    p.prim = Ad(kPRIM, kPrimSprite);
    p.rgbaq = Ad(kRGBAQ, 0);
    p.xyz2a = Ad(kXYZ2, x0 | (y0 << 16));
    p.xyz2b = Ad(kXYZ2, x1 | (y1 << 16));
    p.testb = p.test1;
  }
}

// The draw environment's XYOFFSET with the screen's centre at (x, y), half a pixel lower when `half` is set.
void sceGsSetHalfOffset(gxVU1BufferPacket& packet, int x, int y, bool half) {
  const int width = static_cast<int>((packet.scissor1.data >> 16) & 0x7FF) + 1;
  const int height = static_cast<int>((packet.scissor1.data >> 48) & 0x7FF) + 1;
  const std::uint64_t ofx = static_cast<std::uint64_t>(x - width / 2) << 4;
  const std::uint64_t ofy = (static_cast<std::uint64_t>(y - height / 2) << 4) + (half ? 8 : 0);
  packet.xyoffset1.data = ofx | (ofy << 32);
}

// Sends a packet quadword by quadword through the GIF FIFO, the first tag's NLOOP forced to 14.
void SendToGifFifo(const gxVU1BufferPacket& packet) {
  std::uint64_t quadwords[15][2];
  std::memcpy(quadwords, &packet, sizeof quadwords);
  quadwords[0][0] = (quadwords[0][0] & ~std::uint64_t{0x7FFF}) | kPacketLoops;
  for (const auto& q : quadwords) {
    platform::ee::Write64(platform::ee::kGIF_FIFO, q[0]);
    platform::ee::Write64(platform::ee::kGIF_FIFO, q[1]);
  }
}

// The display's next refresh, when it refreshes and the device's VSync handler counts them.
void WaitForVerticalBlank() {
  if (g_VSyncHandlerID < 0 || platform::ee::InInterrupt()) return;
  const int start = g_displayRefreshCount;
  // With no event queued nothing can ever come: the display is not refreshing yet.
  while (g_displayRefreshCount == start && platform::ee::PendingEvents() > 0) platform::ee::Idle();
}

void CheckSize(const char* file, int size, const char* check) {
  if (size > kVu1MemoryBytes) qorFatalBadData(file, kVu1MemoryBytes, check);
}

constexpr const char* kCodeTooLarge = "code larger than VU1's 16 KiB micro memory";
constexpr const char* kDataTooLarge = "data larger than VU1's 16 KiB data memory";

// Reads a whole file into a buffer rounded up to 8 bytes; null when it does not open.
std::uint8_t* ReadWholeFile(const char* path, int& size, const char* check) {
  pkFile file;
  if (!file.Open(path, "rb")) return nullptr;
  const long bytes = file.Size();
  if (bytes > kVu1MemoryBytes) qorFatalBadData(path, kVu1MemoryBytes, check);
  size = static_cast<int>(bytes < 0 ? 0 : bytes);
  auto* buffer = new std::uint8_t[static_cast<std::size_t>((size + 7) & ~7)]();
  file.Read(buffer, 1, size);
  return buffer;
}

}  // namespace

VU1Module* VU1Module::GetInstance() {
  if (s_module == nullptr) s_module = new VU1Module;
  return s_module;
}

bool VU1Module::Exists() {
  return s_module != nullptr;
}

void VU1Module::Shutdown() {
  delete s_module;
  s_module = nullptr;
}

VU1Module::~VU1Module() {
  FreeCode();
  FreeData();
  delete[] m_savedMicro;
  delete[] m_savedData;
}

void VU1Module::FreeCode() {
  if (m_ownsCode) delete[] reinterpret_cast<const std::uint8_t*>(m_code);
  m_code = nullptr;
  m_codeSize = 0;
}

void VU1Module::FreeData() {
  if (m_ownsData) delete[] m_data;
  m_data = nullptr;
  m_dataSize = 0;
}

bool VU1Module::Load(const char* name) {
  const std::string base = name;
  const bool code = LoadCodeFile((base + ".bin").c_str());
  const bool data = LoadDataFile((base + ".dat").c_str());
  return code && data;
}

bool VU1Module::LoadCodeFile(const char* path) {
  FreeCode();
  m_ownsCode = true;
  int size = 0;
  std::uint8_t* buffer = ReadWholeFile(path, size, kCodeTooLarge);
  if (buffer == nullptr) return false;
  m_code = reinterpret_cast<const std::uint32_t*>(buffer);
  m_codeSize = size;
  return true;
}

bool VU1Module::LoadDataFile(const char* path) {
  FreeData();
  m_ownsData = true;
  int size = 0;
  std::uint8_t* buffer = ReadWholeFile(path, size, kDataTooLarge);
  if (buffer == nullptr) return false;
  m_data = buffer;
  m_dataSize = size;
  return true;
}

bool VU1Module::LoadCodeFile(const std::uint32_t* words, int size) {
  CheckSize(nullptr, size, kCodeTooLarge);
  FreeCode();
  m_code = words;
  m_codeSize = size < 0 ? 0 : size;
  m_ownsCode = false;
  return true;
}

bool VU1Module::LoadDataFile(const void* data, int size) {
  CheckSize(nullptr, size, kDataTooLarge);
  FreeData();
  m_data = static_cast<const std::uint8_t*>(data);
  m_dataSize = size < 0 ? 0 : size;
  m_ownsData = false;
  return true;
}

void VU1Module::Start() {
  VU1Module& m = *GetInstance();
  // VU1 programs run to their end when started: the unit is never busy when the EE looks.
  if (m.m_savedMicro == nullptr) {
    m.m_savedMicro = new std::uint8_t[kVu1MemoryBytes];
    m.m_savedData = new std::uint8_t[kVu1MemoryBytes];
    platform::vu::ReadMemory(platform::vu::kVu1MicroAddress, m.m_savedMicro, kVu1MemoryBytes);
    platform::vu::ReadMemory(platform::vu::kVu1DataAddress, m.m_savedData, kVu1MemoryBytes);
  }
  videoInit(&s_doubleBuffer, m.m_pal, m.m_interlaced);
  m.m_frameCounter = 0;
  if (m.m_codeSize > 0) platform::vu::WriteMemory(platform::vu::kVu1MicroAddress, m.m_code, m.m_codeSize);
  if (m.m_dataSize > 0) {
    static const std::uint8_t s_zeros[kVu1MemoryBytes] = {};
    platform::vu::WriteMemory(platform::vu::kVu1DataAddress, s_zeros, m.m_dataSize);
    platform::vu::WriteMemory(platform::vu::kVu1DataAddress, m.m_data, m.m_dataSize);
  }
  const float random = static_cast<float>(std::rand()) / kRandomDivisor;
  std::memcpy(&m.m_frameParameters[2], &random, sizeof random);
  m.m_frameParameters[3] = static_cast<std::uint32_t>(m.m_parameter);
  m.WriteFrameParameters();
  FlushCache(0);
  SendToGifFifo(s_doubleBuffer.startup);
  m.m_running = true;
}

void VU1Module::WriteFrameParameters() {
  platform::vu::WriteMemory(platform::vu::kVu1DataAddress + kFrameParameterQuadword * 16, m_frameParameters, 16);
}

void VU1Module::DoFrame() {
  VU1Module& m = *GetInstance();
  if (m.m_savedMicro == nullptr) return;
  const int field = (platform::ee::Read64(kCSR) & kCsrField) ? 1 : 0;
  gxVU1DoubleBuffer& db = s_doubleBuffer;
  sceGsSetHalfOffset(db.buffer[field], kHalfOffsetCentre, kHalfOffsetCentre, field == 0);
  GsSwapDBuff(&db, field);
  m.m_frameParameters[0] = Fbp(db.buffer[field == 1 ? 0 : 1]);
  m.m_frameParameters[1] = Fbp(db.buffer[field == 1 ? 1 : 0]);
  m.m_frameParameters[3] = static_cast<std::uint32_t>(m.m_parameter);
  m.WriteFrameParameters();
  platform::vu::WriteCMSAR1(0);
  ++m.m_frameCounter;
}

void VU1Module::Stop() {
  VU1Module& m = *GetInstance();
  if (m.m_savedMicro != nullptr) {
    platform::vu::WriteMemory(platform::vu::kVu1MicroAddress, m.m_savedMicro, kVu1MemoryBytes);
    delete[] m.m_savedMicro;
    m.m_savedMicro = nullptr;
  }
  if (m.m_savedData != nullptr) {
    platform::vu::WriteMemory(platform::vu::kVu1DataAddress, m.m_savedData, kVu1MemoryBytes);
    delete[] m.m_savedData;
    m.m_savedData = nullptr;
  }
  FlushCache(0);
  m.m_running = false;
}

void VU1Module::ClearScreen() {
  SendToGifFifo(s_doubleBuffer.buffer[0]);
  SendToGifFifo(s_doubleBuffer.buffer[1]);
}

void VU1Module::LoadVU1Data(int index, const std::uint32_t value[4]) {
  if (index < 0 || index >= kVu1Quadwords) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "VU1Module: LoadVU1Data of quadword %d, outside VU1's data memory (0-%d)\n", index, kVu1Quadwords - 1));
    qorFatalErrorMinimal();
  }
  if (m_savedData == nullptr) return;
  platform::vu::WriteMemory(platform::vu::kVu1DataAddress + static_cast<std::uint32_t>(index) * 16, value, 16);
}

void VU1Module::videoInit(gxVU1DoubleBuffer* buffer, bool pal, bool interlaced) {
  buffer->screenWidth = kScreenWidth;
  buffer->screenHeight = pal ? kPalHeight : kNtscHeight;
  const int width = buffer->screenWidth, height = buffer->screenHeight;
  WaitForVerticalBlank();
  sceGsResetGraph(0, interlaced ? 1 : 0, pal ? 3 : 2, 1);
  sceGsSetDefDBuff(*buffer, kPsmct32, width, height, kDepthTest, kPsmz24, true, interlaced);
  for (gxVU1BufferPacket& packet : buffer->buffer) packet.rgbaq.data |= kOneFloatBits << 32;
  const std::uint64_t pmode = 1u | 2u | (1u << 2) | (kPmodeAlpha << 8);  // EN1, EN2, CRTMD 1, ALP
  buffer->display[0].pmode = buffer->display[1].pmode = pmode;
  buffer->startup = buffer->buffer[0];
  const std::uint64_t after = static_cast<std::uint64_t>(width) * height * 3 / kWordsPerPage;
  buffer->startup.frame1.data = (buffer->startup.frame1.data & ~std::uint64_t{0x1FF}) | after;
  buffer->current = 0;
}

void VU1Module::GsSwapDBuff(gxVU1DoubleBuffer* buffer, int field) {
  buffer->current = field & 1;
  const gxVU1DisplayEnvironment& d = buffer->display[buffer->current];
  platform::ee::Write64(kPMODE, d.pmode);
  platform::ee::Write64(kSMODE2, d.smode2);
  platform::ee::Write64(kDISPFB2, d.dispfb);
  platform::ee::Write64(kDISPLAY2, d.display);
  platform::ee::Write64(kBGCOLOR, d.bgcolor);
  const std::uint64_t width = static_cast<std::uint64_t>(buffer->screenWidth);
  const std::uint64_t height = static_cast<std::uint64_t>(buffer->screenHeight);
  platform::ee::Write64(kDISPFB1, ((width / 64) << 9) | (width * height * 3 / kWordsPerPage));
  platform::ee::Write64(kDISPLAY1, kDisplayX | (kDisplayY << 12) | (kDisplayMagH << 23) | ((4 * width - 1) << 32) |
                                       ((2 * height - 1) << 44));
  SendToGifFifo(buffer->buffer[buffer->current]);
}
