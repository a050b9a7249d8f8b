/*
 * Writing a channel's CHCR with STR set runs the transfer at once, inside WriteRegister:
 * StartChannel checks the request, then sends one block or has WalkChain follow the tags.
 * DmaMemory turns each address into host memory, SendPacket hands the data to VIF1, the IPU sink
 * or GIF path 3, and FinishChannel clears STR and reports completion. VIF1 is the exception: a
 * stall leaves its chain paused until ResumeVif1 continues it. All state sits in g_dmac, so
 * address and count registers must be written before CHCR.
 */
#include "platform/dma/DMA_Controller.h"

#include "platform/dma/DMA_Testing.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vif/VIF_Vif1.h"

#include <cstring>

namespace platform::dma {
namespace {

// Channel register blocks: VIF0, VIF1, GIF, fromIPU, toIPU, SIF0, SIF1, SIF2, fromSPR, toSPR.
constexpr std::uint32_t kChannelBases[] = {0x10008000, 0x10009000, 0x1000A000, 0x1000B000, 0x1000B400,
                                           0x1000C000, 0x1000C400, 0x1000C800, 0x1000D000, 0x1000D400};
constexpr int kChannelCount = 10;
constexpr int kChannelVif1 = 1;
constexpr int kChannelGif = 2;
constexpr int kChannelToIpu = 4;
constexpr int kGifPath3 = 3;
constexpr std::uint32_t kRegisterStride = 0x10;
constexpr std::uint32_t kAddressMask = 0x7FFFFFFF;

// Each value is the register's offset divided by 0x10. Indices 6 and 7 have no name but still hold
// what is written; kAsr0 and kAsr1 must stay adjacent, since WalkChain indexes them by call depth.
enum ChannelRegister { kChcr, kMadr, kQwc, kTadr, kAsr0, kAsr1, kSadr = 8, kRegistersPerChannel = 9 };

struct Channel {
  std::uint32_t reg[kRegistersPerChannel];
  bool paused;  // waiting for VIF1 to leave a stall before the next tag
};

// Reset value-initialises the whole struct, so a new field starts at zero there without further
// code.
struct Controller {
  Channel channels[kChannelCount];
  std::uint32_t ctrl, stat, pcr, sqwc, rbsr, rbor, stadr, enabler, enablew;
  Fault fault;
  bool resumeInstalled;
  IpuSink ipuSink;
};
Controller g_dmac;

const char* TagName(std::uint32_t id) {
  static const char* const names[] = {"REFE", "CNT", "NEXT", "REF", "REFS", "CALL", "RET", "END"};
  return names[id & 7];
}

// The memory behind a bus address (scratchpad when bit 31 is set), checked over `bytes`.
const std::uint8_t* DmaMemory(int channel, std::uint32_t address, std::uint64_t bytes, const char* what) {
  // Fails on a bad address rather than returning null, and callers use the result unchecked.
  if (address & 15)
    platform::ee::Fail("dma: channel %d %s address 0x%08X is not quadword aligned", channel, what, address);
  if (address & kAddressSpr) {
    const std::uint32_t offset = address & kAddressMask;
    // The byte count is 64-bit, so the sum cannot wrap past the limit.
    if (offset + bytes > platform::ee::kScratchpadSize)
      platform::ee::Fail("dma: channel %d %s of %llu bytes at scratchpad 0x%04X runs past the scratchpad", channel,
                         what, static_cast<unsigned long long>(bytes), offset);
    return platform::ee::Scratchpad() + offset;
  }
  // An empty transfer is checked as one byte, so its address must still lie in memory.
  if (!platform::ee::IsBusRange(address, bytes == 0 ? 1 : bytes))
    platform::ee::Fail("dma: channel %d %s of %llu bytes at 0x%08X is outside the program's memory", channel, what,
                       static_cast<unsigned long long>(bytes), address);
  return static_cast<const std::uint8_t*>(platform::ee::FromBus(address));
}

// StartChannel admits only VIF1, GIF and toIPU, so the last branch is the GIF. It also refuses
// toIPU without a sink, which is why the sink is called unchecked here.
void SendPacket(int channel, const std::uint8_t* data, std::uint32_t quadwords) {
  if (quadwords == 0) return;
  if (channel == kChannelVif1)
    platform::vif::TheVif1().Feed(data, quadwords);
  else if (channel == kChannelToIpu)
    g_dmac.ipuSink(data, quadwords * 16);
  else
    platform::gs::Transfer(kGifPath3, data, quadwords);
}

void FinishChannel(int channel) {
  Channel& c = g_dmac.channels[channel];
  c.reg[kChcr] &= ~kChcrStr;
  c.paused = false;
  // The low half of STAT holds a completion bit per channel and the high half its mask: channel 1
  // sets bit 1 and interrupts only if bit 17 is set. The completion bit is set either way, so
  // polling works too.
  g_dmac.stat |= 1u << channel;
  if (g_dmac.stat & (1u << (16 + channel))) platform::ee::RaiseIntc(platform::ee::kIntcDmac);
}

// Follows tags from TADR until one ends the chain. Progress is kept in the channel registers, so
// after a stall a new call picks up at the next tag; only the two runaway limits count afresh.
void WalkChain(int channel) {
  Channel& c = g_dmac.channels[channel];
  std::uint32_t& chcr = c.reg[kChcr];
  // Cleared before any data moves, so a resume call arriving while the walk is running does
  // nothing instead of starting a second walk.
  c.paused = false;
  std::uint64_t moved = 0;
  for (std::uint32_t walked = 0;; ++walked) {
    if (channel == kChannelVif1 && platform::vif::TheVif1().Stalled()) {
      c.paused = true;  // VIF1 holds a stall: the next tag waits for FBRST
      return;
    }
    // A chain that loops back on itself would otherwise never return; the quadword limit below
    // also bounds one made of large packets.
    if (walked == kMaxChainTags)
      platform::ee::Fail("dma: channel %d chain from 0x%08X did not end within %u tags", channel, c.reg[kTadr],
                         kMaxChainTags);
    const std::uint32_t tagAddress = c.reg[kTadr];
    const auto* tag = reinterpret_cast<const std::uint32_t*>(DmaMemory(channel, tagAddress, 16, "tag"));
    const std::uint32_t quadwords = tag[0] & 0xFFFF;
    const std::uint32_t id = (tag[0] >> 28) & 7;
    const std::uint32_t address = tag[1];  // ADDR and SPR, as TADR holds them
    const std::uint32_t next = tagAddress + 16;
    // CHCR's upper half mirrors that of the current tag, while the lower half keeps the control
    // bits and the call depth.
    chcr = (chcr & 0xFFFF) | (tag[0] & 0xFFFF0000u);
    std::uint32_t asp = (chcr >> kChcrAspShift) & 3;
    bool end = false;
    switch (id) {
      case kRefe:
        c.reg[kMadr] = address;
        c.reg[kTadr] = next;
        end = true;
        break;
      // The data follows the tag and the next tag follows the data: at 0x1000 with 2 quadwords,
      // MADR becomes 0x1010 and TADR 0x1030.
      case kCnt:
        c.reg[kMadr] = next;
        c.reg[kTadr] = next + quadwords * 16;
        break;
      case kNext:
        c.reg[kMadr] = next;
        c.reg[kTadr] = address;
        break;
      case kRef:
      // REFS moves data just as REF does; STADR is not consulted.
      case kRefs:
        c.reg[kMadr] = address;
        c.reg[kTadr] = next;
        break;
      case kCall:
        // Only ASR0 and ASR1 can hold return addresses, so a call made at depth 2 has nowhere to
        // save its own.
        if (asp == 2)
          platform::ee::Fail("dma: channel %d CALL tag at 0x%08X: a third call level (ASR0 0x%08X, ASR1 0x%08X)",
                             channel, tagAddress, c.reg[kAsr0], c.reg[kAsr1]);
        c.reg[kMadr] = next;
        // The return address is the tag after this one's data: a CALL at 0x1000 with 1 quadword
        // saves 0x1020.
        c.reg[kAsr0 + asp] = next + quadwords * 16;
        ++asp;
        c.reg[kTadr] = address;
        break;
      case kRet:
        c.reg[kMadr] = next;
        // A RET inside a call goes back to the saved address; one at depth 0 ends the chain after
        // its data.
        if (asp > 0) {
          --asp;
          c.reg[kTadr] = c.reg[kAsr0 + asp];
        } else {
          c.reg[kTadr] = next + quadwords * 16;
          end = true;
        }
        break;
      default:  // END
        c.reg[kMadr] = next;
        c.reg[kTadr] = next + quadwords * 16;
        end = true;
        break;
    }
    chcr = (chcr & ~(3u << kChcrAspShift)) | (asp << kChcrAspShift);
    c.reg[kQwc] = quadwords;
    moved += quadwords;
    if (moved > kMaxChainQuadwords)
      platform::ee::Fail("dma: channel %d chain from 0x%08X moved more than %llu quadwords without ending", channel,
                         tagAddress, static_cast<unsigned long long>(kMaxChainQuadwords));
    const std::uint8_t* data = DmaMemory(channel, c.reg[kMadr], std::uint64_t{quadwords} * 16, TagName(id));
    // With TTE the tag goes to VIF1 ahead of its data, because its upper eight bytes can carry VIF
    // codes that govern what follows.
    if (channel == kChannelVif1 && (chcr & kChcrTte)) platform::vif::TheVif1().FeedTag(tag);
    // The registers show the packet as moved before it is handed over, so a read made while the
    // receiver runs sees MADR past the data and QWC at 0.
    c.reg[kMadr] += quadwords * 16;
    c.reg[kQwc] = 0;
    SendPacket(channel, data, quadwords);
    // A tag's IRQ bit ends the chain only when TIE allows it, and only after its data is sent.
    // TADR already points at the next tag, so a restart continues from there.
    if ((tag[0] & kTagIrq) && (chcr & kChcrTie)) end = true;
    if (end) {
      FinishChannel(channel);
      return;
    }
  }
}

void ResumeVif1() {
  Channel& c = g_dmac.channels[kChannelVif1];
  // STR is tested as well, since the program may have stopped the channel while it was paused.
  if (c.paused && (c.reg[kChcr] & kChcrStr)) WalkChain(kChannelVif1);
}

// Expects the registers to be stored already. What the model does not cover ends in a failure
// instead of being skipped silently.
void StartChannel(int channel) {
  Channel& c = g_dmac.channels[channel];
  const std::uint32_t chcr = c.reg[kChcr];
  if (channel != kChannelVif1 && channel != kChannelGif && channel != kChannelToIpu)
    platform::ee::Fail("dma: channel %d (at 0x%08X) is not modelled", channel, kChannelBases[channel]);
  if (channel == kChannelToIpu && g_dmac.ipuSink == nullptr)
    platform::ee::Fail("dma: channel %d started with no image-processing unit to take its data", channel);
  if (channel == kChannelToIpu && ((chcr >> kChcrModeShift) & 3) != 0)
    platform::ee::Fail("dma: channel %d: only normal transfers to the image-processing unit are modelled", channel);
  if (!(chcr & kChcrDirectionFromMemory))
    platform::ee::Fail("dma: channel %d transfer towards memory is not modelled", channel);
  if (channel == kChannelVif1) {
    // Installed on the first VIF1 start after a Reset, which clears both the handler and this
    // flag.
    if (!g_dmac.resumeInstalled) {
      platform::vif::TheVif1().SetResumeHandler(ResumeVif1);
      g_dmac.resumeInstalled = true;
    }
    // Returning here leaves STR set with nothing moved and no completion bit, so the program sees
    // a channel that stays busy.
    if (g_dmac.fault == Fault::kNeverFinishes) return;
  }
  const std::uint32_t mode = (chcr >> kChcrModeShift) & 3;
  if (mode == 1) {
    // A chain may begin with the rest of a packet left in MADR/QWC.
    if (c.reg[kQwc] > 0) {
      const std::uint8_t* data = DmaMemory(channel, c.reg[kMadr], std::uint64_t{c.reg[kQwc]} * 16, "packet");
      const std::uint32_t quadwords = c.reg[kQwc];
      c.reg[kMadr] += quadwords * 16;
      c.reg[kQwc] = 0;
      SendPacket(channel, data, quadwords);
    }
    WalkChain(channel);
  } else if (mode == 0) {
    // A block of 0 quadwords sends nothing but still finishes the channel, and its address is
    // still checked.
    const std::uint8_t* data = DmaMemory(channel, c.reg[kMadr], std::uint64_t{c.reg[kQwc]} * 16, "block");
    const std::uint32_t quadwords = c.reg[kQwc];
    c.reg[kMadr] += quadwords * 16;
    c.reg[kQwc] = 0;
    SendPacket(channel, data, quadwords);
    FinishChannel(channel);
  } else {
    platform::ee::Fail("dma: channel %d mode %u is not modelled", channel, mode);
  }
}

// These registers are plain storage that no transfer consults. STAT is left out because its writes
// clear and flip bits instead of storing.
std::uint32_t* ControllerRegister(std::uint32_t address) {
  switch (address) {
    case kD_CTRL:
      return &g_dmac.ctrl;
    case kD_PCR:
      return &g_dmac.pcr;
    case kD_SQWC:
      return &g_dmac.sqwc;
    case kD_RBSR:
      return &g_dmac.rbsr;
    case kD_RBOR:
      return &g_dmac.rbor;
    case kD_STADR:
      return &g_dmac.stadr;
    case kD_ENABLER:
      return &g_dmac.enabler;
    case kD_ENABLEW:
      return &g_dmac.enablew;
    default:
      return nullptr;
  }
}

bool FindChannelRegister(std::uint32_t address, int& channel, int& index) {
  for (int i = 0; i < kChannelCount; ++i) {
    if (address < kChannelBases[i] || address >= kChannelBases[i] + kRegistersPerChannel * kRegisterStride) continue;
    // An address between two registers belongs to neither, and channel and index are left
    // untouched. For example 0x10009030 gives channel 1, index 3 (TADR).
    if ((address - kChannelBases[i]) % kRegisterStride != 0) return false;
    channel = i;
    index = static_cast<int>((address - kChannelBases[i]) / kRegisterStride);
    return true;
  }
  return false;
}

}  // namespace

// The sink gets a byte count, not quadwords, and is called during the CHCR write. Reset drops it,
// so it has to be set again afterwards.
void SetIpuSink(IpuSink sink) {
  g_dmac.ipuSink = sink;
}

bool OwnsRegister(std::uint32_t address) {
  // The two enable registers are named separately because they lie outside the controller's main
  // range.
  return (address >= 0x10008000 && address < 0x1000F000) || address == kD_ENABLER || address == kD_ENABLEW;
}

void WriteRegister(std::uint32_t address, std::uint32_t value) {
  int channel = 0;
  int index = 0;
  if (FindChannelRegister(address, channel, index)) {
    Channel& c = g_dmac.channels[channel];
    // Stored before the start, because StartChannel reads CHCR back from the channel. On return
    // STR is normally clear again.
    c.reg[index] = value;
    if (index == kChcr && (value & kChcrStr)) StartChannel(channel);
    return;
  }
  if (address == kD_STAT) {
    g_dmac.stat &= ~(value & 0xFFFF);    // CIS: a 1 clears
    g_dmac.stat ^= value & 0xFFFF0000u;  // CIM: a 1 flips
    return;
  }
  // An address that matches no register is ignored here and reads as 0 in ReadRegister.
  if (std::uint32_t* reg = ControllerRegister(address)) *reg = value;
}

std::uint32_t ReadRegister(std::uint32_t address) {
  int channel = 0;
  int index = 0;
  if (FindChannelRegister(address, channel, index)) return g_dmac.channels[channel].reg[index];
  if (address == kD_STAT) return g_dmac.stat;
  if (const std::uint32_t* reg = ControllerRegister(address)) return *reg;
  return 0;
}

void SetFault(Fault fault) {
  g_dmac.fault = fault;
  // Any other fault value turns VIF1's interrupt back on, so one call both sets and lifts this
  // fault.
  platform::vif::TheVif1().SetInterruptLost(fault == Fault::kLosesInterrupt);
}

void Reset() {
  // Clears the fault and the IPU sink along with the registers; VIF1 is then reset separately
  // because its state lives outside g_dmac.
  g_dmac = Controller{};
  platform::vif::TheVif1().Reset();
  platform::vif::TheVif1().SetInterruptLost(false);
  platform::vif::TheVif1().SetResumeHandler(nullptr);
}

}  // namespace platform::dma
