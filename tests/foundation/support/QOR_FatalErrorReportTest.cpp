// The report text: title and numbering, time stamp, configuration line, text, location block.
#include "foundation/support/QOR_FatalError.h"
#include "platform/cdvd/CD_Clock.h"
#include "platform/cdvd/CD_Clock_Testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// getline drops the newlines and gives no empty last line for a text that ends in one, so a final
// newline has to be checked separately.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The number after '#' in a report's title.
int TitleNumber(const std::string& report) {
  std::size_t hash = report.find('#');
  if (hash == std::string::npos) return -1;
  return std::atoi(report.c_str() + hash + 1);
}

// A fixed clock reading, 23:59:07 on 31.12.2005, all fields binary-coded decimal.
class FatalErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zeroes the fields that are not set below.
    CdClock reading{};
    reading.hour = 0x23;
    reading.minute = 0x59;
    reading.second = 0x07;
    reading.day = 0x31;
    reading.month = 0x12;
    reading.year = 0x05;
    platform::cdvd::SetClockReading(&reading);
    // These two strings make up the configuration line, the second line of each report; the
    // leading blank belongs to the memory text.
    qorSetMemoryConfiguration(" 32MB");
    qorSetProgramShortNameAndVersion("Morphons v1234");
  }
  // Puts back the clock and empties both strings, which are global and would otherwise show up in
  // later reports.
  void TearDown() override {
    platform::cdvd::SetClockReading(nullptr);
    qorSetMemoryConfiguration("");
    qorSetProgramShortNameAndVersion("");
  }

  // The defaults are the location that the minimal fatal error reports: a file and line but no
  // function.
  static std::string Create(qorMessageDialogType type, const char* text, const char* function = nullptr,
                            const char* file = "QOR_PlatformSupport", int line = 639) {
    return qorFatalError_CreateMessage(type, text, function, file, line);
  }
};

TEST_F(FatalErrorReport, MinimalFatalErrorReadsLineByLine) {
  std::string report = Create(qorMessageDialogType_FatalError, "Generic fatal error");
  int number = TitleNumber(report);
  ASSERT_GE(number, 1);
  char title[32];
  // The title is padded to 15 columns and a blank follows: "FATAL ERROR #1" has 14 characters, so
  // it gets one blank of padding and the time stamp starts in column 17. A longer title is not
  // cut.
  std::snprintf(title, sizeof title, "%-15s", ("FATAL ERROR #" + std::to_string(number)).c_str());

  std::vector<std::string> lines = SplitLines(report);
  ASSERT_EQ(lines.size(), 6u) << report;
  EXPECT_EQ(lines[0], std::string(title) + " Time: 23:59:07   Date: 31.12.2005");
  // Sixteen blanks put the configuration text right under the time stamp.
  EXPECT_EQ(lines[1], std::string(16, ' ') + " 32MB Retail Morphons v1234");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Generic fatal error");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "file/line: QOR_PlatformSupport (639)");
  EXPECT_EQ(report.back(), '\n');
}

TEST_F(FatalErrorReport, TitleIsPaddedToFifteenColumns) {
  std::string report = Create(qorMessageDialogType_Message, "hello");
  // "Message #n" is shorter than 15 columns: the time stamp starts in column 17.
  EXPECT_EQ(report.find("Time:"), 16u) << report;
  EXPECT_EQ(report.rfind("Message #", 0), 0u);
}

TEST_F(FatalErrorReport, EachTypeCountsItsOwnReports) {
  // The counters run on from earlier tests, so the first round only records where each one stands.
  int fatal = TitleNumber(Create(qorMessageDialogType_FatalError, "a"));
  int error = TitleNumber(Create(qorMessageDialogType_Error, "b"));
  int warning = TitleNumber(Create(qorMessageDialogType_Warning, "c"));
  int message = TitleNumber(Create(qorMessageDialogType_Message, "d"));

  // Each number must be one above its own type's last, although reports of three other types came
  // in between.
  EXPECT_EQ(TitleNumber(Create(qorMessageDialogType_FatalError, "e")), fatal + 1);
  EXPECT_EQ(TitleNumber(Create(qorMessageDialogType_FatalError, "f")), fatal + 2);
  EXPECT_EQ(TitleNumber(Create(qorMessageDialogType_Error, "g")), error + 1);
  EXPECT_EQ(TitleNumber(Create(qorMessageDialogType_Warning, "h")), warning + 1);
  EXPECT_EQ(TitleNumber(Create(qorMessageDialogType_Message, "i")), message + 1);
}

TEST_F(FatalErrorReport, TypeNamesInTitles) {
  const struct {
    qorMessageDialogType type;
    const char* name;
  } cases[] = {
      {qorMessageDialogType_Message, "Message #"},
      {qorMessageDialogType_Warning, "Warning #"},
      {qorMessageDialogType_Error, "ERROR #"},
      {qorMessageDialogType_FatalError, "FATAL ERROR #"},
  };
  // The name must stand at the very start: "ERROR #" also occurs inside "FATAL ERROR #", so
  // finding it anywhere would not tell the two apart.
  for (const auto& c : cases) EXPECT_EQ(Create(c.type, "x").rfind(c.name, 0), 0u) << c.name;
}

