/*
 * Tests the executor's frame loop against a display and shell that the tests drive themselves, so
 * refreshes, platform time and the host's quit come exactly when scripted. The fixture installs
 * the clock and the shell callbacks before each test; Execute then alternates Render and Update on
 * a scripted executor, which logs the refresh count at each call and runs the test's hooks.
 * Display and shell keep their state in static members, so a test that runs several executors must
 * put back whatever an earlier run changed. Further tests cover held pad commands through the
 * input manager, the fatal waits, and the texture archive's lifetime.
 */
#include "game/flow/executor/GM_Executor.h"

#include "foundation/util/UT_Localisation_Testing.h"

#include "foundation/util/UT_Localisation.h"
#include "game/flow/executor/GM_Executor_Testing.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"
#include "tests/support/TS_SymbolMaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The display the loop counts, driven by the test: each poll point moves platform time on by `step`
// nanoseconds, and a refresh comes every `period` nanoseconds of it (none with period 0).
struct TestDisplay {
  static inline int refreshes = 0;
  static inline std::uint64_t time = 0;
  static inline std::uint64_t step = 1000000;            // 1 ms a poll point
  // The integer division gives 16,683,333 ns, so with 1 ms steps the first refresh comes at the
  // 17th poll point.
  static inline std::uint64_t period = 1001000000 / 60;  // NTSC
  // Reset must set this before the clock is used: left at 0, the very first poll point would
  // already count a refresh.
  static inline std::uint64_t nextRefresh = 0;
  static inline bool alive = true;

  static void Reset(std::uint64_t refreshPeriod) {
    refreshes = 0;
    time = 0;
    step = 1000000;
    period = refreshPeriod;
    nextRefresh = refreshPeriod;
    alive = true;
  }
  // Work that takes `count` whole refreshes.
  static void Pass(int count) {
    for (int i = 0; i < count; ++i) {
      // Time jumps to the exact moment of the refresh, so the following one is still a whole
      // period away and later waits keep the same rhythm.
      time = nextRefresh;
      nextRefresh += period;
      ++refreshes;
    }
  }
  static int RefreshCount() { return refreshes; }
  static bool Idle() {
    // False tells the waiting loop that no refresh can come any more, which is a different failure
    // from a display that merely stays silent.
    if (!alive) return false;
    time += step;
    // One call counts at most one refresh, so `step` must not exceed `period`, or the count would
    // fall behind the time.
    if (period != 0 && time >= nextRefresh) {
      nextRefresh += period;
      ++refreshes;
    }
    return true;
  }
  static std::uint64_t Time() { return time; }
};

const gmExecutorClock kTestClock = {&TestDisplay::RefreshCount, &TestDisplay::Idle, &TestDisplay::Time};

// An executor whose frames the test writes: what each render and update does, and a log of both with the
// refresh count they ran at.
class ScriptedExecutor : public gmExecutor {
 public:
  ScriptedExecutor() { utLocalisation::SetHalfFrameRate(true); }

  // The first line is logged before the base class decides and "own update" only after it agrees,
  // so a log ending in "update N" shows a frame that the base class stopped. In that case neither
  // the hook nor the frame increment runs, and `frame` stays the number of completed updates.
  bool Update() override {
    log.push_back("update " + std::to_string(TestDisplay::refreshes));
    if (!gmExecutor::Update()) return false;
    log.push_back("own update");
    if (onUpdate) onUpdate(frame);
    ++frame;
    return true;
  }
  void Render() override {
    log.push_back("render " + std::to_string(TestDisplay::refreshes));
    // Noted before the hook runs, because the hook may let refreshes pass and the start must not
    // include the frame's own work.
    starts.push_back(TestDisplay::refreshes);
    if (onRender) onRender(frame);
  }

  // Both hooks get the same zero-based index within a frame, since `frame` only moves on after
  // onUpdate. An empty hook is skipped.
  std::function<void(int)> onRender;
  std::function<void(int)> onUpdate;
  std::vector<std::string> log;
  std::vector<int> starts;
  int frame = 0;
};

