// The DMA controller: channel 1 walks a tag chain (or a normal block) into VIF1, channel 2 into the GIF's
// PATH3, channel 4 moves a normal block to the image-processing unit's input; each is started by a write of
// D_CHCR with STR set and run to its end at once. Every tag, packet and
// call-stack step is checked: an address outside the program's memory, a third CALL level or a chain
// longer than kMaxChainTags tags or kMaxChainQuadwords of data is a platform failure naming the channel.
#pragma once
#include <cstdint>

namespace platform::dma {

constexpr std::uint32_t kD1_CHCR = 0x10009000;
constexpr std::uint32_t kD1_MADR = 0x10009010;
constexpr std::uint32_t kD1_QWC = 0x10009020;
constexpr std::uint32_t kD1_TADR = 0x10009030;
constexpr std::uint32_t kD1_ASR0 = 0x10009040;
constexpr std::uint32_t kD1_ASR1 = 0x10009050;
constexpr std::uint32_t kD2_CHCR = 0x1000A000;
constexpr std::uint32_t kD4_CHCR = 0x1000B400;
constexpr std::uint32_t kD4_MADR = 0x1000B410;
constexpr std::uint32_t kD4_QWC = 0x1000B420;
constexpr std::uint32_t kD_CTRL = 0x1000E000;
constexpr std::uint32_t kD_STAT = 0x1000E010;
constexpr std::uint32_t kD_PCR = 0x1000E020;
constexpr std::uint32_t kD_SQWC = 0x1000E030;
constexpr std::uint32_t kD_RBSR = 0x1000E040;
constexpr std::uint32_t kD_RBOR = 0x1000E050;
constexpr std::uint32_t kD_STADR = 0x1000E060;
constexpr std::uint32_t kD_ENABLER = 0x1000F520;
constexpr std::uint32_t kD_ENABLEW = 0x1000F590;

// D_CHCR fields.
constexpr std::uint32_t kChcrDirectionFromMemory = 1u << 0;
constexpr std::uint32_t kChcrModeShift = 2;  // 0 normal, 1 chain
constexpr std::uint32_t kChcrAspShift = 4;   // call-stack depth
constexpr std::uint32_t kChcrTte = 1u << 6;  // tags go to the peripheral with their packets
constexpr std::uint32_t kChcrTie = 1u << 7;  // a tag's IRQ bit ends the transfer
constexpr std::uint32_t kChcrStr = 1u << 8;

// DMA tag fields (first 64 bits): QWC 0-15, PCE 26-27, ID 28-30, IRQ 31, ADDR 32-62, SPR 63.
enum TagId : std::uint32_t { kRefe = 0, kCnt = 1, kNext = 2, kRef = 3, kRefs = 4, kCall = 5, kRet = 6, kEnd = 7 };
constexpr std::uint32_t kTagIrq = 1u << 31;
constexpr std::uint32_t kAddressSpr = 1u << 31;  // in TADR/MADR/ASR and the tag's high word: scratchpad

// Tags one start may walk, and quadwords it may move (64 MiB), before the chain counts as never ending.
constexpr std::uint32_t kMaxChainTags = 1u << 20;
constexpr std::uint64_t kMaxChainQuadwords = 1u << 22;

// Where channel 4's blocks go: the image-processing unit's input, which installs itself; a start of channel 4
// with none installed is a platform failure.
using IpuSink = void (*)(const std::uint8_t* data, std::uint32_t bytes);
void SetIpuSink(IpuSink sink);

// The register door: 0x10008000-0x1000EFFF and D_ENABLER/D_ENABLEW.
bool OwnsRegister(std::uint32_t address);
void WriteRegister(std::uint32_t address, std::uint32_t value);
std::uint32_t ReadRegister(std::uint32_t address);

}  // namespace platform::dma
