// The condition trigger in the running creature system: the share of its light grunts dead, dead or dying
// (active ones only), or the best health of the living ones; its delay; a list naming nobody; initialised
// again after it fired; and the fatal stop on a trigger without an event.
#include "game/actors/spawning/GM_CreatureConditionTrigger.h"

#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/game/actors/TS_CreatureLife.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conditionTriggerTest {

using tsCreatureLife::EventHits;
using tsCreatureLife::Object;

// Runs a condition trigger inside a started creature system and checks when its condition holds
// and when its event goes out. StartWith turns a Placement into level objects and starts the
// system. The tests then kill, hurt or flag grunts through the static helpers and step time with
// Frames. Some checks ask ConditionTriggered directly, which needs no frame, while the event hits
// need frames to run. A test that starts a second level shuts the system down first.
constexpr float kStep = 0.25f;
constexpr int kTrigger = 1;

// The trigger's type goes in before the last closing brace, so it lands inside the outermost
// block. A dictionary text without a brace would make insert throw, since rfind then returns npos.
std::string TriggerDictionary() {
  std::string text = tsCreatureLife::TestDictionary();
  text.insert(text.rfind('}'), tsActors::Type("CreatureConditionTrigger",
                                              "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                              "\t\tInteger \"False\" \"Type\" 0 \"\"\n"
                                              "\t\tFloat \"False\" \"TimerDelay\" 0 \"\"\n"
                                              "\t\tString \"False\" \"TriggerEvent\" \"\" \"\"\n"
                                              "\t\tFloat \"False\" \"TriggerPoint\" 50 \"\"\n"
                                              "\t\tLinkArray \"False\" \"CreaturesToMonitor\" 0 \"\"\n"
                                              "\t\tBool \"False\" \"Generate\" true \"\"\n"));
  return text;
}

// What one test level holds. The defaults give four grunts with ids 2 to 5, all monitored, and a
// type 0 trigger that needs 50 % dead. Tests name just the fields they change, so a test with
// fewer grunts has to shorten the list itself or leave ids that find no creature.
struct Placement {
  int type = 0;
  float point = 50.0f;
  float delay = 0.0f;
  // Ids the trigger lists; the grunts are 2 to 1 + grunts.
  std::vector<int> monitored = {2, 3, 4, 5};
  int grunts = 4;
};

class ConditionTrigger : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary(TriggerDictionary());
  }
  void StartWith(const Placement& s) {
    // The link array is written as its count followed by the ids: {2, 3} becomes "2 2 3".
    std::string ids = std::to_string(s.monitored.size());
    for (int id : s.monitored) ids += " " + std::to_string(id);
    std::vector<Object> level = {{"CreatureConditionTrigger",
                                  kTrigger,
                                  {{"Type", std::to_string(s.type)},
                                   {"TimerDelay", std::to_string(s.delay)},
                                   {"TriggerEvent", "\"Reinforce\""},
                                   {"TriggerPoint", std::to_string(s.point)},
                                   {"CreaturesToMonitor", ids}}}};
    // Grunt ids start at 2 because the trigger has id 1. Three grunts get ids 2, 3 and 4 and stand
    // at x = 0, 2 and 4, so no two share a place.
    for (int i = 0; i < s.grunts; ++i)
      level.push_back({"CreatureLightGrunt", 2 + i, {{"Position", std::to_string(2 * i) + " 3 0"}}});
    Start(level);
  }
  static gmCreatureBase* C(int id) { return gmCreatureSystem::FindCreature(id); }
  static gmCreatureConditionTrigger* Trigger() { return static_cast<gmCreatureConditionTrigger*>(C(kTrigger)); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) gmCreatureSystem::Update(kStep);
  }
  // Sets the flag without killing, which lets a test tell type 1, which counts the dying, from
  // type 0, which does not.
  static void Dying(int id) { static_cast<gmCreatureAI*>(C(id))->SetStateFlag(gmCreatureAI::AISTATE_DYING); }
  // Sets creature `id`'s health to `share` of its most.
  static void Health(int id, float share) {
    // A failed ASSERT here leaves this helper alone; the calling test carries on.
    ASSERT_NE(C(id)->GetActor(), nullptr);
    C(id)->GetActor()->SetHealth(share * C(id)->GetMaxHealth());
  }
};