TEST_F(FatalErrorReport, TextEndingInNewlineGetsNoSecondOne) {
  std::string plain = Create(qorMessageDialogType_Error, "broken");
  std::string ended = Create(qorMessageDialogType_Error, "broken\n");
  EXPECT_NE(plain.find("broken\n\nfile/line: "), std::string::npos) << plain;
  EXPECT_NE(ended.find("broken\n\nfile/line: "), std::string::npos) << ended;
  EXPECT_EQ(ended.find("broken\n\n\n"), std::string::npos) << ended;

  std::string message = Create(qorMessageDialogType_Message, "done\n");
  // The last seven characters cover the blank line after the header, the text and its single
  // newline; a message ends there.
  EXPECT_EQ(message.substr(message.size() - 7), "\n\ndone\n") << message;
}

TEST_F(FatalErrorReport, OnlyErrorsAndFatalErrorsHaveALocationBlock) {
  const struct {
    qorMessageDialogType type;
    bool located;
  } cases[] = {
      {qorMessageDialogType_Message, false},
      {qorMessageDialogType_Warning, false},
      {qorMessageDialogType_Error, true},
      {qorMessageDialogType_FatalError, true},
  };
  for (const auto& c : cases) {
    std::string report = Create(c.type, "text", "Function", "File.cpp", 12);
    EXPECT_EQ(report.find("file/line: File.cpp (12)\n") != std::string::npos, c.located) << report;
    EXPECT_EQ(report.find("function:  Function\n") != std::string::npos, c.located) << report;
    if (!c.located) {
      // Nothing may follow the text, so the report's last six characters are the text between two
      // newlines.
      EXPECT_EQ(report.substr(report.size() - 6), "\ntext\n") << report;
    }
  }
}

TEST_F(FatalErrorReport, EmptyOrMissingFunctionNameHasNoFunctionLine) {
  // The cast gives both list elements the same type, which a range-for over a braced list needs.
  for (const char* function : {static_cast<const char*>(nullptr), ""}) {
    std::string report = Create(qorMessageDialogType_Error, "text", function, "File.cpp", 7);
    EXPECT_EQ(report.find("function:"), std::string::npos) << report;
    const std::string tail = "text\n\nfile/line: File.cpp (7)\n";
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail) << report;
  }
}

TEST_F(FatalErrorReport, LongFunctionNamesAreCutAtHundredForty) {
  const struct {
    std::size_t length;
    std::size_t printed;
    bool cut;
  } cases[] = {{1, 1, false}, {139, 139, false}, {140, 136, true}, {141, 136, true}, {900, 136, true}};
  // Up to 139 characters are printed whole. From 140 on, the first 136 are kept and "..." is
  // added, which again makes 139.
  for (const auto& c : cases) {
    std::string name(c.length, 'f');
    // A distinct first letter shows that a cut name keeps its beginning and loses its end.
    name[0] = 'F';
    std::string report = Create(qorMessageDialogType_FatalError, "text", name.c_str(), "File.cpp", 1);
    std::string expected = "function:  " + name.substr(0, c.printed) + (c.cut ? "..." : "") + "\n";
    ASSERT_GE(report.size(), expected.size());
    EXPECT_EQ(report.substr(report.size() - expected.size()), expected) << "length " << c.length;
  }
}

TEST_F(FatalErrorReport, TimeStampConvertsTheClocksDecimalDigits) {
  const struct {
    std::uint8_t hour, minute, second, day, month, year;
    const char* expected;
  } cases[] = {
      {0x23, 0x59, 0x07, 0x31, 0x12, 0x05, "Time: 23:59:07   Date: 31.12.2005"},
      {0x00, 0x00, 0x00, 0x01, 0x01, 0x00, "Time: 00:00:00   Date: 01.01.2000"},
      {0x09, 0x10, 0x59, 0x29, 0x02, 0x99, "Time: 09:10:59   Date: 29.02.2099"},
  };
  for (const auto& c : cases) {
    CdClock reading{};
    reading.hour = c.hour;
    reading.minute = c.minute;
    reading.second = c.second;
    reading.day = c.day;
    reading.month = c.month;
    reading.year = c.year;
    platform::cdvd::SetClockReading(&reading);
    char buffer[100];
    // Filling the buffer first makes a missing terminator show up as trailing 'x' characters in
    // the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    qorInternal_GetTimeStamp(buffer);
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST_F(FatalErrorReport, OverlongPartsAreCutNotOverrun) {
  // A text that fills the stream's whole buffer and a file name longer than the location buffer: the
  // report stays inside its 4,096 bytes and still starts with its title.
  std::string text(4095, 't');
  std::string file(2000, 'p');
  std::string report = Create(qorMessageDialogType_FatalError, text.c_str(), "Function", file.c_str(), 3);
  // The header is written first, so the 4,095 characters run out inside the text and the location
  // block is lost entirely; that is why the last character is a 't'.
  EXPECT_EQ(report.size(), 4095u);
  EXPECT_EQ(report.rfind("FATAL ERROR #", 0), 0u);
  EXPECT_EQ(report.back(), 't');
}

TEST_F(FatalErrorReport, ProgramNameKeepsThirtyOneCharacters) {
  std::string name(40, 'n');
  qorSetProgramShortNameAndVersion(name.c_str());
  // Thirty-one characters and the terminator: the rest of the 40 is dropped without an error.
  EXPECT_EQ(std::string(g_qorProgramShortNameAndVersion), name.substr(0, 31));
  std::vector<std::string> lines = SplitLines(Create(qorMessageDialogType_Warning, "w"));
  ASSERT_GE(lines.size(), 2u);
  // The cut name, not the one passed in, is what the report prints.
  EXPECT_EQ(lines[1], std::string(16, ' ') + " 32MB Retail " + name.substr(0, 31));
}

}  // namespace
