// The debug output channel and the shared debug-format buffer.
#include "foundation/support/QOR_FatalError.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

namespace {

TEST(DebugOutput, TextGoesOutUnchanged) {
  ::testing::internal::CaptureStderr();
  // The text must not be used as a format: the "%s" has no argument and has to come out as
  // written.
  qorPlatformOutputDebugString("100% plain %s text\n");
  // A null text adds nothing to the captured output.
  qorPlatformOutputDebugString(nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "100% plain %s text\n");
}

TEST(DebugFormat, FormatsIntoOneSharedBuffer) {
  char* first = qorInternal::FormatDebugString("%s #%d", "ERROR", 7);
  EXPECT_STREQ(first, "ERROR #7");
  char* second = qorInternal::FormatDebugString("%3.0fMB", 32.0);
  EXPECT_EQ(second, first) << "every call reuses the same buffer";
  // The first pointer now shows the second text, so a caller must use or copy a result before
  // formatting again.
  EXPECT_STREQ(first, " 32MB");
}

// The format attribute lets the compiler check the arguments against the format string.
char* FormatThrough(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* FormatThrough(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* result = qorInternal::FormatDebugStringVarArg(format, args);
  va_end(args);
  return result;
}

TEST(DebugFormat, LongerResultsAreCutAtTheBuffer) {
  const struct {
    // The buffer holds 4,095 characters and a terminator, so 4,095 is the last length kept whole
    // and 4,096 loses one.
    std::size_t length;
    std::size_t kept;
  } cases[] = {{4094, 4094}, {4095, 4095}, {4096, 4095}, {10000, 4095}};
  for (const auto& c : cases) {
    std::string text(c.length, 'q');
    EXPECT_EQ(std::strlen(qorInternal::FormatDebugString("%s", text.c_str())), c.kept) << c.length;
    EXPECT_EQ(std::strlen(FormatThrough("%s", text.c_str())), c.kept) << c.length;
  }
  EXPECT_STREQ(FormatThrough("%d-%s", 5, "x"), "5-x");
}

}  // namespace
