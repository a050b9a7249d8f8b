// The console stack walker over a fake code area and a fake stack in low memory, and the host stack dump.
#include "foundation/support/QOR_StackTrace.h"

#include "platform/ee/EE_Memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Console instruction words the walker recognises.
constexpr std::uint32_t LwRa(std::uint16_t offset) {
  // lw ra, offset(sp): a 32-bit load of the return address from the frame. LwRa(0x1C) gives
  // 0x8FBF001C.
  return 0x8FBF0000u | offset;
}
// ld, the 64-bit load of the same register.
constexpr std::uint32_t LdRa(std::uint16_t offset) {
  return 0xDFBF0000u | offset;
}
// lq, the 128-bit load of the Emotion Engine.
constexpr std::uint32_t LqRa(std::uint16_t offset) {
  return 0x7BBF0000u | offset;
}
constexpr std::uint32_t AddiuSp(std::int16_t size) {
  // The cast to 16 bits stops the sign of a negative size from spilling into the opcode:
  // AddiuSp(-32) gives 0x27BDFFE0.
  return 0x27BD0000u | static_cast<std::uint16_t>(size);
}
// lui sets the upper half of at and clears the lower one, so LuiAt(1) makes at 65536.
constexpr std::uint32_t LuiAt(std::uint16_t value) {
  return 0x3C010000u | value;
}
// Fills in the lower half and keeps the upper one, so it completes a preceding LuiAt.
constexpr std::uint32_t OriAtAt(std::uint16_t value) {
  return 0x34210000u | value;
}
// Takes zero as its source, so whatever at held before is lost.
constexpr std::uint32_t OriAtZero(std::uint16_t value) {
  return 0x34010000u | value;
}
// addu sp, sp, at: releases a frame whose size was built in at.
constexpr std::uint32_t kAdduSpAt = 0x03A1E821u;
// The word after this jump is its delay slot and still executes before control leaves, so a frame
// may be released there.
constexpr std::uint32_t kJrRa = 0x03E00008u;
constexpr std::uint32_t kNop = 0;

constexpr std::uint32_t kCodeSize = 64 * 1024;
constexpr std::uint32_t kStackSize = 512 * 1024;
// Differs from the 0 that ends a list, so a test can tell a written terminator from a word the
// walker left alone.
constexpr unsigned kUnwritten = 0xDEADBEEFu;

// Builds small fake programs for the walker. Code places the end of a function, which restores ra
// and releases the frame, and Store puts return addresses where those loads will look for them.
// Walk then runs the real walker, and its result is compared with a list made by Entries. A frame
// lies at sp, and its caller's frame begins at sp plus the frame size.
class StackWalk : public ::testing::Test {
 protected:
  // Both areas are allocated once and shared by the whole suite, so every test has to begin with
  // Clear. They lie in low memory because the walker handles 32-bit addresses.
  static void SetUpTestSuite() {
    s_code = platform::ee::BusAddress(platform::ee::AllocateLow(kCodeSize));
    s_stack = platform::ee::BusAddress(platform::ee::AllocateLow(kStackSize));
  }

  void SetUp() override {
    Clear();
    // The limit and the call site of main are static settings of the walker, so they are saved
    // here and restored in TearDown.
    m_savedLimit = qorStackTrace_PS2::s_scanLimit;
    m_savedMainCallSite = qorStackTrace_PS2::s_mainCallSite;
    qorStackTrace_PS2::s_scanLimit = s_code + kCodeSize;
    // No fake call lies at address 0, so walks do not end at main unless a test sets this.
    qorStackTrace_PS2::s_mainCallSite = 0;
  }
  void TearDown() override {
    qorStackTrace_PS2::s_scanLimit = m_savedLimit;
    qorStackTrace_PS2::s_mainCallSite = m_savedMainCallSite;
  }

  // Empties the code area (every word a nop) and the stack.
  static void Clear() {
    std::memset(platform::ee::FromBus(s_code), 0, kCodeSize);
    std::memset(platform::ee::FromBus(s_stack), 0, kStackSize);
  }

