// The built-in controller configurations, the command modes and the kinds of the controller parts.
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/input/GM_InputPartInfo.h"
#include "game/flow/input/GM_InputSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Checks the tables that turn a command number into a controller part, and the functions that
// decide which commands a mode answers and what kind a part is. g_inputConfig is one flat array
// holding a row of c_gmInputConfigCommands entries for each configuration, so command 43 of
// configuration 1 sits at c_gmInputConfigCommands * 1 + 43. The first test fills that array
// through InitConfigMaps before it looks anything up; the other tests do not read it. Neither
// index is range-checked here, so a caller must keep both within the table.
int Bound(int configuration, int command) {
  return g_inputConfig[c_gmInputConfigCommands * configuration + command];
}

TEST(InputConfig, TheFourConfigurationsDifferOnlyInCommands43_45And55) {
  for (int& entry : g_inputConfig) entry = -7;  // every entry must be written
  gmInputConfigUtil::InitConfigMaps();
  struct Case {
    int command;
    gmInputPart a, b, c, d;
  };
  const Case cases[] = {
      {43, gmInputPart_Square, gmInputPart_Circle, gmInputPart_Triangle, gmInputPart_Circle},
      {45, gmInputPart_Triangle, gmInputPart_Triangle, gmInputPart_Circle, gmInputPart_Square},
      {55, gmInputPart_Circle, gmInputPart_Square, gmInputPart_Square, gmInputPart_Triangle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Bound(gmInputConfig_A, c.command), c.a);
    EXPECT_EQ(Bound(gmInputConfig_B, c.command), c.b);
    EXPECT_EQ(Bound(gmInputConfig_C, c.command), c.c);
    EXPECT_EQ(Bound(gmInputConfig_D, c.command), c.d);
  }
  // Eight of these (0, 16, 17, 34, 35, 83, 84, 89) are the gaps around the mode ranges tested
  // below; 46, 50 and 51 lie inside 36 to 82 and are bound to nothing all the same.
  for (int command : {0, 16, 17, 34, 35, 46, 50, 51, 83, 84, 89}) {
    for (int configuration = 0; configuration < c_gmInputConfigCount; ++configuration)
      EXPECT_EQ(Bound(configuration, command), gmInputPart_None) << command << " in " << configuration;
  }
  // Everything else is shared; a few of each run, at their ends.
  struct Shared {
    int command;
    gmInputPart part;
  };
  const Shared shared[] = {
      {1, gmInputPart_L2},        {2, gmInputPart_Start},   {14, gmInputPart_Start},  {15, gmInputPart_Select},
      {18, gmInputPart_Start},    {27, gmInputPart_LeftX},  {33, gmInputPart_R2},     {36, gmInputPart_Start},
      {42, gmInputPart_LeftX},    {44, gmInputPart_Square}, {47, gmInputPart_L1},     {49, gmInputPart_L1},
      {52, gmInputPart_Triangle}, {54, gmInputPart_Select}, {56, gmInputPart_R3},     {64, gmInputPart_L3},
      {69, gmInputPart_RightY},   {76, gmInputPart_L1},     {82, gmInputPart_Select}, {85, gmInputPart_Cross},
      {88, gmInputPart_RightX},
  };
  for (const Shared& s : shared) {
    for (int configuration = 0; configuration < c_gmInputConfigCount; ++configuration)
      EXPECT_EQ(Bound(configuration, s.command), s.part) << s.command << " in " << configuration;
  }
  // Rows B to D are compared with row A, hence the start at 1. The three skipped commands were
  // checked by value above, so a change to a single row shows up whichever command it touches.
  for (int command = 0; command < c_gmInputConfigCommands; ++command) {
    if (command == 43 || command == 45 || command == 55) continue;
    for (int configuration = 1; configuration < c_gmInputConfigCount; ++configuration)
      EXPECT_EQ(Bound(configuration, command), Bound(gmInputConfig_A, command)) << command;
  }
}

