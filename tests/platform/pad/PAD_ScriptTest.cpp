/*
 * Parses pad scripts from text and checks the state they give for a frame and port, the error text
 * for bad lines, and the option that names a script. A script is a list of lines in frame order,
 * and a read returns what the latest line for that port up to that frame left in force. Parse
 * reports a problem through its result and an error string, while Load ends the program, so the
 * two are tested in different ways.
 */
#include "platform/pad/PAD_Script.h"

#include "platform/host/HOST_Options.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using platform::pad::Kind;
using platform::pad::Script;
using platform::pad::State;

namespace {

State ReadAt(Script& script, unsigned frame, int port) {
  State state;
  script.Read(frame, port, state);
  return state;
}

// Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value. After a
// parse error the test goes on with the script as it is.
Script Parsed(const char* text) {
  Script script;
  std::string error;
  EXPECT_TRUE(script.Parse(text, "test.pad", error)) << error;
  return script;
}

}  // namespace

TEST(PadScript, EventHoldsUntilTheNextOneOfItsPort) {
  // Button names match regardless of case, as in select, and a dash means none held. Axes left out
  // stay centred.
  Script script = Parsed(
      "# frame port buttons axes\n"
      "10 0 Cross\n"
      "12 1 Start+select\n"
      "20 0 -  128 128 255 0\n");
  EXPECT_EQ(ReadAt(script, 0, 0).buttons, 0);
  EXPECT_EQ(ReadAt(script, 9, 0).buttons, 0);
  EXPECT_EQ(ReadAt(script, 10, 0).buttons, platform::pad::kCross);
  EXPECT_EQ(ReadAt(script, 19, 0).buttons, platform::pad::kCross);
  State later = ReadAt(script, 20, 0);
  EXPECT_EQ(later.buttons, 0);
  EXPECT_EQ(later.axes[2], 255);
  EXPECT_EQ(later.axes[3], 0);
  // Goes back to frame 11 after reading frame 20, so a lookup must not depend on frames being
  // asked for in rising order.
  EXPECT_EQ(ReadAt(script, 11, 1).buttons, 0);
  EXPECT_EQ(ReadAt(script, 12, 1).buttons, platform::pad::kStart | platform::pad::kSelect);
}

TEST(PadScript, NamedPortsAreDualShock2UntilAKindLine) {
  // Two lines share frame 5 and both apply, in the order written: the kind line plugs in the gun
  // and the next line sets its values. Values may be in hex.
  Script script = Parsed(
      "0 0 -\n"
      "5 0 kind gun\n"
      "5 0 - 0x01 0x2C 0x00 0xC8\n"
      "9 0 kind none\n");
  EXPECT_EQ(ReadAt(script, 0, 0).kind, Kind::DualShock2);
  State gun = ReadAt(script, 5, 0);
  EXPECT_EQ(gun.kind, Kind::Gun);
  EXPECT_EQ(gun.axes[0], 0x01);
  EXPECT_EQ(gun.axes[1], 0x2C);
  EXPECT_EQ(ReadAt(script, 9, 0).kind, Kind::None);
  EXPECT_EQ(ReadAt(script, 0, 1).kind, Kind::None) << "a port the script never names has nothing plugged in";
}

TEST(PadScript, AKindLinePlugsInAControllerWithNothingHeld) {
  // Unplugging, or changing the kind, starts the new controller released and centred: the buttons and
  // sticks of the line before do not come back on it.
  Script script = Parsed(
      "0 1 Circle 128 128 128 0\n"
      "10 1 kind none\n"
      "20 1 kind digital\n"
      "30 1 Cross 1 2 3 4\n"
      "40 1 kind gun\n");
  struct Case {
    unsigned frame;
    Kind kind;
    std::uint16_t buttons;
    std::uint8_t leftY;
  } cases[] = {
      {0, Kind::DualShock2, platform::pad::kCircle, 0},
      {9, Kind::DualShock2, platform::pad::kCircle, 0},
      {10, Kind::None, 0, 128},
      {20, Kind::Digital, 0, 128},
      {29, Kind::Digital, 0, 128},
      {30, Kind::Digital, platform::pad::kCross, 4},
      {40, Kind::Gun, 0, 128},
  };
  for (const Case& c : cases) {
    State state = ReadAt(script, c.frame, 1);
    EXPECT_EQ(state.kind, c.kind) << "frame " << c.frame;
    EXPECT_EQ(state.buttons, c.buttons) << "frame " << c.frame;
    EXPECT_EQ(state.axes[3], c.leftY) << "frame " << c.frame;
    EXPECT_EQ(state.pressures[5], c.buttons & platform::pad::kCircle ? 255 : 0) << "frame " << c.frame;
  }
}

