// Game events to pad vibration, seen in the input manager's vibration slots.
#include "game/ui/GM_VibrationManager.h"

#include "tests/support/TS_GameCommandPad.h"

#include <gtest/gtest.h>

namespace {

class Vibration : public ::testing::Test {
 protected:
  void SetUp() override { pad.Start(); }
  void TearDown() override { pad.Stop(); }
  // The slots that hold a request, as (strength, time left).
  std::vector<std::pair<float, float>> Requests() const {
    // A slot counts as held when its strength is above 0. Null port data gives an empty list, so
    // the callers need no check of their own.
    std::vector<std::pair<float, float>> held;
    const gmInputVibration* slots = pad.input.GetPortData().m_vibration;
    for (int i = 0; slots != nullptr && i < gmInputPortData::c_vibrationSlots; ++i) {
      if (slots[i].strength > 0.0f) held.emplace_back(slots[i].strength, slots[i].remaining);
    }
    return held;
  }
  testsupport::GameCommandPad pad;
};

TEST_F(Vibration, EachActionPassesItsRowUnchanged) {
  // Indexed by the action's value: action 2 must give strength 0.06 for 0.15. The loop runs to
  // Action_Count, so a new action needs a pair here too.
  const std::pair<float, float> rows[] = {{1.0f, 0.001f},  {1.0f, 0.001f},  {0.06f, 0.15f}, {0.06f, 0.15f},
                                          {0.06f, 0.075f}, {0.06f, 0.15f},  {0.06f, 0.001f}, {1.0f, 0.15f}};
  for (int action = 0; action < gmVibrationManager::Action_Count; ++action) {
    SCOPED_TRACE(action);
    // Empties the slots left by the previous action, so that the comparison below sees one request
    // alone.
    gmVibrationManager::Kill();
    ASSERT_TRUE(Requests().empty());
    gmVibrationManager::Vibrate(0, static_cast<gmVibrationManager::Action>(action));
    EXPECT_EQ(Requests(), (std::vector<std::pair<float, float>>{rows[action]}));
  }
}

TEST_F(Vibration, AnActionOutsideTheTableDoesNothing) {
  // The table has eight rows, 0 to 7, so 8 is the first index past its end and -1 the one before
  // its start.
  gmVibrationManager::Vibrate(0, static_cast<gmVibrationManager::Action>(8));
  gmVibrationManager::Vibrate(0, static_cast<gmVibrationManager::Action>(-1));
  EXPECT_TRUE(Requests().empty());
  gmVibrationManager::Vibrate(-1, gmVibrationManager::Action_JumpLanding);
  EXPECT_EQ(Requests(), (std::vector<std::pair<float, float>>{{0.06f, 0.15f}})) << "-1: the active player";
}

}  // namespace
