/*
 * Drives the fatal error dialog from a scripted queue of pad states and checks the rows it prints,
 * the colour it sets and the choice it returns. The fixture swaps in a button reader that pops the
 * queue, and points the global console text at a recording one. A test fills the queue first, runs
 * the loop or the bare wait, then inspects the recordings and what is left in the queue. Dialogs
 * that end the program run inside EXPECT_EXIT, in a child process.
 */
#include "graphics/device/GX_FatalErrorScreen.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_FatalErrorScreen_Testing.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/support/TS_OverlayDevice.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

std::deque<int> s_fatalPresses;

// Each read takes the next state; when none is left, no input is left.
int ScriptedButtons() {
  if (s_fatalPresses.empty()) return -1;
  const int buttons = s_fatalPresses.front();
  s_fatalPresses.pop_front();
  return buttons;
}

class FatalErrorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gxPerformanceManager::Startup();
    device.Startup();
    g_consoleText = &console;
    g_qorMessageDialogType = qorMessageDialogType_FatalError;
    gxPS2Internal_SetFatalScreenButtonReader(ScriptedButtons);
  }
  void TearDown() override {
    // The reader, the console pointer and the dialog options outlive a test, so they are put back
    // here. g_consoleText points at a fixture member and would dangle once the fixture is
    // destroyed.
    gxPS2Internal_SetFatalScreenButtonReader(nullptr);
    g_consoleText = nullptr;
    s_fatalPresses.clear();
    g_qorMessageDialogType = qorMessageDialogType_FatalError;
    for (int type = 0; type < qorMessageDialogType_Count; ++type) {
      qorMessageDialogManager::SetMessageOptions(static_cast<qorMessageDialogType>(type), 0);
    }
    device.Shutdown();
    gxPerformanceManager::Shutdown();
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const auto& line : console.lines) rows.push_back(line.text);
    return rows;
  }

  tsOverlayDevice device;
  tsRecordingConsoleText console;
};

TEST_F(FatalErrorScreenTest, LongLinesWrapEveryFiftyCharacters) {
  s_fatalPresses = {gxPadButton_Start | gxFatalChoice_Continue, gxPadButton_Start};
  // 120 characters give rows of 50, 50 and 20 from screen row 2 on, so the rule of '=' signs lands
  // on row 5.
  const std::string message(120, 'm');
  EXPECT_EQ(gxPS2_FatalErrorLoop(message.c_str(), &device), gxPadButton_Start | gxFatalChoice_Continue);
  ASSERT_GE(console.lines.size(), 4u);
  EXPECT_EQ(console.lines[0].text, std::string(50, 'm'));
  EXPECT_EQ(console.lines[0].row, 2);
  EXPECT_EQ(console.lines[0].column, 1);
  EXPECT_EQ(console.lines[1].text, std::string(50, 'm'));
  EXPECT_EQ(console.lines[2].text, std::string(20, 'm'));
  EXPECT_EQ(console.lines[3].text, std::string(50, '=') + "\n");
  EXPECT_EQ(console.lines[3].row, 5);
  EXPECT_EQ(console.lines[0].colour, 0xFFCCCCCCu);
}

TEST_F(FatalErrorScreenTest, OnlyErrorsOfferMoreThanContinue) {
  for (int type = 0; type < qorMessageDialogType_Count; ++type) {
    SCOPED_TRACE(type);
    // Both recorders keep gathering over the loop; without emptying them the row count would
    // include the earlier types.
    console.lines.clear();
    device.ClearCalls();
    g_qorMessageDialogType = static_cast<qorMessageDialogType>(type);
    s_fatalPresses = {gxPadButton_Start | gxFatalChoice_Continue, 0};
    gxPS2_FatalErrorLoop("Short\n", &device);
    const std::vector<std::string> rows = Rows();
    const bool all = type >= 2;
    EXPECT_EQ(rows.size(), all ? 8u : 4u);
    EXPECT_EQ(rows[0], "Short\n");
    EXPECT_EQ(rows[3], "[Start] + [X]            Continue\n");
    if (all) {
      EXPECT_EQ(rows[7], "[Start] + [Square]       Exit Program\n");
    }
    // Every frame of the dialog is cleared in the type's colour.
    const std::string background =
        "SetRenderState(14, " + std::to_string(static_cast<int>(gxPS2Internal_DialogColour(type))) + ")";
    EXPECT_FALSE(device.CallsNamed("SetRenderState").empty());
    bool found = false;
    for (const std::string& call : device.Calls()) found = found || call == background;
    EXPECT_TRUE(found) << background;
  }
}