TEST(PadScript, PressuresFollowTheButtonsUnlessGiven) {
  // Without pressures on the line, a held button gives 255 and a released one 0. The twelve given
  // values replace that completely: Left reads 50 although it is not held.
  Script script = Parsed(
      "0 0 Right+Cross\n"
      "1 0 Right 128 128 128 128  200 50 0 0 0 0 0 0 0 0 0 7\n");
  State held = ReadAt(script, 0, 0);
  EXPECT_EQ(held.pressures[0], 255);  // Right
  EXPECT_EQ(held.pressures[1], 0);    // Left
  EXPECT_EQ(held.pressures[6], 255);  // Cross
  State given = ReadAt(script, 1, 0);
  EXPECT_EQ(given.pressures[0], 200);
  EXPECT_EQ(given.pressures[1], 50);
  EXPECT_EQ(given.pressures[11], 7);
}

TEST(PadScript, MalformedLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 0 -\nx 0 -\n", "test.pad:2: frame number 'x' is not a whole number"},
      {"-1 0 -\n", "test.pad:1: frame number '-1' is not a whole number"},
      {"0 2 -\n", "test.pad:1: port '2' is not 0 or 1"},
      {"0\n", "test.pad:1: the port is missing"},
      {"0 0\n", "test.pad:1: the buttons are missing"},
      {"\n\n0 0 Cross+Jump\n", "test.pad:3: unknown button 'Jump'"},
      {"0 0 Cross+\n", "test.pad:1: unknown button ''"},
      {"0 0 - 1 2 3\n", "test.pad:1: expected 4 axis values, optionally followed by 12 pressures, not 3 values"},
      {"0 0 - 1 2 3 256\n", "test.pad:1: value '256' is not a number from 0 to 255"},
      {"0 0 - 1 2 3 -4\n", "test.pad:1: value '-4' is not a number from 0 to 255"},
      {"0 0 kind\n", "test.pad:1: a kind line holds one kind name"},
      {"0 0 kind wheel\n", "test.pad:1: unknown controller kind 'wheel'"},
      {"10 0 -\n5 1 -\n", "test.pad:2: frame 5 comes after frame 10"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "test.pad", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(PadScript, CommentsBlankLinesAndCarriageReturnsAreIgnored) {
  Script script = Parsed("\r\n   # nothing here\r\n3 0 Circle # held from frame 3\r\n");
  EXPECT_EQ(ReadAt(script, 3, 0).buttons, platform::pad::kCircle);
}

TEST(PadScriptDeathTest, LoadingAMalformedFileIsAFailureNamingTheLine) {
  // mkstemp writes the final name over the X characters, so this must be a writable array and not
  // a string literal.
  char path[] = "/tmp/pad_script_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::FILE* f = fdopen(fd, "w");
  std::fputs("0 0 Cross\n1 0 Jump\n", f);
  // Closing flushes the text to disk before Load reads it, and also closes fd, which the stream
  // took over.
  std::fclose(f);
  Script script;
  // Load runs in a child process, so its exit leaves this test alive to go on and remove the file.
  // The pattern skips the path because the temporary name varies.
  EXPECT_EXIT(script.Load(path), ::testing::ExitedWithCode(1), "pad script .*:2: unknown button 'Jump'");
  EXPECT_EXIT(script.Load("/nonexistent/x.pad"), ::testing::ExitedWithCode(1), "x.pad cannot be read");
  std::remove(path);
}

TEST(PadScriptOption, TakenFromTheCommandLine) {
  char program[] = "game", flag[] = "--pad-script", file[] = "run.pad", other[] = "--level",
       inline_[] = "--pad-script=b.pad";
  char* argv[] = {program, flag, file, other, nullptr};
  int argc = 4;
  // The flag and its value are taken out and the rest moves up: four arguments become two, with
  // --level in place 1 and the closing null in place 2.
  ASSERT_TRUE(platform::host::TakeOptions(argc, argv));
  EXPECT_EQ(argc, 2);
  EXPECT_STREQ(argv[1], "--level");
  EXPECT_EQ(argv[2], nullptr);
  EXPECT_STREQ(platform::host::PadScript(), "run.pad");
  // The form with an equals sign takes one argument instead of two, and a later call replaces the
  // name stored by the earlier one.
  char* argv2[] = {program, inline_, nullptr};
  argc = 2;
  ASSERT_TRUE(platform::host::TakeOptions(argc, argv2));
  EXPECT_STREQ(platform::host::PadScript(), "b.pad");
  char* argv3[] = {program, flag, nullptr};
  argc = 2;
  EXPECT_FALSE(platform::host::TakeOptions(argc, argv3)) << "the file is missing";
}