TEST_F(ConditionTrigger, ReadsItsFieldsAndResolvesOnlyTheCreaturesItCanFind) {
  // With three grunts just 2, 3 and 4 exist, so 0, 77 and 9 must drop out. The comparison below
  // also fixes the order: the survivors stay as listed, with the gaps closed.
  StartWith({.type = 2, .point = 30.0f, .delay = 1.5f, .monitored = {2, 0, 3, 77, 9, 4}, .grunts = 3});
  ASSERT_NE(Trigger(), nullptr);
  EXPECT_TRUE(Trigger()->IsOfCreatureType(0x20));
  EXPECT_EQ(Trigger()->GetConditionType(), 2);
  EXPECT_FLOAT_EQ(Trigger()->GetTriggerPoint(), 30.0f);
  EXPECT_FLOAT_EQ(Trigger()->GetDelay(), 1.5f);
  ASSERT_NE(Trigger()->GetEvent(), nullptr);
  EXPECT_EQ(Trigger()->GetEvent()->GetName(), "Reinforce");
  EXPECT_EQ(Trigger()->GetMonitoredCreatures(), (std::vector<gmCreatureBase*>{C(2), C(3), C(4)}))
      << "0, ids above the highest and ids of no creature are dropped";
  EXPECT_TRUE(Trigger()->IsMonitoring());
}

TEST_F(ConditionTrigger, HalfOfFourDeadFiresOnTheSecondDeathTheFrameAfter) {
  EventHits hits("Reinforce");
  StartWith({});
  Frames(3);
  C(3)->Kill(false);
  Frames(3);
  EXPECT_EQ(hits.hits, 0) << "25 % dead";
  EXPECT_TRUE(Trigger()->IsMonitoring());
  // Two of four is 50 %, exactly the trigger point, so reaching the point is enough.
  C(5)->Kill(false);
  // One frame notices the condition and starts the delay; the event can go out on the following
  // frame at the earliest, even with a delay of 0.
  Frames(1);
  EXPECT_TRUE(Trigger()->IsDelaying()) << "the condition holds";
  EXPECT_EQ(hits.hits, 0) << "with delay 0 the event waits one frame";
  Frames(1);
  EXPECT_EQ(hits.hits, 1);
  // All four are dead now and the condition still holds, yet the count of hits must not move.
  C(2)->Kill(false);
  C(4)->Kill(false);
  Frames(5);
  EXPECT_EQ(hits.hits, 1) << "once per initialisation";
}

TEST_F(ConditionTrigger, ShareDeadOrDyingCountsActiveDyingCreaturesOnly) {
  StartWith({.type = 1});
  // The grunts have to be active before they are flagged, because a dying creature counts by its
  // status as well as its flag.
  Frames(2);
  ASSERT_TRUE(C(2)->IsStatus(gmCreatureBase::Status_Active));
  Dying(2);
  EXPECT_FLOAT_EQ(Trigger()->GetPercentDeadOrDying(), 25.0f);
  EXPECT_FALSE(Trigger()->ConditionTriggered());
  // A suspended dying creature does not count, though it has the flag.
  C(3)->SetStatus(gmCreatureBase::Status_Suspended);
  Dying(3);
  EXPECT_FLOAT_EQ(Trigger()->GetPercentDeadOrDying(), 25.0f);
  C(3)->SetStatus(gmCreatureBase::Status_Active);
  EXPECT_FLOAT_EQ(Trigger()->GetPercentDeadOrDying(), 50.0f);
  EXPECT_TRUE(Trigger()->ConditionTriggered());
  // Type 0 counts the dead alone.
  gmCreatureSystem::Shutdown();
  // The same flags under type 0: two dying grunts count as none dead, and the condition holds once
  // both are killed, at 2 of 4.
  StartWith({.type = 0});
  Frames(2);
  Dying(2);
  Dying(3);
  EXPECT_FALSE(Trigger()->ConditionTriggered());
  C(2)->Kill(false);
  C(3)->Kill(false);
  EXPECT_TRUE(Trigger()->ConditionTriggered());
}

