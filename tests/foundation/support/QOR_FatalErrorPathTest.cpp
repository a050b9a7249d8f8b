// The report path: what reaches the debug output, the display callback, nested reports, the switches, and
// the program's end with status 1.
#include "foundation/support/QOR_FatalError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The newline is part of the ruler, so a search for it matches once per ruler line.
const std::string kRuler = std::string(78, '=') + "\n";
const std::string kNestedWarning = "qorFatalError() -- WARNING: already handling another fatal error!\n";

// Filled by the callbacks below, which are plain function pointers and so can only report through
// globals.
std::vector<std::string> s_callbackReports;
int s_nestedRaises = 0;

void RecordReport(const char* report) {
  s_callbackReports.emplace_back(report);
}

// The prefix tells which of two installed callbacks ran.
void RecordReportElsewhere(const char* report) {
  s_callbackReports.emplace_back(std::string("other: ") + report);
}

// A display callback that itself fails once, as a broken fatal-error screen would.
void RaiseNestedReport(const char* report) {
  RecordReport(report);
  // The nested report calls this callback again; the counter lets only the first call raise, or
  // the two would recurse without end.
  if (s_nestedRaises++ > 0) return;
  const qorDebugEventContext context = {"", "Screen", "Screen.cpp", 5};
  // Inserting the text sets off the report, so the type and the context have to go into the stream
  // before it.
  qorInternal::MessageDialogStream::s_instance << qorMessageDialogType_FatalError << context << "screen failed";
}

// The search resumes one character after each hit, so overlapping matches would count separately;
// the strings searched for here cannot overlap themselves.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Runs the report path in this process: the exit switch is cleared so that qorFatalError returns.
class FatalErrorPath : public ::testing::Test {
 protected:
  // With the exit switch left set, a fatal error would end the whole test program instead of
  // returning to the test.
  void SetUp() override {
    g_qorExitOnFatalError = false;
    s_callbackReports.clear();
    s_nestedRaises = 0;
  }
  // The switches, the callback and the trace mask are globals, so they are put back for whatever
  // test runs next in this process.
  void TearDown() override {
    g_qorExitOnFatalError = true;
    g_qorDisplayFatalError = false;
    qorDisplayFatalErrorSetCallback(nullptr);
    qorSetTraceMask(0xFFFFFFFFu);
  }

