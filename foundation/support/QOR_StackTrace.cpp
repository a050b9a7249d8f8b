#include "foundation/support/QOR_StackTrace.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Process.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace qorStackTraceInternal {

// Instruction patterns of the console processor that the walk looks for in a function's epilogue.
// Upper halves of loads of the return address register (ra) relative to the stack pointer (sp):
constexpr std::uint32_t kLoadWordRa = 0x8FBF;            // lw ra, offset(sp)
constexpr std::uint32_t kLoadDoubleRa = 0xDFBF;          // ld ra, offset(sp)
constexpr std::uint32_t kLoadQuadRa = 0x7BBF;            // lq ra, offset(sp)
constexpr std::uint32_t kAddImmediateSp = 0x27BD;        // addiu sp, sp, immediate
constexpr std::uint32_t kAddTemporaryToSp = 0x03A1E821;  // addu sp, sp, at (whole word)
// Upper halves of the instructions that build a large frame size in the assembler temporary (at):
constexpr std::uint32_t kLoadUpperAt = 0x3C01;        // lui at, immediate
constexpr std::uint32_t kOrImmediateAt = 0x3421;      // ori at, at, immediate
constexpr std::uint32_t kOrImmediateZeroAt = 0x3401;  // ori at, zero, immediate
constexpr std::uint32_t kReturnJump = 0x03E00008;     // jr ra (whole word)

constexpr int kReturnCacheSize = 256;

// One cached scan result: code address, return-address offset in the frame, frame size.
struct ReturnCacheEntry {
  std::uint32_t codeAddress;
  std::uint32_t returnAddressOffset;
  std::int32_t frameSize;
};

ReturnCacheEntry s_returnCache[kReturnCacheSize];

std::uint32_t ReadWord(std::uint32_t address) {
  return *platform::ee::FromBusAs<const std::uint32_t>(address);
}

// Scans forward from `code` for the epilogue of its function: where ra is reloaded from and how far sp
// moves. A frame size of -1 means no adjustment was found.
ReturnCacheEntry ScanFunction(std::uint32_t code) {
  std::uint32_t limit = qorStackTrace_PS2::s_scanLimit;
  bool foundReturnAddress = false;
  bool foundAdjustment = false;
  bool sizeFromTemporary = false;
  std::int32_t immediateSize = -1;
  std::uint32_t returnAddressOffset = 0;
  bool highSeen = false;
  bool lowSeen = false;
  std::uint32_t high = 0;
  std::uint32_t low = 0;

  for (std::uint32_t address = code; address < limit && !(foundReturnAddress && foundAdjustment); address += 4) {
    const std::uint32_t word = ReadWord(address);
    const std::uint32_t upper = word >> 16;
    const std::uint32_t lower = word & 0xFFFF;
    if (upper == kLoadWordRa || upper == kLoadDoubleRa || upper == kLoadQuadRa) {
      returnAddressOffset = lower;
      foundReturnAddress = true;
    } else if (upper == kAddImmediateSp) {
      immediateSize = static_cast<std::int16_t>(lower);
      sizeFromTemporary = false;
      foundAdjustment = true;
    } else if (word == kAddTemporaryToSp) {
      sizeFromTemporary = true;
      foundAdjustment = true;
    } else if (upper == kLoadUpperAt) {
      high = lower;
      low = 0;
      highSeen = true;
    } else if (upper == kOrImmediateAt) {
      low = lower;
      lowSeen = true;
    } else if (upper == kOrImmediateZeroAt) {
      low = lower;
      high = 0;
      lowSeen = true;
    } else if (word == kReturnJump) {
      // Still read the delay slot, but never past the limit.
      if (address + 8 < limit) limit = address + 8;
    }
  }

  std::int32_t frameSize = -1;
  if (foundAdjustment) {
    if (!sizeFromTemporary) {
      frameSize = immediateSize;
    } else if (highSeen || lowSeen) {
      frameSize = static_cast<std::int32_t>(high * 65536u + low);
    } else {
      frameSize = 0;
    }
  }
  return ReturnCacheEntry{code, returnAddressOffset, frameSize};
}

}  // namespace qorStackTraceInternal

unsigned qorStackTrace_PS2::s_mainCallSite = 0;
unsigned qorStackTrace_PS2::s_scanLimit = 0x08000000u;

void qorStackTrace_PS2::GetStackTrace(unsigned* out, int maxCount, unsigned* codeAddress, unsigned* stackPointer) {
  using namespace qorStackTraceInternal;
  for (ReturnCacheEntry& entry : s_returnCache) entry = ReturnCacheEntry{0, 0, 0};

  std::uint32_t code = platform::ee::BusAddress(codeAddress);
  std::uint32_t sp = platform::ee::BusAddress(stackPointer);
  int count = 0;
  while (code != 0 && count < maxCount) {
    ReturnCacheEntry& entry = s_returnCache[(code / 4) % kReturnCacheSize];
    if (entry.codeAddress != code) entry = ScanFunction(code);
    if (entry.frameSize <= 0) {
      out[count] = 0;
      return;
    }
    const std::uint32_t returnAddress = ReadWord((sp + entry.returnAddressOffset) & ~3u);
    sp += static_cast<std::uint32_t>(entry.frameSize) & ~3u;
    if (returnAddress == 0) {
      // The outermost frame: there is no call site to record.
      out[count] = 0;
      return;
    }
    const std::uint32_t callSite = returnAddress - 8;
    out[count++] = callSite;
    if (callSite == s_mainCallSite) {
      if (count < maxCount) out[count] = 0;
      return;
    }
    code = returnAddress;
  }
  if (count < maxCount) out[count] = 0;
}

void qorTraceStackDump() {
  // Naming each frame looks it up in the symbol table: not worth it for output that is dropped.
  if (platform::ee::DebugOutputSilenced()) return;
  constexpr int kEntries = 16;
  void* trace[kEntries] = {};
  const int captured = backtrace(trace, kEntries);
  int count = 0;
  while (count < captured && trace[count] != nullptr) ++count;

  char line[64];
  std::snprintf(line, sizeof line, "Stack trace (%d entries):\n", count);
  qorPlatformOutputDebugString(line);
  // Through the debug output like the rest of the report, formatted on the stack: no allocation on a path
  // that may have been reached by a broken heap.
  for (int i = 0; i < count; ++i) {
    Dl_info info{};
    char entry[512];
    if (dladdr(trace[i], &info) != 0 && info.dli_fname != nullptr) {
      const char* symbol = info.dli_sname != nullptr ? info.dli_sname : "";
      const auto base = reinterpret_cast<std::uintptr_t>(info.dli_sname ? info.dli_saddr : info.dli_fbase);
      std::snprintf(entry, sizeof entry, "%s(%s+0x%lx)[%p]\n", info.dli_fname, symbol,
                    static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(trace[i]) - base), trace[i]);
    } else {
      std::snprintf(entry, sizeof entry, "[%p]\n", trace[i]);
    }
    qorPlatformOutputDebugString(entry);
  }
}
