#include "graphics/device/GX_ConsoleText_Playstation2.h"

#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "platform/devfont/DF_Library.h"
#include "platform/devfont/DF_PacketFormat.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kConsoleCellSize = 8;
constexpr int kGsCoordinateRange = 4096;
constexpr int kSubpixels = 16;
constexpr std::uint32_t kConsoleDepth = 0xFFFFFFFFu;  // depth -1
constexpr unsigned int kGsAlpha = 0x80000000u;
constexpr std::uint32_t kDmaTagCnt = 1u << 28;
constexpr std::uint32_t kVifFlusha = 0x13000000u;
constexpr std::uint32_t kVifDirect = 0x50000000u;
// Without a device: the default display.
constexpr int kDefaultDisplayWidth = 640;
constexpr int kDefaultDisplayHeight = 448;
constexpr int kBlockBytes = 256;
constexpr unsigned int kPageAligned = 1;
constexpr unsigned long kXyoffset1 = 0x18;

bool Printable(unsigned char c) {
  return std::isalnum(c) || std::ispunct(c) || c == ' ';
}

}  // namespace

gxxConsoleText_Playstation2::gxxConsoleText_Playstation2(unsigned int** dmaListPointer)
    : m_colour(0), m_gsColour(0), m_dmaListPointer(dmaListPointer), m_fontArea(nullptr) {
  if (g_videoMemorySystemPartition != nullptr) {
    // Below everything the system partition holds, so that nothing else is placed over the font.
    gxVideoMemoryObject* lowest = nullptr;
    for (gxVideoMemoryObject* child : g_videoMemorySystemPartition->GetChildren()) {
      if (lowest == nullptr || child->GetMemoryRange().start < lowest->GetMemoryRange().start) lowest = child;
    }
    m_fontArea = new gxVideoMemoryObject(g_videoMemorySystemPartition);
    m_fontArea->Allocate(static_cast<int>(platform::devfont::kFontBlocks) * kBlockBytes,
                         lowest != nullptr
                             ? gxVideoObjectAllocationContext{lowest, gxVideoObjectPlacement_PlaceBefore, kPageAligned}
                             : gxVideoObjectAllocationContext{g_videoMemorySystemPartition,
                                                              gxVideoObjectPlacement_PlaceAtEnd, kPageAligned});
    m_fontArea->SetName("ConsoleFont");
    m_fontArea->SetFixed(true);
    platform::devfont::SetFontBlock(static_cast<std::uint32_t>(m_fontArea->GetMemoryRange().start / kBlockBytes));
    if (auto* device = dynamic_cast<gxRenderDevicePS2*>(gxRenderDeviceBase::GetInstance())) {
      device->HandleVideoMemoryLayoutChange(m_fontArea);
    }
  }
  SetColor(0xFFFFFFFFu);
}

gxxConsoleText_Playstation2::~gxxConsoleText_Playstation2() {
  if (m_fontArea == nullptr) return;
  const bool partitionAlive = m_fontArea->GetPartition() == g_videoMemorySystemPartition;
  if (!partitionAlive) return;  // the partition went first and took the area with it
  delete m_fontArea;
  if (auto* device = dynamic_cast<gxRenderDevicePS2*>(gxRenderDeviceBase::GetInstance())) {
    device->HandleVideoMemoryLayoutChange(nullptr);
  }
}

void gxxConsoleText_Playstation2::SetColor(unsigned int colour) {
  m_colour = colour;
  const unsigned int swapped = (colour & 0xFF00FF00u) | (colour >> 16 & 0xFF) | (colour & 0xFF) << 16;
  m_gsColour = (swapped & 0xFFFFFFu) | kGsAlpha;
}

gxxConsoleText::FontInfo gxxConsoleText_Playstation2::GetFontInfo() {
  return {kConsoleCellSize, kConsoleCellSize};
}

void gxxConsoleText_Playstation2::Print(int column, int row, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintAtPixelVarArg(column * kConsoleCellSize, row * kConsoleCellSize, format, args);
  va_end(args);
}

void gxxConsoleText_Playstation2::PrintAtPixel(int x, int y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintAtPixelVarArg(x, y, format, args);
  va_end(args);
}

void gxxConsoleText_Playstation2::PrintAtPixelVarArg(int x, int y, const char* format, va_list args) {
  if (format == nullptr || m_dmaListPointer == nullptr || *m_dmaListPointer == nullptr) return;
  // Bounded: longer text is cut at the buffer's end.
  char text[kPrintBufferSize];
  std::vsnprintf(text, sizeof text, format, args);
  const std::size_t length = std::strlen(text);
  if (length == 0) return;
  for (char* p = text; *p != 0; ++p) {
    if (!Printable(static_cast<unsigned char>(*p))) *p = ' ';
  }
  // The display's origin in GS primitive coordinates: the drawing window's offset as the device last set it
  // (the text then starts on a pixel's edge), else the centre of the coordinate range less half the display.
  int width = kDefaultDisplayWidth;
  int height = kDefaultDisplayHeight;
  if (const gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    const gxDisplayModeInfo info = device->GetDisplayModeInfo(-1);
    if (info.width > 0 && info.height > 0) {
      width = info.width;
      height = info.height;
    }
  }
  int originX = (kGsCoordinateRange - width) / 2 * kSubpixels;
  int originY = (kGsCoordinateRange - height) / 2 * kSubpixels;
  const std::uint64_t offset = g_ps2GSRegisterArray[kXyoffset1];
  if (offset != 0) {
    originX = static_cast<int>(offset & 0xFFFF);
    originY = static_cast<int>(offset >> 32 & 0xFFFF);
  }
  const int gsX = originX + x * kSubpixels;
  const int gsY = originY + y * kSubpixels;

  const std::uint32_t room = platform::devfont::TextPacketQuadwords(length);
  std::uint32_t* packet = *m_dmaListPointer;
  // The device's own list checks its room (fatal when the list is full) before anything is written.
  if (m_dmaListPointer == &currentVU1Task) packet = gxPS2Internal_ReserveQuadwords(static_cast<int>(room));
  const platform::devfont::TextPacket written = platform::devfont::PutText(packet, room, gsX, gsY, kConsoleDepth, text);
  auto* bytes = reinterpret_cast<std::uint8_t*>(packet);
  for (std::uint32_t r = 0; r < written.records; ++r) {
    std::memcpy(bytes + platform::devfont::kFirstRecordOffset + r * platform::devfont::kRecordBytes +
                    platform::devfont::kRecordColourOffset,
                &m_gsColour, sizeof m_gsColour);
  }
  // The packet's register writes (the texture, its filtering and clamping, the blend) reach the shadow, so
  // that the device writes its own values again when it needs them.
  const std::uint8_t* state = bytes + platform::devfont::kFirstRecordOffset -
                              platform::devfont::kStateRegisterCount * platform::devfont::kQuadwordBytes;
  for (std::uint32_t i = 0; i < platform::devfont::kStateRegisterCount; ++i) {
    unsigned long value = 0;
    std::uint64_t raw[2];
    std::memcpy(raw, state + i * platform::devfont::kQuadwordBytes, sizeof raw);
    value = raw[0];
    ReportGSRegisterChange(static_cast<unsigned long>(raw[1] & 0xFF), value);
  }
  // The device binds its textures again after the font took the texture registers.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->SetTexture(0, nullptr);
  const std::uint32_t count = written.quadwords;
  packet[0] = kDmaTagCnt | count;
  packet[1] = 0;
  packet[2] = kVifFlusha;
  packet[3] = kVifDirect | count;
  *m_dmaListPointer = packet + (count + 1) * 4;
}