  // Raises one report through the stream and returns what it wrote to stderr. Captures cannot be
  // nested, so a test must not have one open when it calls this.
  static std::string Raise(qorMessageDialogType type, const char* text) {
    const qorDebugEventContext context = {"", "Caller", "Caller.cpp", 42};
    ::testing::internal::CaptureStderr();
    qorInternal::MessageDialogStream::s_instance << type << context << text;
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(FatalErrorPath, ReportIsFramedByRulersOnTheDebugOutput) {
  std::string output = Raise(qorMessageDialogType_Error, "disk on fire");
  // rfind with position 0 can match only at the start, which makes it a test for a prefix.
  EXPECT_EQ(output.rfind("\n" + kRuler + "ERROR #", 0), 0u) << output;
  const std::string tail = "\ndisk on fire\n\nfile/line: Caller.cpp (42)\nfunction:  Caller\n" + kRuler;
  ASSERT_GE(output.size(), tail.size());
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail) << output;
  EXPECT_EQ(Count(output, kRuler), 2u);
  // The type and the context of the last report stay readable in globals after the report has
  // returned.
  EXPECT_EQ(g_qorMessageDialogType, qorMessageDialogType_Error);
  EXPECT_EQ(g_qorFatalErrorContext.line, 42);
}

TEST_F(FatalErrorPath, OnlyFatalErrorsDumpTheStackFirst) {
  const struct {
    qorMessageDialogType type;
    bool dumped;
  } cases[] = {
      {qorMessageDialogType_Message, false},
      {qorMessageDialogType_Warning, false},
      {qorMessageDialogType_Error, false},
      {qorMessageDialogType_FatalError, true},
  };
  for (const auto& c : cases) {
    std::string output = Raise(c.type, "text");
    std::size_t dump = output.find("Stack trace (");
    EXPECT_EQ(dump != std::string::npos, c.dumped) << output;
    if (c.dumped) {
      // The dump must come before the opening ruler, outside the framed report.
      EXPECT_LT(dump, output.find(kRuler));
    }
    EXPECT_EQ(output.find(kNestedWarning), std::string::npos) << output;
  }
}

TEST_F(FatalErrorPath, EveryReportOpensAllTraceChannels) {
  // Starting from a single open channel shows that the report itself sets the mask, and that even
  // a plain message does so.
  qorSetTraceMask(0x10);
  Raise(qorMessageDialogType_Message, "text");
  EXPECT_EQ(qorGetTraceMask(), 0xFFFFFFFFu);
  EXPECT_EQ(g_qorTraceMask, 0xFFFFFFFFu);
}

TEST_F(FatalErrorPath, CallbackIsCalledOnlyWhileTheDisplaySwitchIsSet) {
  qorDisplayFatalErrorSetCallback(RecordReport);
  Raise(qorMessageDialogType_FatalError, "quiet");
  EXPECT_TRUE(s_callbackReports.empty());

  g_qorDisplayFatalError = true;
  std::string output = Raise(qorMessageDialogType_FatalError, "shown");
  ASSERT_EQ(s_callbackReports.size(), 1u);
  EXPECT_EQ(s_callbackReports[0].rfind("FATAL ERROR #", 0), 0u);
  // The callback's text is exactly what stands between the rulers, without the rulers themselves.
  EXPECT_NE(output.find(kRuler + s_callbackReports[0] + kRuler), std::string::npos)
      << "the callback gets the report shown";
}

TEST_F(FatalErrorPath, LastInstalledCallbackWins) {
  g_qorDisplayFatalError = true;
  qorDisplayFatalErrorSetCallback(RecordReport);
  qorDisplayFatalErrorSetCallback(RecordReportElsewhere);
  Raise(qorMessageDialogType_Warning, "text");
  ASSERT_EQ(s_callbackReports.size(), 1u);
  EXPECT_EQ(s_callbackReports[0].rfind("other: Warning #", 0), 0u);
}

// The callback runs while the outer report is still being handled. Its own failure therefore
// brings the nested warning, then a complete second report, and the callback is called a second
// time for that one.
TEST_F(FatalErrorPath, FatalErrorInsideTheCallbackIsReportedInFull) {
  g_qorDisplayFatalError = true;
  qorDisplayFatalErrorSetCallback(RaiseNestedReport);
  std::string output = Raise(qorMessageDialogType_FatalError, "first failure");

  ASSERT_EQ(s_callbackReports.size(), 2u);
  EXPECT_EQ(Count(output, kNestedWarning), 1u) << output;
  std::size_t first = output.find("\nfirst failure\n");
  std::size_t warning = output.find(kNestedWarning);
  std::size_t second = output.find("\nscreen failed\n\nfile/line: Screen.cpp (5)\nfunction:  Screen\n");
  ASSERT_NE(second, std::string::npos) << output;
  // The outer report is already written when the callback runs, so its text comes before the
  // warning and the nested text comes last.
  EXPECT_LT(first, warning);
  EXPECT_LT(warning, second);

  // Both reports are numbered in turn; once both have returned, a new report is no longer nested.
  int firstNumber = std::atoi(s_callbackReports[0].c_str() + s_callbackReports[0].find('#') + 1);
  EXPECT_EQ(s_callbackReports[1].rfind("FATAL ERROR #" + std::to_string(firstNumber + 1), 0), 0u);
  qorDisplayFatalErrorSetCallback(nullptr);
  EXPECT_EQ(Raise(qorMessageDialogType_FatalError, "later").find(kNestedWarning), std::string::npos);
}

TEST_F(FatalErrorPath, NestedCheckWarnsOnlyWhileAnErrorIsHandled) {
  ::testing::internal::CaptureStderr();
  // The check both tests and sets the mark: the first call finds it clear and stays silent, the
  // second finds it set and warns.
  qorFatalError_CheckForNestedErrors();
  qorFatalError_CheckForNestedErrors();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), kNestedWarning);
  // A report path that returns clears the mark.
  Raise(qorMessageDialogType_Message, "text");
  ::testing::internal::CaptureStderr();
  // This silent call shows the mark was cleared, but it also sets it again.
  qorFatalError_CheckForNestedErrors();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // Clears the mark left by the check above, so that the next test's first report is not taken for
  // a nested one.
  Raise(qorMessageDialogType_Message, "text");
}

