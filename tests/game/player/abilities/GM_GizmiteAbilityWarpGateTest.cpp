// The context message bound to its owner's member and the emergency warp gate without a robot: the prompt's
// start, its second start (fatal), its silence once uninitialised; the gate's timer, the active gate bound at
// the pulse and updated (its opening clock runs) while the timer runs.
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/abilities/GM_GizmiteAbilityEmergencyWarpGate.h"
#include "game/player/GM_MorphonContextMessage.h"
#include "game/player/GM_MorphonData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gizmiteWarpGateTest {

struct Owner {
  void Pressed(gmMorphonCreature*) { ++presses; }
  int presses = 0;
};

TEST(ContextMessage, CallsItsOwnerUntilUninitialised) {
  Owner owner;
  gmMorphonContextMessage<Owner> message;
  message.ContextButtonPressed(nullptr);
  message.Initialise(&owner, &Owner::Pressed, "Press", 61, -1);
  EXPECT_STREQ(message.GetMessage(), "Press");
  EXPECT_EQ(message.GetContextButton(0), 61);
  EXPECT_EQ(message.GetContextButton(1), -1);
  EXPECT_EQ(message.GetContextButton(2), -1);
  EXPECT_EQ(message.GetMessagePriority(), 1);
  message.ContextButtonPressed(nullptr);
  EXPECT_EQ(owner.presses, 1);
  message.Uninitialise();
  message.ContextButtonPressed(nullptr);
  EXPECT_EQ(owner.presses, 1);
  EXPECT_STREQ(message.GetMessage(), "Press");
  // Initialised again after the end: allowed.
  message.Initialise(&owner, &Owner::Pressed, "Again", 61, 62);
  message.ContextButtonPressed(nullptr);
  EXPECT_EQ(owner.presses, 2);
}

TEST(ContextMessage, ASecondStartIsFatal) {
  Owner owner;
  gmMorphonContextMessage<Owner> message;
  message.Initialise(&owner, &Owner::Pressed, "Press", 61, -1);
  EXPECT_EXIT(message.Initialise(&owner, &Owner::Pressed, "Press", 61, -1), ::testing::ExitedWithCode(1),
              "AlreadyInitialised");
}

class WarpGate : public ::testing::Test {
 protected:
  void SetUp() override { gmCallRecord::SetRecord(&record); }
  void TearDown() override {
    gmCallRecord::SetRecord(nullptr);
    gmCreatureWarpGate::s_activeWarpGate = nullptr;
  }
  int Count(const std::string& call) const { return static_cast<int>(std::count(record.begin(), record.end(), call)); }
  gmMorphonData data;
  std::vector<std::string> record;
};

TEST_F(WarpGate, ResumeWithoutSuspendIsFatalAndSuspendResumeEndsTheGate) {
  gmGizmiteAbilityEmergencyWarpGate ability(nullptr);
  ability.Initialise();
  EXPECT_EQ(ability.GetContextMessage().GetContextButton(0), 61);
  EXPECT_EXIT(ability.Resume(), ::testing::ExitedWithCode(1), "AlreadyInitialised");
  ability.SetTimeActive(2.0f);
  ability.DoPulse(data, 0.1f);
  ability.Suspend();
  EXPECT_FALSE(ability.GetContextMessage().IsInitialised());
  ability.Resume();
  EXPECT_FALSE(ability.IsGateActive());
  EXPECT_FLOAT_EQ(ability.GetTimer(), 0.0f);
  EXPECT_TRUE(ability.GetContextMessage().IsInitialised());
}

TEST_F(WarpGate, ThePromptOpensTheWarpGateMenu) {
  gmGizmiteAbilityEmergencyWarpGate ability(nullptr);
  ability.Initialise();
  ability.GetContextMessage().ContextButtonPressed(nullptr);
  EXPECT_EQ(Count("GoToScreen WarpGateMenu"), 1);
}

TEST_F(WarpGate, TheLevelsActiveGateIsBoundAtThePulseAndUpdatedWhileTheTimerRuns) {
  // An opening gate: its opening animation's clock shows the updates it had.
  gmCreatureWarpGate gate(nullptr);
  gate.SpawnAtGate();
  gmGizmiteAbilityEmergencyWarpGate ability(nullptr);
  ability.Initialise();
  ability.SetTimeActive(0.5f);
  // Without a gate in the level: nothing to drive.
  ability.DoPulse(data, 0.1f);
  EXPECT_EQ(ability.GetWarpGate(), nullptr);
  EXPECT_TRUE(ability.IsGateActive());
  ability.PassiveUpdate(data, 0.1f);
  EXPECT_FLOAT_EQ(gate.GetAnimationTime(), 0.0f);

  gmCreatureWarpGate::s_activeWarpGate = &gate;
  ability.DoPulse(data, 0.1f);
  EXPECT_EQ(ability.GetWarpGate(), &gate);
  EXPECT_EQ(Count("gmCreatureWarpGate::ActiveContextCallback"), 1);
  // 0.5 s: updated at 0.25 and 0.125 left; at exactly 0 still active but not updated; then over.
  const float steps[] = {0.25f, 0.125f, 0.125f, 0.125f};
  const bool active[] = {true, true, true, false};
  const float clock[] = {0.25f, 0.375f, 0.375f, 0.375f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ability.PassiveUpdate(data, steps[i]);
    EXPECT_EQ(ability.IsGateActive(), active[i]);
    EXPECT_FLOAT_EQ(gate.GetAnimationTime(), clock[i]);
  }
}

}  // namespace gizmiteWarpGateTest