  // Writes code words at `offset` in the code area; returns the bus address of the first, where a walk
  // resumes in this function (a return point).
  static std::uint32_t Code(std::uint32_t offset, std::initializer_list<std::uint32_t> words) {
    std::uint32_t address = s_code + offset;
    for (std::uint32_t word : words) {
      *platform::ee::FromBusAs<std::uint32_t>(address) = word;
      address += 4;
    }
    return s_code + offset;
  }

  // Bus address `offset` bytes into the fake stack.
  static std::uint32_t Stack(std::uint32_t offset) { return s_stack + offset; }
  static void Store(std::uint32_t address, std::uint32_t value) {
    *platform::ee::FromBusAs<std::uint32_t>(address) = value;
  }

  // Walks into a list of `size` words (unwritten ones keep a marker) with room for `maxCount` entries.
  static std::vector<unsigned> Walk(std::uint32_t code, std::uint32_t sp, int maxCount = 8, int size = 8) {
    std::vector<unsigned> out(size, kUnwritten);
    qorStackTrace_PS2::GetStackTrace(out.data(), maxCount, platform::ee::FromBusAs<unsigned>(code),
                                     platform::ee::FromBusAs<unsigned>(sp));
    return out;
  }

  // Pads the expected entries with the marker, so comparing whole lists also proves that nothing
  // was written after them. Entries({0}) is one 0 followed by seven markers.
  static std::vector<unsigned> Entries(std::initializer_list<unsigned> entries, int size = 8) {
    std::vector<unsigned> out(entries);
    out.resize(size, kUnwritten);
    return out;
  }

  static std::uint32_t s_code;
  static std::uint32_t s_stack;

 private:
  unsigned m_savedLimit = 0;
  unsigned m_savedMainCallSite = 0;
};

std::uint32_t StackWalk::s_code = 0;
std::uint32_t StackWalk::s_stack = 0;

TEST_F(StackWalk, FollowsEachLoadFormOfTheReturnAddress) {
  const std::uint32_t loads[] = {LwRa(0x1C), LdRa(0x1C), LqRa(0x1C)};
  for (std::uint32_t load : loads) {
    std::uint32_t a = Code(0x100, {kNop, load, kJrRa, AddiuSp(32)});
    std::uint32_t b = Code(0x200, {LwRa(0x2C), kNop, kJrRa, AddiuSp(48)});
    std::uint32_t c = Code(0x300, {LdRa(0x38), kJrRa, AddiuSp(64)});
    std::uint32_t sp = Stack(0x1000);
    // The first function loads ra from sp + 0x1C and finds b. Its frame is 32 bytes, so b looks at
    // sp + 32 + 0x2C and finds c, which in turn finds 0 and ends the walk. Each entry is the
    // return address minus 8, the place of the call, since the call and its delay slot take two
    // words.
    Store(sp + 0x1C, b);
    Store(sp + 32 + 0x2C, c);
    Store(sp + 32 + 48 + 0x38, 0);
    EXPECT_EQ(Walk(a, sp), Entries({b - 8, c - 8, 0})) << std::hex << load;
  }
}

TEST_F(StackWalk, FrameSizeBuiltInTheTemporaryRegister) {
  const struct {
    std::vector<std::uint32_t> epilogue;
    // LuiAt(1) with OriAtAt(0x10) gives 65536 + 16 = 65552. In the last case OriAtZero(0x20)
    // discards the value of LuiAt(3), which leaves 32.
    std::uint32_t frameSize;
  } cases[] = {
      {{LwRa(0x14), LuiAt(1), OriAtAt(0x10), kJrRa, kAdduSpAt}, 65552},
      {{LuiAt(1), OriAtAt(0x10), LdRa(0x14), kJrRa, kAdduSpAt}, 65552},
      {{LwRa(0x14), OriAtZero(0x8000), kJrRa, kAdduSpAt}, 32768},
      {{LwRa(0x14), LuiAt(2), kJrRa, kAdduSpAt}, 131072},
      {{LuiAt(3), OriAtZero(0x20), LwRa(0x14), kJrRa, kAdduSpAt}, 32},
  };
  for (const auto& c : cases) {
    Clear();
    std::uint32_t a = s_code + 0x100;
    for (std::size_t i = 0; i < c.epilogue.size(); ++i) Code(0x100 + 4 * i, {c.epilogue[i]});
    std::uint32_t b = Code(0x400, {LwRa(4), kJrRa, AddiuSp(16)});
    std::uint32_t d = Code(0x500, {LwRa(4), kJrRa, AddiuSp(16)});
    std::uint32_t sp = Stack(0x100);
    Store(sp + 0x14, b);
    // Found only if the walker computed the frame size exactly, because the rest of the stack is
    // zero and would end the walk.
    Store(sp + c.frameSize + 4, d);
    EXPECT_EQ(Walk(a, sp), Entries({b - 8, d - 8, 0})) << "frame " << c.frameSize;
  }
}