// The callbacks the executor gets in place of the game's own shell. `quit` and `context` are set
// by the tests; `updates` also serves as the pad frame number, so each update presents a new frame
// to the pads.
struct TestShell {
  static inline int context = -1;
  static inline bool quit = false;
  static inline int updates = 0;
  static void UpdateSystems() {
    ++updates;
    // Most tests create no input manager, and for them only the counter moves.
    if (gmInputManager* input = gmInputManager::GetInstance()) {
      // The ports read their controllers once per refresh, as the device's VSync handler counts them.
      gxPerformanceManager::CountDisplayRefresh();
      gxPerformanceManager::CountDisplayRefresh();
      platform::pad::SetFrame(static_cast<unsigned>(updates));
      input->Update(utLocalisation::GetTimeStep());
    }
  }
  static bool Quit() { return quit; }
  static int Context() { return context; }
};

class Executor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame rate follows the localisation: never started here, it is NTSC's.
    utLocalisation_ResetForTesting();
    // The flag is global to the program, so its value is kept here and put back in TearDown;
    // otherwise the dual field cases would change the timing of tests that run later.
    m_dualField = g_gxPS2_easyDualFieldEnabled;
    g_gxPS2_easyDualFieldEnabled = false;
    TestDisplay::Reset(1001000000 / 60);
    TestShell::context = -1;
    TestShell::quit = false;
    TestShell::updates = 0;
    gmExecutor::SetShell({&TestShell::UpdateSystems, &TestShell::Quit, &TestShell::Context});
    gmExecutor_SetClock(&kTestClock);
  }
  void TearDown() override {
    gmExecutor_SetClock(nullptr);
    gmExecutor::SetShell({});
    g_gxPS2_easyDualFieldEnabled = m_dualField;
  }

  bool m_dualField = true;
};

TEST_F(Executor, EachFrameRendersThenUpdatesAndLastsTwoRefreshesFromItsStart) {
  ScriptedExecutor executor;
  // The state is set during the third frame, yet that frame still runs its full two refreshes: 3
  // frames x 2 = 6.
  executor.onUpdate = [&executor](int frame) {
    if (frame == 2) executor.SetExecutionState(gmExecutor::State_Finished);
  };
  executor.Execute();
  EXPECT_EQ(executor.log, (std::vector<std::string>{"render 0", "update 0", "own update", "render 2", "update 2",
                                                    "own update", "render 4", "update 4", "own update"}));
  EXPECT_EQ(executor.GetExecutionState(), gmExecutor::State_Finished);
  EXPECT_EQ(TestDisplay::refreshes, 6) << "the last frame waits for its refreshes too";
  EXPECT_FLOAT_EQ(gxPerformanceManager::GetTarget(gxPerformanceTarget_FrameRate), 59.94f / 2.0f);
}

// One timing run. `work` and `starts` both have one entry per frame, and the length of `work` sets
// how many frames are run.
struct FrameTimingCase {
  const char* name;
  bool dualField;
  std::vector<int> work;  // refreshes each frame's render takes
  std::vector<int> starts;
};

// In the second case frame 1 starts at 2 with its deadline at 4, but its work ends at 5. Frame 2
// therefore starts at 5, and its own deadline becomes 7 rather than 6. With dual field on, a start
// is simply the sum of the work before it: {3, 0, 0, 2} gives 0, 3, 3, 3, and the last frame's 2
// shows in no start.
const FrameTimingCase kFrameTimings[] = {
    {"a frame within its refreshes waits for the rest", false, {1, 1, 0, 1}, {0, 2, 4, 6}},
    {"a long frame is not waited for and the next deadline counts from the later start",
     false,
     {0, 3, 0, 0},
     {0, 2, 5, 7}},
    {"several long frames", false, {5, 2, 4, 0}, {0, 5, 7, 11}},
    {"a frame that ends on its deadline", false, {2, 2, 2, 2}, {0, 2, 4, 6}},
    {"dual field: no wait between frames", true, {0, 0, 1, 0}, {0, 0, 0, 1}},
    {"dual field: long frames", true, {3, 0, 0, 2}, {0, 3, 3, 3}},
};

TEST_F(Executor, FrameTimingFollowsTheRefreshCount) {
  for (const FrameTimingCase& c : kFrameTimings) {
    SCOPED_TRACE(c.name);
    // The expected starts are absolute counts, so each case has to begin again from refresh 0.
    TestDisplay::Reset(1001000000 / 60);
    g_gxPS2_easyDualFieldEnabled = c.dualField;
    ScriptedExecutor executor;
    executor.onRender = [&c](int frame) { TestDisplay::Pass(c.work[static_cast<std::size_t>(frame)]); };
    executor.onUpdate = [&executor, &c](int frame) {
      // Ending on the last entry also keeps the render hook from indexing past the end of `work`.
      if (frame + 1 == static_cast<int>(c.work.size())) executor.SetExecutionState(gmExecutor::State_Finished);
    };
    executor.Execute();
    EXPECT_EQ(executor.starts, c.starts);
  }
}