TEST_F(FatalErrorScreenTest, AutomaticModesSayWhatTheyWillDo) {
  qorMessageDialogManager::SetMessageOptions(qorMessageDialogType_FatalError, 2);
  // Only the first 0 is read, which leaves two of the three in the queue, and the result is the
  // bare choice without the Start bit.
  s_fatalPresses = {0, 0, 0};
  EXPECT_EQ(gxPS2_FatalErrorLoop("x", &device), gxFatalChoice_Continue) << "the first poll without a choice decides";
  EXPECT_EQ(Rows().back(), "Automatic mode: \"Continue\" will be selected immediately.\n");
  EXPECT_EQ(s_fatalPresses.size(), 2u);
}

TEST_F(FatalErrorScreenTest, StartWithAButtonChoosesOnceTheButtonIsReleased) {
  // In the first case the button alone and then 0 choose nothing, the third state makes the
  // choice, the fourth still holds 0x40, and 0x0800 ends the wait. In the second, Start alone
  // chooses nothing and the final 0 is the release.
  const struct {
    std::deque<int> presses;
    int result;
  } cases[] = {
      {{gxFatalChoice_Continue, 0, gxPadButton_Start | gxFatalChoice_Continue, gxPadButton_Start | 0x40, 0x0800},
       gxPadButton_Start | gxFatalChoice_Continue},
      {{gxPadButton_Start, gxPadButton_Start | gxFatalChoice_BreakIntoDebugger, 0}, 0x0820},
  };
  for (const auto& c : cases) {
    s_fatalPresses = c.presses;
    EXPECT_EQ(gxPS2Internal_WaitForButtonPress(-1.0f, gxFatalChoice_Continue), c.result);
    // An empty queue shows that the wait read on through the release instead of returning at the
    // press.
    EXPECT_TRUE(s_fatalPresses.empty());
  }
  // Headless with nothing more from the controllers: the program leaves.
  s_fatalPresses.clear();
  EXPECT_EQ(gxPS2Internal_WaitForButtonPress(-1.0f, gxFatalChoice_Continue), 0x0880);
}

using FatalErrorScreenDeathTest = FatalErrorScreenTest;

TEST_F(FatalErrorScreenDeathTest, TriangleReportsAndEndsWithStatus1) {
  s_fatalPresses = {gxPadButton_Start | gxFatalChoice_ThrowException, gxPadButton_Start};
  EXPECT_EXIT(gxPS2_FatalErrorLoop("x", &device), ::testing::ExitedWithCode(1),
              "accessing memory location 0\\)\\.\n.*stack trace will be displayed\\.\nGoodbye!");
}

TEST_F(FatalErrorScreenDeathTest, AFatalErrorWhileOneShowsEndsWith911) {
  // A lambda without captures cannot see the fixture's device, so it asks for the current
  // instance.
  qorDisplayFatalErrorSetCallback(
      [](const char* report) { gxPS2_FatalErrorLoop(report, gxRenderDeviceBase::GetInstance()); });
  s_fatalPresses = {};
  EXPECT_EXIT(
      {
        g_qorDisplayFatalError = true;
        // The screen's own wait raises a second fatal error.
        gxPS2Internal_SetFatalScreenButtonReader([]() -> int { qorFatalErrorMinimal(); });
        gxPS2_FatalErrorLoop("first", &device);
      },
      // A process status keeps the low 8 bits of 911.
      ::testing::ExitedWithCode(911 & 0xFF), "a fatal error while showing one");
  // TearDown does not reset this callback, so it is removed here before other tests run.
  qorDisplayFatalErrorSetCallback(nullptr);
}

}  // namespace