TEST_F(ConditionTrigger, BestHealthIgnoresTheDeadAndHoldsWhenAllAreDead) {
  EventHits hits("Reinforce");
  // Type 2 works the other way round: it holds when the best health among the living is down to
  // the point, here 40 %.
  StartWith({.type = 2, .point = 40.0f, .monitored = {2, 3}, .grunts = 2});
  Frames(2);
  Health(2, 0.25f);
  Health(3, 0.7f);
  EXPECT_FALSE(Trigger()->ConditionTriggered()) << "the best is 70 %";
  Health(3, 0.375f);
  EXPECT_TRUE(Trigger()->ConditionTriggered()) << "the best is 37.5 %";
  // Creature 3 dies with 90 % set, more than the point. If the dead counted, the best would be 90
  // and the condition would fail; without it creature 2's 25 % decides.
  Health(3, 0.9f);
  C(3)->Kill(false);
  EXPECT_TRUE(Trigger()->ConditionTriggered()) << "the dead one's health no longer counts";
  C(2)->Kill(false);
  EXPECT_TRUE(Trigger()->ConditionTriggered()) << "all dead: the best is 0";
  // The checks above ran no frames, so the trigger has yet to act: one frame sees the condition,
  // the next sends the event.
  Frames(2);
  EXPECT_EQ(hits.hits, 1);
}

TEST_F(ConditionTrigger, WithNobodyToWatchOnlyTheHealthConditionHolds) {
  struct Case {
    int type;
    float point;
    bool holds;
  };
  // An empty list gives a share of 0, which misses even a point of 0.01, and a best health of 0,
  // which meets a point of 0. Type 3 is no known condition and does not hold even at 0.
  const Case cases[] = {{0, 50.0f, false}, {1, 50.0f, false}, {0, 0.01f, false},
                        {1, 0.01f, false}, {2, 50.0f, true},  {2, 0.0f, true}, {3, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " point " << c.point);
    StartWith({.type = c.type, .point = c.point, .monitored = {40, 0}, .grunts = 0});
    EXPECT_TRUE(Trigger()->GetMonitoredCreatures().empty());
    EXPECT_FLOAT_EQ(Trigger()->GetPercentDeadOrDying(), 0.0f);
    EXPECT_EQ(Trigger()->ConditionTriggered(), c.holds);
    gmCreatureSystem::Shutdown();
  }
}

TEST_F(ConditionTrigger, TheDelayRunsFromTheConditionAndIsKeptWhenInitialisedAgain) {
  EventHits hits("Reinforce");
  StartWith({.delay = 1.0f, .monitored = {2, 3}, .grunts = 2});
  Frames(1);
  C(2)->Kill(false);
  Frames(1);
  ASSERT_TRUE(Trigger()->IsDelaying());
  // The frame that saw the condition adds nothing to the timer. Three more frames make 0.75 s, and
  // the fourth reaches 1 s and fires.
  Frames(3);
  EXPECT_EQ(hits.hits, 0) << "0.75 s of 1 s";
  Frames(1);
  EXPECT_EQ(hits.hits, 1);
  EXPECT_FLOAT_EQ(Trigger()->GetDelayTimer(), 1.0f);
  // Reset stops the trigger; initialised again it waits no more once the condition holds.
  Trigger()->Reset();
  EXPECT_FALSE(Trigger()->IsMonitoring());
  Trigger()->Uninitialise();
  Trigger()->Initialise();
  EXPECT_TRUE(Trigger()->IsMonitoring());
  // Creature 2 is still dead, 1 of 2, so the first update sees the condition. The second finds the
  // timer already at 1 s and fires at once, where a cleared timer would need four.
  Trigger()->Update(kStep);
  Trigger()->Update(kStep);
  EXPECT_EQ(hits.hits, 2) << "the timer kept its second";
}

using ConditionTriggerDeathTest = ConditionTrigger;

// StartWith writes an event into every level, so this test writes its own database. The startup
// runs in gtest's child process, whose exit code and error text are checked, and the suite's name
// ending makes gtest run it ahead of the ordinary suites.
TEST_F(ConditionTriggerDeathTest, AnEmptyEventIsFatalAfterALineNamingTheTrigger) {
  m_root.Write("Levels/Sample/creature.tdb",
               tsCreatureLife::LevelDatabase({{"CreatureConditionTrigger", 7, {{"TriggerPoint", "50"}}}}));
  EXPECT_EXIT(gmCreatureSystem::Startup(), ::testing::ExitedWithCode(1),
              "gmCreatureConditionTrigger: trigger 7 has no \"TriggerEvent\"");
}

}  // namespace conditionTriggerTest