TEST_F(Executor, AStateSetInRenderEndsTheLoopAfterThatFramesUpdate) {
  for (const gmExecutor::State state :
       {gmExecutor::State_Finished, gmExecutor::State_2, gmExecutor::State_3, gmExecutor::State_Quit}) {
    ScriptedExecutor executor;
    // Set in the render of frame 1, the state leaves that frame's update still to run, hence two
    // starts and a log that ends with "own update".
    executor.onRender = [&executor, state](int frame) {
      if (frame == 1) executor.SetExecutionState(state);
    };
    executor.Execute();
    EXPECT_EQ(executor.GetExecutionState(), state);
    EXPECT_EQ(executor.starts.size(), 2u);
    EXPECT_EQ(executor.log.back(), "own update") << "the frame's update runs in full";
  }
}

TEST_F(Executor, StatesOutsideOneToFourAreFatal) {
  ScriptedExecutor executor;
  // EXPECT_EXIT runs its statement in a child process, so the exit does not end the test and the
  // executor here stays unchanged for the next check. Running is refused like any number out of
  // range: a caller can only choose how the loop ends.
  EXPECT_EXIT(executor.SetExecutionState(gmExecutor::State_Running), ::testing::ExitedWithCode(1),
              "execution state 0 is none of 1 to 4");
  EXPECT_EXIT(executor.SetExecutionState(static_cast<gmExecutor::State>(5)), ::testing::ExitedWithCode(1),
              "execution state 5 is none of 1 to 4");
  EXPECT_EXIT(executor.SetExecutionState(static_cast<gmExecutor::State>(-1)), ::testing::ExitedWithCode(1),
              "execution state -1");
}

TEST_F(Executor, TheHostsQuitEndsTheModeWithStateFourInEveryContext) {
  for (int context : {-1, 0, 1, 2, 3}) {
    SCOPED_TRACE(context);
    TestShell::context = context;
    // The previous pass left the flag true, which would stop this executor in its very first
    // frame.
    TestShell::quit = false;
    ScriptedExecutor executor;
    executor.onUpdate = [](int frame) {
      if (frame == 2) TestShell::quit = true;
    };
    executor.Execute();
    EXPECT_EQ(executor.GetExecutionState(), gmExecutor::State_Quit);
    EXPECT_EQ(executor.frame, 3) << "the frame that sees the quit stops before its own update";
    // The stopped frame still waits out its refreshes. Frame 3 starts and updates at 6 and the
    // loop ends at 8, so the last line reads "update 6".
    EXPECT_EQ(executor.log.back(), "update " + std::to_string(TestDisplay::refreshes - 2));
  }
}

// Player 0 holding Start and Select (commands 14 and 15) through the input manager, in each game context.
TEST_F(Executor, StartAndSelectHeldQuitExceptInThePostGame) {
  testsupport::PadPortEnvironment environment;
  testsupport::PadSource pads;
  pads.pads[0].kind = platform::pad::Kind::DualShock2;
  ts::WriteSampleSymbolMaps(environment);
  gmInputConfigUtil::InitConfigMaps();
  gmInputManager input;
  input.Startup(gmInputManagerSymbolMapConversion_None);
  input.SetCommandMode(2);
  struct Case {
    int context;
    std::uint16_t held;
    gmExecutor::State state;
  };
  const Case cases[] = {
      {2, platform::pad::kStart | platform::pad::kSelect, gmExecutor::State_Quit},
      {1, platform::pad::kStart | platform::pad::kSelect | platform::pad::kCross, gmExecutor::State_Quit},
      {-1, platform::pad::kStart | platform::pad::kSelect, gmExecutor::State_Quit},
      {3, platform::pad::kStart | platform::pad::kSelect, gmExecutor::State_Finished},
      {2, platform::pad::kStart, gmExecutor::State_Finished},
      {2, platform::pad::kSelect, gmExecutor::State_Finished},
  };
  // The input manager is shared by all the cases, while each gets a new executor. The buttons are
  // released first, so that every case starts without the chord and presses it in frame 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context);
    SCOPED_TRACE(c.held);
    TestShell::context = c.context;
    pads.pads[0].buttons = 0;
    ScriptedExecutor executor;
    executor.onUpdate = [&executor, &pads, &c](int frame) {
      if (frame == 3) pads.pads[0].buttons = c.held;
      // The fallback end for cases that must not quit. Frames 4 to 8 all run with the buttons
      // held, so a quit that was wrongly accepted would show before Finished is set.
      if (frame == 8) executor.SetExecutionState(gmExecutor::State_Finished);
    };
    executor.Execute();
    EXPECT_EQ(executor.GetExecutionState(), c.state);
    if (c.state == gmExecutor::State_Quit) {
      EXPECT_EQ(executor.frame, 4) << "the frame after the press";
    }
  }
  input.Shutdown();
}