TEST_F(StackWalk, StopsWithATerminatorWhereNoFrameIsFound) {
  const struct {
    const char* what;
    std::vector<std::uint32_t> code;
  } cases[] = {
      {"no adjustment", {LwRa(4), kJrRa, kNop}},
      {"adjustment after the delay slot", {LwRa(4), kJrRa, kNop, AddiuSp(16)}},
      {"growing adjustment", {AddiuSp(-32), LwRa(4), kJrRa, kNop}},
      {"temporary never loaded", {LwRa(4), kJrRa, kAdduSpAt}},
      {"temporary too large", {LwRa(4), LuiAt(0x8000), kJrRa, kAdduSpAt}},
  };
  for (const auto& c : cases) {
    Clear();
    for (std::size_t i = 0; i < c.code.size(); ++i) Code(0x100 + 4 * i, {c.code[i]});
    std::uint32_t sp = Stack(0x100);
    // The saved address leads to a good function, so the walk can only have stopped for want of a
    // frame size. The address must not be listed in that case.
    Store(sp + 4, Code(0x400, {LwRa(4), kJrRa, AddiuSp(16)}));
    EXPECT_EQ(Walk(s_code + 0x100, sp), Entries({0})) << c.what;
  }
}

TEST_F(StackWalk, ScanEndsAtTheLimit) {
  // The last word of the code area restores ra; the adjustment would lie past the limit.
  std::uint32_t a = Code(kCodeSize - 4, {LwRa(4)});
  std::uint32_t sp = Stack(0x100);
  Store(sp + 4, Code(0x400, {LwRa(4), kJrRa, AddiuSp(16)}));
  EXPECT_EQ(Walk(a, sp), Entries({0}));
  // The limit is exclusive and now falls between the jump at 0x1FC and its delay slot at 0x200.
  qorStackTrace_PS2::s_scanLimit = s_code + 0x200;
  Code(0x1F8, {LwRa(4), kJrRa});
  Code(0x200, {AddiuSp(16)});
  EXPECT_EQ(Walk(s_code + 0x1F8, sp), Entries({0})) << "the delay slot past the limit is not read";
}

TEST_F(StackWalk, OffsetAndFrameSizeRoundDownToWords) {
  // The offset 0x1E is read as 0x1C and the frame size 0x22 as 0x20, which is where b and c are
  // stored below.
  std::uint32_t a = Code(0x100, {LwRa(0x1E), kJrRa, AddiuSp(0x22)});
  std::uint32_t b = Code(0x200, {LwRa(0x2), kJrRa, AddiuSp(16)});
  std::uint32_t c = Code(0x300, {LwRa(0), kJrRa, AddiuSp(16)});
  std::uint32_t sp = Stack(0x100);
  Store(sp + 0x1C, b);
  Store(sp + 0x20, c);
  EXPECT_EQ(Walk(a, sp), Entries({b - 8, c - 8, 0}));
}