// Which commands each mode lets through: 1-15 in every mode but -1, and each mode's own ranges.
TEST(InputConfig, EachModeAnswersItsOwnCommands) {
  struct Case {
    int mode;
    bool (*active)(int command);
  };
  // This is static so that the lambdas in the table can call it without a capture; a lambda that
  // captures does not convert to the plain function pointer in Case.
  static auto everyMode = [](int command) { return command >= 1 && command <= 15; };
  const Case cases[] = {
      {-1, [](int) { return false; }},
      {0, [](int c) { return everyMode(c) || (c >= 36 && c <= 82) || (c >= 85 && c <= 88); }},
      {1, [](int c) { return everyMode(c) || (c >= 18 && c <= 33); }},
      {2, [](int c) { return everyMode(c) || (c >= 36 && c <= 82); }},
      {3, [](int c) { return everyMode(c) || (c >= 85 && c <= 88); }},
      {4, [](int c) { return everyMode(c); }},
  };
  for (const Case& c : cases) {
    // The sweep runs past both ends of the ranges, so -1, 0, 89 and 90 must be refused in each
    // mode, as must the gaps between.
    for (int command = -1; command <= 90; ++command)
      EXPECT_EQ(gmInputManager::IsCommandModeActive(c.mode, command), c.active(command))
          << "mode " << c.mode << " command " << command;
  }
  EXPECT_FALSE(gmInputManager::IsCommandModeActive(1, 0)) << "command 0 never";
}

TEST(InputConfig, PartKindsOfThePressurePadAndNoneForTypes0And2) {
  // The three lists hold 12, 4 and 4 parts and cover 1 to 20 once each. Part 0 is in none of them,
  // so all three questions must answer false for it.
  const int pressure[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 14, 15};
  const int digital[] = {9, 10, 13, 16};
  const int axes[] = {17, 18, 19, 20};
  for (int part = 0; part < gmInputPart_Count; ++part) {
    SCOPED_TRACE(part);
    const bool isPressure = std::find(std::begin(pressure), std::end(pressure), part) != std::end(pressure);
    const bool isDigital = std::find(std::begin(digital), std::end(digital), part) != std::end(digital);
    const bool isAxis = std::find(std::begin(axes), std::end(axes), part) != std::end(axes);
    EXPECT_EQ(gmInputPartInfo::IsPressureButton(1, part), isPressure);
    EXPECT_EQ(gmInputPartInfo::IsBinaryButton(1, part), isDigital);
    EXPECT_EQ(gmInputPartInfo::IsAxis(1, part), isAxis);
    // Types 0 and 2 are accepted and answer false for each part, unlike type 5 below, which ends
    // the program.
    for (int type : {0, 2}) {
      EXPECT_FALSE(gmInputPartInfo::IsPressureButton(type, part));
      EXPECT_FALSE(gmInputPartInfo::IsBinaryButton(type, part));
      EXPECT_FALSE(gmInputPartInfo::IsAxis(type, part));
    }
  }
  // The call runs in a child process, so its exit with code 1 does not end the test program; the
  // text is matched against the child's error output.
  EXPECT_EXIT(gmInputPartInfo::IsAxis(5, 1), ::testing::ExitedWithCode(1), "peripheral type 5 has no part table");
}

// Each part's symbol names its bit; the digital buttons are button symbols, the rest axis symbols.
TEST(InputConfig, SymbolsGiveEachPartItsBit) {
  struct Case {
    const char* name;
    gmInputPart part;
    // Chooses the map that must hold the name: true for Buttons(), false for Axes(). The name must
    // also be absent from the other one.
    bool button;
  };
  const Case cases[] = {{"LEFT", gmInputPart_Left, false},  {"CROSS", gmInputPart_Cross, false},
                        {"START", gmInputPart_Start, true}, {"SELECT", gmInputPart_Select, true},
                        {"L3", gmInputPart_L3, true},       {"R3", gmInputPart_R3, true},
                        {"R2", gmInputPart_R2, false},      {"RIGHTY", gmInputPart_RightY, false}};
  for (const Case& c : cases) {
    unsigned value = 0;
    EXPECT_TRUE((c.button ? g_inputSymbols.Buttons() : g_inputSymbols.Axes()).Find(qorString(c.name), value)) << c.name;
    EXPECT_EQ(value, 1u << c.part) << c.name;
    EXPECT_FALSE((c.button ? g_inputSymbols.Axes() : g_inputSymbols.Buttons()).Find(qorString(c.name), value))
        << c.name;
  }
  // Twenty matches the 12 pressure, 4 digital and 4 axis parts listed in the test above, so a name
  // added to or dropped from either map shows here.
  EXPECT_EQ(g_inputSymbols.Buttons().size() + g_inputSymbols.Axes().size(), 20u);
}

}  // namespace