TEST_F(Executor, CommandsOfNoModeAreNeverDown) {
  testsupport::PadPortEnvironment environment;
  testsupport::PadSource pads;
  pads.pads[0].kind = platform::pad::Kind::DualShock2;
  pads.pads[0].buttons = platform::pad::kStart | platform::pad::kSelect;
  ts::WriteSampleSymbolMaps(environment);
  gmInputConfigUtil::InitConfigMaps();
  gmInputManager input;
  input.Startup(gmInputManagerSymbolMapConversion_None);
  // The buttons are already held and read here, so the checks that follow fail for want of a
  // command mode or a new refresh, not for want of a press.
  for (unsigned frame = 0; frame < 4; ++frame) testsupport::RunInputFrame(frame);
  input.Update(0.0f);
  EXPECT_FALSE(input.IsDown(0, 14)) << "mode -1";
  input.SetCommandMode(1);
  EXPECT_FALSE(input.IsDown(0, 14)) << "the mode is taken at the next update";
  input.Update(0.0f);
  EXPECT_FALSE(input.IsDown(0, 14)) << "nor in a second update within the refresh";
  gxPerformanceManager::CountDisplayRefresh();
  input.Update(0.0f);
  EXPECT_TRUE(input.IsDown(0, 14));
  EXPECT_TRUE(input.IsDown(0, 15));
  EXPECT_TRUE(input.IsDown(3, 14)) << "every player reads the first port";
  EXPECT_FALSE(input.IsDown(4, 14)) << "four players";
  EXPECT_FALSE(input.IsDown(0, 0));
  EXPECT_FALSE(input.IsDown(0, 16));
  input.Shutdown();
  EXPECT_FALSE(input.IsDown(0, 14));
}

TEST_F(Executor, AWaitWithoutRefreshesOrEndIsFatalNamingIt) {
  ScriptedExecutor stopped;
  // With period 0 time still advances but no refresh comes, so the wait gives up by time, after
  // some 3,000 poll points of 1 ms. The parentheses in the message are escaped because the
  // expected text is a regular expression.
  TestDisplay::Reset(0);
  EXPECT_EXIT(stopped.Execute(), ::testing::ExitedWithCode(1),
              "waiting for display refresh 2 \\(at 0\\): no refresh for 3.0 s");
  TestDisplay::Reset(1001000000 / 60);
  // Here the poll itself reports the end, so the wait fails at once without the 3 s passing.
  TestDisplay::alive = false;
  EXPECT_EXIT(stopped.Execute(), ::testing::ExitedWithCode(1),
              "waiting for display refresh 2 \\(at 0\\): no refresh can come");
  // A slow display: each refresh 2 s apart. The frames wait; the frame that sees the quit waits past 3 s.
  TestDisplay::Reset(2000000000);
  ScriptedExecutor slow;
  // A single refresh at 2 s stays under the 3 s limit, so ordinary frames pass. The quit set in
  // frame 1 is seen in frame 2, whose two refreshes take 4 s and so overrun the limit that counts
  // from the quit.
  slow.onUpdate = [](int frame) {
    if (frame == 1) TestShell::quit = true;
  };
  EXPECT_EXIT(slow.Execute(), ::testing::ExitedWithCode(1), "no end 3.0 s after the quit");
}

TEST_F(Executor, StartupGivesTheModeATextureArchiveAndShutdownTakesItBack) {
  ScriptedExecutor executor;
  executor.Startup();
  ASSERT_NE(executor.GetTextureArchive(), nullptr);
  // The mode's archive is also the global instance, so Shutdown has to clear both; a global
  // pointer left behind would outlive the mode.
  EXPECT_EQ(gmTextureArchive::GetInstance(), executor.GetTextureArchive());
  executor.Shutdown();
  EXPECT_EQ(executor.GetTextureArchive(), nullptr);
  EXPECT_EQ(gmTextureArchive::GetInstance(), nullptr);
}

}  // namespace
