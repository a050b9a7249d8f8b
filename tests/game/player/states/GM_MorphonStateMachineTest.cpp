/*
 * Checks the order in which the state machine calls its states and what it restarts on a change.
 * Recorder states write each call into one log shared with the fixture, so the expected order can
 * be compared as a list of strings. Tests put recorders in chosen slots, enter one with SetState
 * and step the machine with Run, whose callback takes the place of the animation step. The log is
 * cleared just before the step under test, so that entries from the setup don't count.
 */
#include "game/player/states/GM_MorphonStateMachine.h"

#include "game/player/GM_MorphonData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes what it is asked to do into a shared log; on its update it may switch the machine to another state.
class Recorder : public gmMorphonState {
 public:
  Recorder(const char* name, std::vector<std::string>& log) : gmMorphonState(name, nullptr), m_log(log) {}
  gmMorphonStateMachine* machine = nullptr;
  // -2 means no switch is wanted, because -1 is itself a request the machine takes: no state at
  // all.
  int switchTo = -2;
  void Allow(std::uint64_t bits) { m_allowedGizmites = bits; }

 protected:
  void DoUpdate(gmMorphonData&, float) override {
    // The star marks a call made while the state is still in its first frame, so the logged order
    // also shows when that flag is cleared.
    m_log.push_back(m_name + ".Update" + (IsFirstFrame() ? "*" : ""));
    if (switchTo != -2 && machine != nullptr) {
      machine->SetState(switchTo);
      // Cleared after use so that the switch happens once and a later update of this state stays
      // put.
      switchTo = -2;
    }
  }
  void DoPostUpdate(gmMorphonData&, float) override {
    m_log.push_back(m_name + ".PostUpdate" + (IsFirstFrame() ? "*" : ""));
  }
  void DoStart(gmMorphonData&) override { m_log.push_back(m_name + ".Start" + (IsFirstFrame() ? "*" : "")); }
  void DoStop(gmMorphonData&) override { m_log.push_back(m_name + ".Stop"); }
  bool DoPulseGizmite(gmMorphonData&, std::uint64_t, std::uint32_t) override {
    m_log.push_back(m_name + ".Pulse");
    return true;
  }

 private:
  std::vector<std::string>& m_log;
};

class StateMachine : public ::testing::Test {
 protected:
  // The raw pointer is taken before the move, since the machine owns the state from then on; it is
  // good only while the state stays in its slot.
  Recorder* Put(int index, const char* name) {
    auto state = std::make_unique<Recorder>(name, log);
    Recorder* raw = state.get();
    raw->machine = &machine;
    machine.ReplaceState(index, std::move(state));
    return raw;
  }
  gmMorphonData data;
  gmMorphonStateMachine machine{data};
  std::vector<std::string> log;
};

TEST_F(StateMachine, AfterConstructionShadersOneToFourRunAndNoStateIsCurrent) {
  EXPECT_EQ(machine.GetCurrentState(), -1);
  EXPECT_FALSE(machine.GetMotionShader(0)->IsActive());
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(machine.GetMotionShader(i)->IsActive()) << i;
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(machine.GetState(i)->IsActive()) << i;
  const std::vector<std::pair<int, std::string>> names = {
      {0, "Idle"}, {7, "Idle"}, {11, "Ragdoll"}, {18, "GlideFall"}, {24, "Hoverboard"}, {29, "Suspended"}};
  for (const auto& [index, name] : names) EXPECT_EQ(machine.GetState(index)->GetName(), name);
  EXPECT_EQ(machine.GetMotionShader(0)->GetName(), "Footslide");
  EXPECT_EQ(machine.GetMotionShader(4)->GetName(), "Jetpack");
}

TEST_F(StateMachine, SettingTheCurrentStateRestartsNothing) {
  Recorder* idle = Put(0, "Idle");
  machine.SetState(0);
  machine.StartMotionShader(0);
  // One frame clears the first-frame flags, so a shader or state restarted by the second
  // SetState(0) would show up with its flag set again.
  machine.Run(0.1f, [] {});
  log.clear();
  machine.SetState(0);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(machine.GetMotionShader(0)->IsActive());
  EXPECT_FALSE(machine.GetMotionShader(1)->IsFirstFrame());
  EXPECT_FALSE(idle->IsFirstFrame());
}

TEST_F(StateMachine, SettingNoStateStopsTheCurrentOneAndRestartsTheDefaultShaders) {
  Put(2, "Run");
  machine.SetState(2);
  machine.StartMotionShader(0);
  machine.Run(0.1f, [] {});
  log.clear();
  machine.SetState(-1);
  EXPECT_EQ(log, std::vector<std::string>{"Run.Stop"});
  EXPECT_EQ(machine.GetCurrentState(), -1);
  EXPECT_EQ(machine.GetPreviousState(), 2);
  EXPECT_FALSE(machine.GetMotionShader(0)->IsActive());
  for (int i = 1; i < 5; ++i) {
    EXPECT_TRUE(machine.GetMotionShader(i)->IsActive()) << i;
    EXPECT_TRUE(machine.GetMotionShader(i)->IsFirstFrame()) << i;
  }
  // A state outside the table changes nothing.
  machine.SetState(30);
  // The table's last index is 29, so 30 is the first one outside it.
  EXPECT_EQ(machine.GetCurrentState(), -1);
}

TEST_F(StateMachine, AStateSwitchingInItsUpdateStopsAtOnceAndTheNewOneFinishesTheFrame) {
  Recorder* idle = Put(0, "Idle");
  Recorder* fall = Put(5, "Fall");
  machine.SetState(0);
  machine.Run(0.1f, [] {});
  log.clear();
  idle->switchTo = 5;
  bool animated = false;
  machine.Run(0.1f, [&] {
    animated = true;
    log.push_back("animate");
  });
  EXPECT_TRUE(animated);
  // Idle gets no PostUpdate once it has switched away. Fall is started in the middle of the frame,
  // so it misses Update but gets PostUpdate, still starred as its first frame; the flag is cleared
  // by the end of Run.
  const std::vector<std::string> expected = {"Idle.Update", "Idle.Stop", "Fall.Start*", "animate",
                                             "Fall.PostUpdate*"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(machine.GetPreviousState(), 0);
  EXPECT_FALSE(fall->IsFirstFrame());
  log.clear();
  machine.Run(0.1f, [] {});
  EXPECT_EQ(log, (std::vector<std::string>{"Fall.Update", "Fall.PostUpdate"}));
}

TEST_F(StateMachine, APulseOutsideTheAllowedCompanionsIsRefusedUnpulsed) {
  Recorder* idle = Put(0, "Idle");
  machine.SetState(0);
  log.clear();
  // A companion is one bit of the mask. A new state's default mask takes bit 3 but not bit 24, and
  // Allow(glide) replaces the whole mask, so the two answers swap.
  const std::uint64_t glide = 1ull << 24;
  const std::uint64_t shield = 1ull << 3;
  EXPECT_FALSE(idle->PulseGizmite(data, glide, 0x01));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(idle->PulseGizmite(data, shield, 0x01));
  EXPECT_EQ(log, std::vector<std::string>{"Idle.Pulse"});
  idle->Allow(glide);
  EXPECT_TRUE(idle->AllowGizmite(data, glide));
  EXPECT_FALSE(idle->AllowGizmite(data, shield));
}

}  // namespace