TEST_F(StackWalk, EndsAtTheCallOfMain) {
  std::uint32_t a = Code(0x100, {LwRa(4), kJrRa, AddiuSp(16)});
  std::uint32_t b = Code(0x200, {LwRa(4), kJrRa, AddiuSp(16)});
  std::uint32_t start = Code(0x300, {LwRa(4), kJrRa, AddiuSp(16)});
  std::uint32_t beyond = Code(0x400, {LwRa(4), kJrRa, AddiuSp(16)});
  std::uint32_t sp = Stack(0x100);
  Store(sp + 4, b);
  Store(sp + 16 + 4, start);
  Store(sp + 32 + 4, beyond);
  // Compared with the call address, not the return address, hence the minus 8. The call of main is
  // itself listed, and `beyond` must not appear.
  qorStackTrace_PS2::s_mainCallSite = start - 8;
  EXPECT_EQ(Walk(a, sp), Entries({b - 8, start - 8, 0}));
  EXPECT_EQ(Walk(a, sp, 2), Entries({b - 8, start - 8})) << "no room left for a terminator";
}

TEST_F(StackWalk, StopsWithoutATerminatorWhenTheListIsFull) {
  std::uint32_t a = Code(0x100, {LwRa(4), kJrRa, AddiuSp(16)});
  std::uint32_t sp = Stack(0x100);
  // A deep recursion of one function: every frame returns to the same place.
  for (int frame = 0; frame < 10; ++frame) Store(sp + 16 * frame + 4, a);
  EXPECT_EQ(Walk(a, sp, 3), Entries({a - 8, a - 8, a - 8}));
  // With no room at all, not even the terminator is written.
  EXPECT_EQ(Walk(a, sp, 0), Entries({}));
}

TEST_F(StackWalk, CodeAddressZeroGivesAnEmptyList) {
  EXPECT_EQ(Walk(0, Stack(0x100)), Entries({0}));
}

TEST_F(StackWalk, CacheKeepsFunctionsThatShareASlotApart) {
  // 0x400 and 0x800 bytes apart from a page boundary: both fall in return-cache slot 0.
  std::uint32_t p = Code(0x400, {LwRa(0x4), kJrRa, AddiuSp(32)});
  std::uint32_t q = Code(0x800, {LwRa(0x8), kJrRa, AddiuSp(64)});
  std::uint32_t sp = Stack(0x100);
  Store(sp + 0x4, q);                 // p's frame
  Store(sp + 32 + 0x8, p);            // q's frame
  Store(sp + 32 + 64 + 0x4, q);       // p's frame
  Store(sp + 32 + 64 + 32 + 0x8, 0);  // q's frame: the outermost
  EXPECT_EQ(Walk(p, sp), Entries({q - 8, p - 8, q - 8, 0}));
}

TEST_F(StackWalk, EveryWalkReadsTheCodeAfresh) {
  std::uint32_t a = Code(0x100, {LwRa(4), kJrRa, AddiuSp(16)});
  std::uint32_t b = Code(0x200, {LwRa(4), kJrRa, AddiuSp(16)});
  std::uint32_t sp = Stack(0x100);
  Store(sp + 4, b);
  Store(sp + 16 + 4, 0);
  Store(sp + 48 + 4, b);
  EXPECT_EQ(Walk(a, sp), Entries({b - 8, 0}));
  // The function changes between walks (an overlay loaded over it): the second walk sees the new frame.
  Code(0x108, {AddiuSp(48)});
  Store(sp + 4, a);
  EXPECT_EQ(Walk(a, sp), Entries({a - 8, b - 8, 0}));
}

TEST(StackDump, PrintsTheHostCallStack) {
  ::testing::internal::CaptureStderr();
  qorTraceStackDump();
  std::string output = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(output.rfind("Stack trace (", 0), 0u) << output;
  // atoi stops at the first character that is not a digit, so this reads the count printed right
  // after the bracket.
  int entries = std::atoi(output.c_str() + std::strlen("Stack trace ("));
  EXPECT_GE(entries, 2);
  EXPECT_LE(entries, 16);
  std::size_t lines = 0;
  for (char c : output) lines += c == '\n';
  // One line for the heading and one for each entry.
  EXPECT_EQ(lines, static_cast<std::size_t>(entries) + 1) << output;
}

}  // namespace
