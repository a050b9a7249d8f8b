// The graphics synthesiser: 4 MiB of local memory, its registers and its rasteriser. The DMA/VIF/VU models
// feed it GIF packets on its three paths; the host back end reads the picture a television would show.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::gs {

constexpr std::uint32_t kPrivilegedBase = 0x12000000;  // PMODE … BGCOLOR, CSR, IMR, BUSDIR, SIGLBLID
constexpr std::uint32_t kPrivilegedEnd = 0x12002000;

// Power-on state: memory cleared, every register zero.
void Reset();

// Privileged registers, by their EE address (0x12000000 PMODE … 0x12001080 SIGLBLID).
void WritePrivileged(std::uint32_t address, std::uint64_t value);
std::uint64_t ReadPrivileged(std::uint32_t address);

// GIF packets (tags and their data) arriving on PATH1 (VU1 XGKICK), PATH2 (VIF1 DIRECT) or PATH3 (GIF
// channel / FIFO). `quadwords` counts 16-byte units; a packet may be split over several calls.
void Transfer(int path, const void* data, std::uint32_t quadwords);

// Local→host read-back: after TRXDIR 1, copies up to `quadwords` of the pixels the transfer read (packed
// as a host→local transfer would send them, the last quadword padded) and returns how many it copied.
std::uint32_t ReadTransfer(void* data, std::uint32_t quadwords);

// The current value of a general register (0x00 PRIM … 0x62 LABEL); 0 for unassigned numbers.
std::uint64_t ReadRegister(std::uint32_t reg);

// One display refresh: toggles CSR.FIELD and raises the VSync event in CSR.
void VSync();

// The picture a television shows now: both read circuits merged by PMODE over BGCOLOR and placed from the
// display origin, 640x448 (NTSC) or 640x512 (PAL), 0xAABBGGRR per pixel (R in the low byte).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
void ComposeDisplay(Picture& picture, bool pal);

}  // namespace platform::gs