TEST_F(FatalErrorPath, StreamCutsTextsAtItsBuffer) {
  std::string text(6000, 'x');
  g_qorDisplayFatalError = true;
  qorDisplayFatalErrorSetCallback(RecordReport);
  Raise(qorMessageDialogType_Message, text.c_str());
  ASSERT_EQ(s_callbackReports.size(), 1u);
  // The report buffer holds 4,095 characters: the header and as much of the text as fits.
  EXPECT_EQ(s_callbackReports[0].size(), 4095u);
  // A message has no location block, and the text was cut before its end, so the last character is
  // still part of the text.
  EXPECT_EQ(s_callbackReports[0].back(), 'x');
}

TEST(MessageDialogOptions, EachTypeKeepsItsOwnWord) {
  const struct {
    qorMessageDialogType type;
    unsigned options;
  } cases[] = {
      {qorMessageDialogType_Message, 1},
      {qorMessageDialogType_Warning, 4},
      {qorMessageDialogType_Error, 0x80000001u},
      {qorMessageDialogType_FatalError, 0},
  };
  for (const auto& c : cases) qorMessageDialogManager::SetMessageOptions(c.type, c.options);
  // Reading back only after all four are written would reveal types that share a word.
  for (const auto& c : cases) EXPECT_EQ(qorMessageDialogManager::GetMessageOptions(c.type), c.options);
  qorMessageDialogManager::SetMessageOptions(qorMessageDialogType_Warning, 2);
  EXPECT_EQ(qorMessageDialogManager::GetMessageOptions(qorMessageDialogType_Warning), 2u);
  EXPECT_EQ(qorMessageDialogManager::GetMessageOptions(qorMessageDialogType_Message), 1u);
  // The option words outlive the test, so they are set back to zero.
  for (const auto& c : cases) qorMessageDialogManager::SetMessageOptions(c.type, 0);
}

// EXPECT_EXIT runs the statement in a child process, so the exit and the report count do not reach
// the other tests. Number 1 in the title relies on no fatal error having been counted in the
// parent before; GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST(FatalErrorDeathTest, MinimalFatalErrorReportsAndEndsWithStatusOne) {
  EXPECT_EXIT(qorFatalErrorMinimal(), ::testing::ExitedWithCode(1),
              "Stack trace \\([0-9]+ entries\\):.*\n=+\nFATAL ERROR #1  Time: [^\n]*\n {16}[^\n]*Retail[^\n]*\n\n"
              "Generic fatal error\n\nfile/line: QOR_PlatformSupport \\(639\\)\n=+\n$");
}

// Fails once more from the display callback; the nested report calls it again, which must not recurse.
void FailAgain(const char*) {
  static bool s_failed = false;
  if (s_failed) return;
  // Set before raising, because qorFatalErrorMinimal does not return here.
  s_failed = true;
  qorFatalErrorMinimal();
}

// The outer report is number 1 and is still in its callback when the second failure comes, so the
// warning must stand between the two reports.
TEST(FatalErrorDeathTest, FatalErrorInTheDisplayCallbackWarnsAndReportsAgain) {
  EXPECT_EXIT(
      {
        g_qorDisplayFatalError = true;
        qorDisplayFatalErrorSetCallback(FailAgain);
        qorFatalErrorMinimal();
      },
      ::testing::ExitedWithCode(1),
      "FATAL ERROR #1 .*Generic fatal error.*already handling another fatal error!\n.*FATAL ERROR #2 .*"
      "Generic fatal error");
}

// Clearing the switch makes reports sent through the stream return, but the minimal fatal error
// must end the program all the same.
TEST(FatalErrorDeathTest, MinimalFatalErrorStopsEvenWithTheExitSwitchClear) {
  EXPECT_EXIT(
      {
        g_qorExitOnFatalError = false;
        qorFatalErrorMinimal();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(FatalErrorDeathTest, StandardLibraryErrorIsAFatalError) {
  EXPECT_EXIT(
      {
        qorSetTraceMask(0);
        qorInternal_StandardLibraryError();
      },
      ::testing::ExitedWithCode(1), "FATAL ERROR #1 .*Generic fatal error");
}

TEST(FatalErrorDeathTest, OptionsOfAnUnknownTypeAreAFatalError) {
  // A value that names no type must end the program rather than yield some other type's options.
  EXPECT_EXIT(qorMessageDialogManager::GetMessageOptions(static_cast<qorMessageDialogType>(4)),
              ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
