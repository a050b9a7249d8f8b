// Spawners in the running creature system: the plain spawner's list with its delay, waits and cycles (a list
// ending in a wait finishes at its number of cycles too), activation, the balanced spawner's limits and
// its bunker door, the spawn points in turn, killing a spawner, a list too short for its creatures; and a
// trigger volume whose event wakes a spawner.
#include "game/actors/spawning/GM_CreatureSpawner.h"

#include "game/actors/spawning/GM_CreatureSpawnerBalanced.h"
#include "game/actors/spawning/GM_CreatureSpawnerUtil.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/flow/level/GM_CreatureTrigger.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/actors/TS_SampleNavigationMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using tsCreatureLife::EventHits;
using tsCreatureLife::Object;

// A quarter of a second has an exact binary value, so repeated steps add up without rounding: four
// updates make exactly 1 s. The frame counts in the Spawners tests rest on this.
constexpr float kStep = 0.25f;

// The test dictionary with the spawners, their spawn points and the trigger.
std::string SpawnerDictionary() {
  std::string text = tsCreatureLife::TestDictionary();
  // Fields that both spawner kinds declare, with the value an object gets when it doesn't give its
  // own, such as a "TimerDelay" of 0. A field the tests set has to be declared here or in the
  // lines of its own type.
  const std::string shared =
      "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
      "\t\tString \"False\" \"SpawnList\" \"\" \"\"\n"
      "\t\tString \"False\" \"CreatureMix\" \"\" \"\"\n"
      "\t\tLinkArray \"False\" \"CreaturesToSpawn\" 0 \"\"\n"
      "\t\tLinkArray \"False\" \"SpawnPoints\" 0 \"\"\n"
      "\t\tString \"False\" \"SpawnEvent\" \"\" \"\"\n"
      "\t\tString \"False\" \"EventWhenFinished\" \"\" \"\"\n"
      "\t\tEnum \"False\" \"SpawnPointScheme\" \"Random\" \"[Random,Sequential]\"\n"
      "\t\tString \"False\" \"ActivationEvent\" \"\" \"\"\n"
      "\t\tString \"False\" \"StopEvent\" \"\" \"\"\n"
      "\t\tFloat \"False\" \"TimerDelay\" 0 \"\"\n"
      "\t\tBool \"False\" \"Generate\" true \"\"\n";
  const std::string types =
      tsActors::Type("CreatureSpawner", shared +
                                            "\t\tInteger \"False\" \"NumberOfCycles\" 1 \"\"\n"
                                            "\t\tFloat \"False\" \"CycleTimerDelay\" 0 \"\"\n") +
      tsActors::Type("CreatureSpawnerBalanced", shared +
                                                    "\t\tInteger \"False\" \"NumberOfCreaturesActive\" 1 \"\"\n"
                                                    "\t\tInteger \"False\" \"NumberOfCreaturesTotal\" 1 \"\"\n"
                                                    "\t\tBool \"False\" \"BunkerSpawner\" false \"\"\n") +
      tsActors::Type("SpawnPoint", "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n") +
      tsActors::Type("CreatureTrigger",
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tFloat \"False\" \"Radius\" 1 \"\"\n"
                     "\t\tFloat \"False\" \"RadiusZ\" 1 \"\"\n"
                     "\t\tInteger \"False\" \"RepeatCount\" 1 \"\"\n"
                     "\t\tString \"False\" \"TriggerEvent\" \"\" \"\"\n"
                     "\t\tLink \"False\" \"TriggerLink\" \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n");
  // The last closing brace ends the outer block of the dictionary, so the new types must go in
  // just before it. Appended after the brace they would stand outside the block.
  text.insert(text.rfind('}'), types);
  return text;
}

// Writes a link array as its count and then the ids: {2, 3, 4} becomes "3 2 3 4", and an empty
// list becomes "0".
std::string IdList(const std::vector<int>& ids) {
  std::string text = std::to_string(ids.size());
  for (int id : ids) text += " " + std::to_string(id);
  return text;
}

// String fields carry their quotes inside the field's text, while numbers, links and enum values
// are written bare.
std::string InQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

// A dormant grunt, waiting for its spawner.
Object DormantGrunt(int id) {
  // "Generate" false keeps the grunt out of the level until a spawner brings it in. Its own
  // position of 0 0 0 differs from the spawn points, so a test can tell that it was moved.
  return {"CreatureLightGrunt", id, {{"Position", "0 0 0"}, {"Generate", "false"}}};
}

Object SpawnPointAt(int id, float x, float y) {
  return {"SpawnPoint", id, {{"Position", std::to_string(x) + " " + std::to_string(y) + " 0"}}};
}

// The tests share fixed ids: 1 for the spawner under test, 2 and up for its grunts, 20 and up for
// the spawn points. StartWith builds that level, Frames drives it, and Spawned and Alive read the
// result.
class Spawners : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary(SpawnerDictionary());
  }
  // The grunts 2 to 1 + count, the spawn points 20 and 21 far from the player, and the spawner 1.
  void StartWith(const Object& spawner, int grunts) {
    std::vector<Object> level = {spawner, SpawnPointAt(20, 10, 0), SpawnPointAt(21, 12, 0)};
    for (int i = 0; i < grunts; ++i) level.push_back(DormantGrunt(2 + i));
    Start(level);
  }
  static gmCreatureBase* C(int id) { return gmCreatureSystem::FindCreature(id); }
  // The cast is unchecked, as is the one in Balanced: the level's object 1 must really be of that
  // kind. A test uses the accessor that matches the spawner it put there.
  static gmCreatureSpawner* Plain() { return static_cast<gmCreatureSpawner*>(C(1)); }
  static gmCreatureSpawnerBalanced* Balanced() { return static_cast<gmCreatureSpawnerBalanced*>(C(1)); }
  // A suspended creature counts as out as well as an active one; a dead or never spawned one does
  // not. The id must belong to a creature, since the lookup's result is used without a null check.
  static bool Spawned(int id) { return C(id)->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) gmCreatureSystem::Update(kStep);
  }
  // The ids of the spawner's creatures alive now.
  static std::vector<int> Alive(int first, int count) {
    // Looks at the ids from first up to but not including first + count, so Alive(2, 3) covers 2,
    // 3 and 4. The result is in ascending order, which lets the tests compare it with a plain
    // list.
    std::vector<int> alive;
    for (int id = first; id < first + count; ++id)
      if (Spawned(id)) alive.push_back(id);
    return alive;
  }
};

// In the list the letters a, b, c, d stand for the creatures in the order given, "w" is a wait for
// the dead and "p" a hold. "abwc" with {2, 3, 4} thus means 2, 3, a wait, then 4.
Object PlainSpawner(const std::string& list, const std::vector<int>& creatures,
                    std::vector<std::pair<std::string, std::string>> more = {}) {
  Object o{"CreatureSpawner",
           1,
           {{"Position", "30 0 0"},
            {"SpawnList", InQuotes(list)},
            {"CreaturesToSpawn", IdList(creatures)},
            {"SpawnPoints", IdList({20, 21})},
            {"EventWhenFinished", InQuotes("Done")}}};
  // Extra fields go after the fixed ones. Callers pass names that are not among the fixed fields,
  // so no field is given twice.
  for (auto& field : more) o.fields.push_back(field);
  return o;
}

TEST_F(Spawners, AListWithAWaitSpawnsInTurnWaitsForTheDeadAndTheDelayThenFinishes) {
  EventHits done("Done");
  StartWith(PlainSpawner("abwc", {2, 3, 4}, {{"TimerDelay", "1"}}), 3);
  EXPECT_EQ(C(2)->GetParent(), Plain());
  EXPECT_EQ(Plain()->GetStatus(), gmCreatureBase::Status_Active);
  // The first update brings out a without a delay before it. The delay of 1 s is four updates, so
  // b is still due after update 5 and comes on update 6.
  Frames(1);
  EXPECT_EQ(Alive(2, 3), std::vector<int>{2}) << "a at once";
  Frames(4);
  EXPECT_EQ(Alive(2, 3), std::vector<int>{2}) << "b waits out the delay of 1 s";
  Frames(1);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments; a
  // list of one id does without them.
  EXPECT_EQ(Alive(2, 3), (std::vector<int>{2, 3}));
  // The entry after b is the wait, and the spawner has already moved on to it in the update that
  // brought b out.
  EXPECT_EQ(Plain()->GetModeName(), gmCreatureSpawner::Mode_WaitAllChildrenDead);
  C(2)->Kill(false);
  // Eight updates are 2 s, twice the delay. If the wait looked at the delay alone, c would be out
  // by now, but 3 is still alive.
  Frames(8);
  EXPECT_EQ(Alive(2, 3), std::vector<int>{3}) << "c waits until both are dead";
  C(3)->Kill(false);
  // Checked with no update in between: the count of living children falls in the kill itself. The
  // delay then runs from here, so c needs five more updates.
  EXPECT_EQ(Plain()->GetLiveChildren(), 0);
  Frames(4);
  EXPECT_FALSE(Spawned(4)) << "and for the delay after";
  Frames(1);
  EXPECT_TRUE(Spawned(4));
  // The event goes out when the last creature has been spawned, not when it dies. The spawner
  // itself stays active in its final wait until c is dead, and the next update after that ends it.
  EXPECT_EQ(done.hits, 1) << "one cycle, then the finished event";
  EXPECT_EQ(Plain()->GetModeName(), gmCreatureSpawner::Mode_FinalWait);
  Frames(3);
  EXPECT_EQ(Plain()->GetStatus(), gmCreatureBase::Status_Active) << "c still lives";
  C(4)->Kill(false);
  Frames(1);
  EXPECT_EQ(Plain()->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(done.hits, 1);
}

// Each pass of "ab" spawns both and waits for both dead and the cycle delay before the next.
TEST_F(Spawners, CyclesRepeatTheListForTheirNumberOrForEver) {
  struct Case {
    int cycles;
    int passes;
    bool endsAfter;
  };
  // A negative number repeats without end, so that case checks four passes and then one more. The
  // other two must stop after exactly their number.
  for (const Case& c : {Case{-1, 4, false}, Case{2, 2, true}, Case{1, 1, true}}) {
    SCOPED_TRACE(c.cycles);
    EventHits done("Done");
    StartWith(PlainSpawner("ab", {2, 3}, {{"NumberOfCycles", std::to_string(c.cycles)}, {"CycleTimerDelay", "0.5"}}),
              2);
    for (int pass = 0; pass < c.passes; ++pass) {
      // No cycle delay comes before the first pass, so three updates are enough for a and b. Later
      // passes wait 0.5 s first, which is two more updates.
      Frames(pass == 0 ? 3 : 5);
      ASSERT_EQ(Alive(2, 2), (std::vector<int>{2, 3})) << "pass " << pass;
      // Both creatures are still alive here, so a cycle counts once its list has been spawned
      // through, not once its creatures are dead.
      EXPECT_EQ(Plain()->GetCyclesDone(), pass + 1);
      C(2)->Kill(false);
      C(3)->Kill(false);
    }
    Frames(1);
    EXPECT_EQ(Plain()->IsStatus(gmCreatureBase::Status_Dead), c.endsAfter);
    // A finite spawner sends its finished event once for the whole run, not once per cycle; the
    // endless one has sent none.
    EXPECT_EQ(done.hits, c.endsAfter ? 1 : 0);
    if (!c.endsAfter) {
      Frames(5);
      EXPECT_EQ(Alive(2, 2), (std::vector<int>{2, 3})) << "recycled once more";
    }
    // The next case starts a new level within the same test, so this one is shut down first, and
    // the listener is detached before another is made for the same event.
    gmCreatureSystem::Shutdown();
    done.callback.UnInitialise();
  }
}

// The mend: a list ending in a wait counts its cycle when it wraps and ends at its number of cycles.
TEST_F(Spawners, AListEndingInAWaitFinishesAtItsNumberOfCycles) {
  for (int cycles : {1, 2}) {
    SCOPED_TRACE(cycles);
    EventHits done("Done");
    // No delay is given, so the four updates below are enough for a and b to come out and for the
    // list to reach its wait.
    StartWith(PlainSpawner("abw", {2, 3}, {{"NumberOfCycles", std::to_string(cycles)}}), 2);
    for (int pass = 1; pass <= cycles; ++pass) {
      Frames(4);
      ASSERT_EQ(Alive(2, 2), (std::vector<int>{2, 3}));
      EXPECT_EQ(Plain()->GetCyclesDone(), pass);
      EXPECT_EQ(Plain()->GetListIndex(), 0) << "wrapped in the wait";
      // With two cycles the first pass leaves the count at 0 and the second makes it 1. As with a
      // list that has no wait at its end, the event comes while the last creatures still live.
      EXPECT_EQ(done.hits, pass == cycles ? 1 : 0);
      C(2)->Kill(false);
      C(3)->Kill(false);
    }
    // One update after the last two deaths is enough: the trailing wait must not start the list
    // again once the cycles are used up.
    Frames(1);
    EXPECT_EQ(Plain()->GetStatus(), gmCreatureBase::Status_Dead);
    gmCreatureSystem::Shutdown();
    done.callback.UnInitialise();
  }
}

TEST_F(Spawners, AnEndlessListOfWaitsNeitherSpawnsNorHangs) {
  // With no child alive each wait is met at once, and nothing in the list spawns. An endless list
  // like this must still hand control back within an update, or Frames would never return.
  StartWith(PlainSpawner("ww", {}, {{"NumberOfCycles", "-1"}}), 0);
  Frames(10);
  // A lower bound, so the test doesn't fix how many waits one update may pass.
  EXPECT_GE(Plain()->GetCyclesDone(), 4);
  EXPECT_EQ(Plain()->GetStatus(), gmCreatureBase::Status_Active);
}

TEST_F(Spawners, AnActivatedSpawnerWaitsForItsEvent) {
  StartWith(PlainSpawner("a", {2}, {{"ActivationEvent", InQuotes("Go")}, {"StopEvent", InQuotes("Stop")}}), 1);
  Frames(5);
  EXPECT_FALSE(Spawned(2));
  // Fired before the activation on purpose. If the spawner took it, the later "Go" would bring
  // nothing out.
  gmEventSystem::RegisterEvent("Stop")->Trigger();
  Frames(1);
  EXPECT_EQ(Plain()->GetModeName(), gmCreatureSpawner::Mode_Null) << "the stop event is not heard before activation";
  gmEventSystem::RegisterEvent("Go")->Trigger();
  Frames(2);
  EXPECT_TRUE(Spawned(2));
  // The list is done and its grunt alive, so the spawner sits in its final wait. A second
  // activation would show as a change of mode or a new start of the list.
  gmEventSystem::RegisterEvent("Go")->Trigger();
  EXPECT_EQ(Plain()->GetModeName(), gmCreatureSpawner::Mode_FinalWait) << "heard once";
}

TEST_F(Spawners, AStopEventEndsSpawningAndKillingTheSpawnerKillsItsLivingChildren) {
  EventHits done("Done");
  StartWith(PlainSpawner("abc", {2, 3, 4}, {{"TimerDelay", "5"}, {"StopEvent", InQuotes("Stop")}}), 3);
  // The delay of 5 s is twenty updates, so after two of them a is out and b is still far off.
  Frames(2);
  ASSERT_EQ(Alive(2, 3), std::vector<int>{2});
  gmEventSystem::RegisterEvent("Stop")->Trigger();
  // The stop sends the finished event from within the trigger call, with no update needed.
  EXPECT_EQ(done.hits, 1);
  // Thirty updates are 7.5 s, well past the 5 s after which b would have come.
  Frames(30);
  EXPECT_EQ(Alive(2, 3), std::vector<int>{2}) << "no more spawns";
  // Stopping left a alive, and the spawner with it. The kill passes to the living child at once,
  // while a child that never came out keeps its first status instead of turning dead.
  Plain()->Kill(false);
  EXPECT_EQ(C(2)->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(C(3)->GetStatus(), gmCreatureBase::Status_Uninitialised) << "never spawned, left alone";
}

TEST_F(Spawners, SpawnPointsInTurnGoRoundTheThreeAndWithoutPointsTheSpawnersOwnPlace) {
  // Four creatures share three points, so the fourth shows whether the turn starts again at the
  // first. Spawner 6 names no points and has to fall back on its own position.
  std::vector<Object> level = {
      {"CreatureSpawner",
       1,
       {{"Position", "30 0 0"},
        {"SpawnList", InQuotes("abcd")},
        {"CreaturesToSpawn", IdList({2, 3, 4, 5})},
        {"SpawnPoints", IdList({20, 21, 22})},
        {"SpawnPointScheme", "1"}}},
      {"CreatureSpawner", 6, {{"Position", "9 1 0"}, {"SpawnList", InQuotes("a")}, {"CreaturesToSpawn", IdList({7})}}},
      SpawnPointAt(20, 10, 0),
      SpawnPointAt(21, 12, 0),
      SpawnPointAt(22, 14, 0)};
  for (int id : {2, 3, 4, 5, 7}) level.push_back(DormantGrunt(id));
  Start(level);
  // The enum is written by its index, counted from 0: "[Random,Sequential]" makes 1 the sequential
  // scheme.
  EXPECT_EQ(Plain()->GetUtil().GetSpawnPointScheme(), gmCreatureSpawnerUtil::Scheme_Sequential);
  // Where each stands on the frame it comes out (a soldier that has seen the robot walks off at once after).
  std::map<int, float> cameOutAt;
  mlVector3D lonerCameOutAt;
  // The creatures come out on different updates, so the loop runs one at a time and the count
  // check keeps the first position seen for each.
  for (int frame = 0; frame < 8; ++frame) {
    Frames(1);
    for (int id = 2; id <= 5; ++id)
      if (Spawned(id) && !cameOutAt.count(id)) cameOutAt[id] = C(id)->GetPosition().x;
    if (Spawned(7) && !cameOutAt.count(7)) {
      cameOutAt[7] = C(7)->GetPosition().x;
      lonerCameOutAt = C(7)->GetPosition();
    }
  }
  const float expected[] = {10, 12, 14, 10};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Spawned(2 + i)) << i;
    // The grunts were written at 0 0 0, so this shows that spawning also puts the point's place
    // into the creature's initial data.
    EXPECT_EQ(C(2 + i)->GetInitialData()->GetPosition().x, expected[i]) << i;
    EXPECT_EQ(cameOutAt[2 + i], expected[i]) << "stands there";
  }
  ASSERT_TRUE(cameOutAt.count(7));
  EXPECT_EQ(lonerCameOutAt.x, 9.0f) << "the spawner's own place";
  EXPECT_EQ(lonerCameOutAt.y, 1.0f);
}

TEST_F(Spawners, RandomSpawnPointsAreAmongThePoints) {
  // No scheme is given, so the dictionary's "Random" applies. A random choice can be held only to
  // the set of points, x 10 or 12, not to an order.
  StartWith(PlainSpawner("abcd", {2, 3, 4, 5}), 4);
  Frames(8);
  // Where each was put, not where it stands now: a soldier that has seen the robot is already walking.
  for (int id = 2; id <= 5; ++id) {
    ASSERT_TRUE(Spawned(id)) << id;
    const float x = C(id)->GetInitialData()->GetPosition().x;
    EXPECT_TRUE(x == 10.0f || x == 12.0f) << x;
  }
}

TEST_F(Spawners, MoreCreaturesThanCreatureEntriesIsFatal) {
  // Of the three entries in "awp" just "a" takes a creature, so the second id has no entry to go
  // to. The death check runs the statement in a child process, which leaves this one's creature
  // system untouched.
  EXPECT_DEATH(StartWith(PlainSpawner("awp", {2, 3}), 2), "names 2 creatures for fewer creature entries");
}

TEST_F(Spawners, ASpawnerCannotSpawnItselfOrThePlayer) {
  StartWith(PlainSpawner("ab", {1, 22}), 1);
  // Makes sure of the ground first: the player has the id after the level's highest, 21. If that
  // changed, the checks below would no longer be about the player.
  ASSERT_EQ(C(22), gmPlayerManager::GetPlayerCreature(0));
  // A refused creature leaves its entry in the list with a null pointer, so code that walks the
  // list has to allow for one.
  EXPECT_EQ(Plain()->GetUtil().GetList()[0]->creature, nullptr);
  EXPECT_EQ(Plain()->GetUtil().GetList()[1]->creature, nullptr) << "id 22 is the player";
  // Had the spawner taken itself as a child, it would be its own parent.
  EXPECT_EQ(Plain()->GetParent(), gmCreatureSystem::GetRoot());
  // No check follows: the test passes if the updates get through entries without a creature.
  Frames(5);
}

TEST_F(Spawners, ForceSpawnTakesTheNextCreatureEvenPastAHold) {
  StartWith(PlainSpawner("apb", {2, 3}), 2);
  // Set before the first update, or the spawner would bring out a by itself.
  Plain()->SetDrivenExternally(true);
  Frames(3);
  EXPECT_FALSE(Spawned(2)) << "driven externally, its own update does nothing";
  EXPECT_EQ(Plain()->GetFirstCreatureType(), 0x400u);
  const mlQuaternion turned(0.7071068f, 0, 0, 0.7071068f);
  // The creature comes out inside the call and is returned, at the place given by the caller
  // instead of a spawn point.
  EXPECT_EQ(Plain()->ForceSpawn(mlVector3D(3, 3, 0), turned), C(2));
  EXPECT_EQ(Plain()->ForceSpawn(mlVector3D(4, 4, 0), turned), C(3)) << "past the hold";
  // The second call skipped the hold and took b, the last entry, so the list has wrapped.
  EXPECT_EQ(Plain()->GetListIndex(), 0);
  Frames(4);
  EXPECT_EQ(C(2)->GetStatus(), gmCreatureBase::Status_Active);
  EXPECT_EQ(C(3)->GetStatus(), gmCreatureBase::Status_Active);
  EXPECT_EQ(C(3)->GetPosition().x, 4.0f);
  EXPECT_EQ(C(3)->GetPosition().y, 4.0f);
  // The next entry would be a again, but a creature already in play can't be spawned a second
  // time, and the caller gets null.
  EXPECT_EQ(Plain()->ForceSpawn(mlVector3D(4, 4, 0), turned), nullptr) << "both active: neither dormant, suspended nor dead";
}

Object BalancedSpawner(int active, int total, std::vector<std::pair<std::string, std::string>> more = {}) {
  // No spawn list is given: the creatures come from the ids alone, and the two limits decide how
  // many are out at once and how many in all. A total of -1 sets no end.
  Object o{"CreatureSpawnerBalanced",
           1,
           {{"Position", "30 0 0"},
            {"CreaturesToSpawn", IdList({2, 3, 4})},
            {"SpawnPoints", IdList({20, 21})},
            {"NumberOfCreaturesActive", std::to_string(active)},
            {"NumberOfCreaturesTotal", std::to_string(total)},
            {"EventWhenFinished", InQuotes("Done")}}};
  for (auto& field : more) o.fields.push_back(field);
  return o;
}

TEST_F(Spawners, ABalancedSpawnerKeepsTwoAliveUpToFiveAndDiesWithTheLast) {
  EventHits done("Done");
  // Three grunts have to make five spawns, so dead ones must come back.
  StartWith(BalancedSpawner(2, 5, {{"TimerDelay", "0.5"}}), 3);
  int spawns = 0;
  // A grunt that returns keeps its id but gets a new generation id, and that is what counts as a
  // spawn. Zero here means not yet seen.
  std::uint32_t generation[3] = {};
  // The loop stops once the spawner is dead; eighty updates, or 20 s, are just the upper limit
  // that keeps a failure from running on.
  for (int frame = 0; frame < 80; ++frame) {
    Frames(1);
    const std::vector<int> alive = Alive(2, 3);
    ASSERT_LE(alive.size(), 2u) << "frame " << frame;
    for (int i = 0; i < 3; ++i) {
      if (Spawned(2 + i) && C(2 + i)->GetUniqueGenerationID() != generation[i]) {
        generation[i] = C(2 + i)->GetUniqueGenerationID();
        ++spawns;
      }
    }
    // One dies every sixth frame.
    if (frame % 6 == 5 && !alive.empty()) C(alive.front())->Kill(false);
    if (Balanced()->IsStatus(gmCreatureBase::Status_Dead)) break;
  }
  EXPECT_EQ(spawns, 5);
  EXPECT_EQ(Balanced()->GetSpawnedTotal(), 5);
  EXPECT_EQ(done.hits, 1);
  EXPECT_EQ(Balanced()->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_TRUE(Alive(2, 3).empty()) << "it died with its last child";
}

TEST_F(Spawners, ABalancedSpawnerWithoutATotalSpawnsUntilItsStopEvent) {
  EventHits done("Done");
  StartWith(BalancedSpawner(1, -1, {{"StopEvent", InQuotes("Stop")}}), 3);
  for (int round = 0; round < 8; ++round) {
    Frames(3);
    const std::vector<int> alive = Alive(2, 3);
    ASSERT_EQ(alive.size(), 1u) << round;
    C(alive.front())->Kill(false);
  }
  // Eight rounds, one kill each. The last grunt died with no update after it, so no ninth has
  // taken its place yet.
  EXPECT_EQ(Balanced()->GetSpawnedTotal(), 8);
  gmEventSystem::RegisterEvent("Stop")->Trigger();
  EXPECT_EQ(done.hits, 1);
  // After the stop nothing new may come out, and with no child alive the spawner has nothing left
  // to wait for.
  Frames(3);
  EXPECT_EQ(Balanced()->GetStatus(), gmCreatureBase::Status_Dead) << "no child alive";
}

TEST_F(Spawners, ABunkerLetsTheNextOutWhenTheDoorHasClosedAndTheLastHasLeft) {
  StartWith(BalancedSpawner(3, 3, {{"BunkerSpawner", "true"}, {"SpawnEvent", InQuotes("Bunker")}}), 3);
  EventHits spawned("Bunker");
  // The door reports back under the spawn event's name with "_Finished" added, so "Bunker" is
  // answered by "Bunker_Finished". The test plays the door by firing it.
  gmEvent* doorClosed = gmEventSystem::RegisterEvent("Bunker_Finished");
  Frames(2);
  std::vector<int> alive = Alive(2, 3);
  ASSERT_EQ(alive.size(), 1u);
  auto* first = static_cast<gmCreatureAI*>(C(alive[0]));
  EXPECT_TRUE(first->IsStateFlagSet(0x200u));
  EXPECT_TRUE(first->IsStateFlagSet(0x200000000u)) << "kept through its start";
  EXPECT_EQ(spawned.hits, 0) << "a creature in the bunker spawns without the event";
  EXPECT_FALSE(Balanced()->IsBunkerClear());
  EXPECT_TRUE(Balanced()->IsWaitingForDoor());
  // The limit of three would let more out, so the door is what holds the second one back here.
  Frames(5);
  EXPECT_EQ(Alive(2, 3).size(), 1u);
  doorClosed->Trigger();
  Frames(5);
  EXPECT_EQ(Alive(2, 3).size(), 1u) << "the first is still inside";
  // The door has closed already, so this was the last condition. The second grunt follows within
  // three updates, and the door has to close again for the third.
  first->LeftBunker();
  EXPECT_EQ(first->GetBunkerSpawner(), nullptr);
  Frames(3);
  alive = Alive(2, 3);
  ASSERT_EQ(alive.size(), 2u);
  doorClosed->Trigger();
  // The second dies inside: that clears the bunker too.
  C(alive[0] == first->GetInitialData()->GetObjectID() ? alive[1] : alive[0])->Kill(false);
  Frames(3);
  // The total counts spawns, not living creatures: the second is dead and still counts.
  EXPECT_EQ(Balanced()->GetSpawnedTotal(), 3);
}

TEST_F(Spawners, ABalancedSpawnerWithNothingToSpawnIsFatal) {
  EXPECT_DEATH(
      {
        StartWith(BalancedSpawner(4, 9), 3);
        Frames(20);
      },
      "has no dormant or dead creature to spawn");
}

// A cylinder trigger whose event is the spawner's activation, with a link to a second trigger that dies
// with it.
TEST_F(Spawners, ATriggerWakesASpawnerAndKillsItsLinkedTrigger) {
  Start({{"CreatureTrigger",
          30,
          {{"Position", "5 6 0.5"}, {"Radius", "1.5"}, {"TriggerEvent", InQuotes("Wake")}, {"TriggerLink", "31"}}},
         {"CreatureTrigger", 31, {{"Position", "40 0 0"}}},
         PlainSpawner("abw", {2, 3}, {{"ActivationEvent", InQuotes("Wake")}}),
         SpawnPointAt(20, 10, 0),
         SpawnPointAt(21, 12, 0),
         DormantGrunt(2),
         DormantGrunt(3)});
  auto* trigger = static_cast<gmCreatureTrigger*>(C(30));
  EXPECT_EQ(trigger->GetLinkedTrigger(), C(31));
  EXPECT_EQ(static_cast<gmCreatureTrigger*>(C(31))->GetLinkedTrigger(), nullptr);
  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  Frames(3);
  EXPECT_TRUE(Alive(2, 2).empty());
  // Half a unit from the trigger's centre in y, within its radius of 1.5, and at the same height.
  player->Teleport(mlVector3D(5, 5.5f, 0.5f), player->GetOrientation());
  // These updates cover the whole chain: the trigger fires "Wake", the spawner hears it, and a and
  // b come out in turn.
  Frames(4);
  EXPECT_EQ(Alive(2, 2), (std::vector<int>{2, 3}));
  EXPECT_EQ(trigger->GetStatus(), gmCreatureBase::Status_Dead) << "repeat count 1";
  EXPECT_EQ(C(31)->GetStatus(), gmCreatureBase::Status_Dead) << "the link dies with it";
}

// An entering trigger round the warp gate's start: the robot arrives inside it, so it fires only once the robot
// has left and come back. A resume sets the trigger from the gate's start, not from where the robot happens to
// stand: resumed while the robot is far away, it still waits for the robot to leave the start first.
TEST_F(Spawners, AnEnteringTriggerRoundTheGatesStartWaitsForTheRobotToLeaveAndComeBack) {
  // The gate at x -16 sets the robot down 14 units on, at x -2, which is the trigger's centre. The
  // repeat count of 5 keeps the trigger alive past the two firings expected.
  Start({{"CreatureWarpGate", 50, {{"Position", "-16 1 0"}}},
         {"CreatureTrigger",
          30,
          {{"Position", "-2 1 0.5"}, {"Radius", "1.5"}, {"RepeatCount", "5"}, {"TriggerEvent", InQuotes("Arrive")}}}});
  EventHits arrive("Arrive");
  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  ASSERT_NE(player, nullptr);
  // Height 0 is half a unit below the trigger's centre, inside its default half-height of 1.
  // Updates have to run between two moves, or the trigger never sees the robot outside.
  const auto at = [player](float x, float y) { player->Teleport(mlVector3D(x, y, 0.0f), player->GetOrientation()); };
  Frames(3);
  EXPECT_NEAR(player->GetPosition().x, -2.0f, 1e-4f) << "14 units before the gate";
  EXPECT_EQ(arrive.hits, 0) << "arrived inside";
  at(20.0f, 20.0f);
  Frames(2);
  at(-2.0f, 1.0f);
  Frames(2);
  EXPECT_EQ(arrive.hits, 1) << "left and came back";

  at(20.0f, 20.0f);
  Frames(2);
  // The robot is away at this point, and the trigger had seen it leave. The resume drops that, so
  // the return below counts as the robot's first arrival and fires nothing.
  C(30)->Suspend();
  C(30)->Resume();
  at(-2.0f, 1.0f);
  Frames(2);
  EXPECT_EQ(arrive.hits, 1) << "resumed as if the robot stood at the start";

  gmCreatureSystem::SuspendAll(0x7FFFFFFFEull);
  gmCreatureSystem::ResumeAll();
  Frames(3);
  EXPECT_NEAR(player->GetPosition().x, -2.0f, 1e-4f) << "back at the gate after a hub visit";
  EXPECT_EQ(arrive.hits, 1);
  // A fresh leave and return after the resume fires again, which shows that the trigger was reset
  // and not switched off.
  at(20.0f, 20.0f);
  Frames(2);
  at(-2.0f, 1.0f);
  Frames(2);
  EXPECT_EQ(arrive.hits, 2);
}

}  // namespace

namespace {

// The sample disc's level: the trigger on the ramp wakes the bunker spawner a second after the player first
// stands in it (and never again); its first grunt comes at once at the first spawn point, under script control
// with its way out of the bunker ahead of it; the second waits for the bunker's door ("RampBunker_Finished",
// which a second trigger on the ramp fires two seconds after the player arrives) and for the first to leave.
class SampleRamp : public tsCreatureLife::CreatureLife {};

TEST_F(SampleRamp, TheRampTriggerWakesTheBunkerSpawnerOnceAndItsGruntsComeOutOneAfterTheOther) {
  Dictionary(tsActors::SampleFile("creature.tmd"));
  // The level's files have to be in place before Startup, which builds the creatures from them.
  m_root.Write("Levels/Sample/creature.tdb", tsActors::SampleFile("Levels/Sample/creature.tdb"));
  // The level's combat zones need its navigation map.
  m_root.Write("Levels/Sample/pathfinder.gbin", tsActors::SampleNavigationMap(ROBOTS_DATA_DIR));
  gmCreatureSystem::Startup();
  EventHits wake("RampSpawn");
  EventHits door("RampBunker_Finished");
  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  auto c = [](int id) { return gmCreatureSystem::FindCreature(id); };
  auto frames = [](int n) {
    // Thirty updates to the second here, not the four of the tests above, so the counts below are
    // thirtieths.
    for (int i = 0; i < n; ++i) gmCreatureSystem::Update(1.0f / 30.0f);
  };
  // The ids come from the sample's data, so a checked cast is used: an object of another kind
  // gives null and stops the test at the asserts.
  auto* spawner = dynamic_cast<gmCreatureSpawnerBalanced*>(c(41));
  ASSERT_NE(dynamic_cast<gmCreatureTrigger*>(c(40)), nullptr);
  ASSERT_NE(spawner, nullptr);
  EXPECT_TRUE(spawner->IsBunkerSpawner());
  EXPECT_EQ(spawner->GetActiveLimit(), 2);
  EXPECT_EQ(spawner->GetTotalLimit(), 2);
  ASSERT_EQ(spawner->GetUtil().GetList().size(), 3u) << "\"abw\"";
  EXPECT_EQ(c(42)->GetParent(), c(41));
  EXPECT_EQ(c(43)->GetParent(), c(41));
  // Puts the player clear of the trigger first, so that its second inside starts with the next
  // move.
  player->Teleport(mlVector3D(-2, 1, 0), player->GetOrientation());
  frames(5);
  player->Teleport(mlVector3D(5, 6, 0.5f), player->GetOrientation());
  // Twenty-nine updates are just short of a second; four more take it past.
  frames(29);
  EXPECT_EQ(wake.hits, 0) << "a second in the trigger first";
  frames(4);
  EXPECT_EQ(wake.hits, 1);
  std::vector<gmCreatureAI*> out;
  // Either grunt may be the first, so the test finds out which it was and works out the other from
  // that.
  for (int id : {42, 43})
    if (c(id)->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended))
      out.push_back(static_cast<gmCreatureAI*>(c(id)));
  ASSERT_EQ(out.size(), 1u) << "one at a time out of the bunker";
  gmCreatureAI* first = out[0];
  EXPECT_EQ(first->GetPosition().x, 9.0f);
  EXPECT_EQ(first->GetPosition().y, 8.0f);
  EXPECT_EQ(first->GetBunkerSpawner(), spawner);
  // Each walks out to a bunker node of its own.
  EXPECT_EQ(first->GetInitialData()->GetInteger(DataElement_FirstNode, -1), first == c(42) ? 6 : 7);
  EXPECT_FALSE(spawner->IsBunkerClear());
  EXPECT_TRUE(spawner->IsWaitingForDoor());
  // Frame by frame: the first walks its way out under script control; the second comes only once the door
  // has closed and the first has left the bunker.
  gmCreatureBase* second = c(first == c(42) ? 43 : 42);
  // -1 means not seen yet. Each value takes the first frame its condition held, so the order of
  // events can be compared after the loop.
  int scripted = -1, doorClosed = -1, left = -1, next = -1;
  // Ends as soon as the second grunt is out, or after 10 s if it never comes.
  for (int frame = 0; frame < 300 && next < 0; ++frame) {
    frames(1);
    if (scripted < 0 && first->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED)) scripted = frame;
    if (doorClosed < 0 && door.hits == 1) doorClosed = frame;
    if (left < 0 && first->GetBunkerSpawner() == nullptr) left = frame;
    if (second->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended)) next = frame;
  }
  EXPECT_GE(scripted, 0) << "it follows its nodes under script control";
  ASSERT_GE(doorClosed, 0);
  // Thirty-three updates have already run since the player arrived, so the event is expected near
  // frame 30 of this loop and not near 60.
  EXPECT_NEAR(doorClosed, 30, 2) << "two seconds after the player arrived";
  ASSERT_GE(left, 0) << "the first walked out";
  EXPECT_FALSE(first->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED)) << "an ordinary soldier once out";
  ASSERT_GE(next, 0);
  // The later of the two conditions decides. For instance, with the door at 30 and the first out
  // at 90, the second must come between 90 and 93.
  EXPECT_GE(next, std::max(doorClosed, left));
  EXPECT_LE(next, std::max(doorClosed, left) + 3);
  EXPECT_EQ(spawner->GetSpawnedTotal(), 2);
  EXPECT_EQ(second->GetPosition().x, 8.5f);
  EXPECT_EQ(second->GetPosition().y, 4.0f);
  EXPECT_EQ(c(40)->GetStatus(), gmCreatureBase::Status_Dead);
  player->Teleport(mlVector3D(-2, 1, 0), player->GetOrientation());
  frames(5);
  player->Teleport(mlVector3D(5, 6, 0.5f), player->GetOrientation());
  // Two seconds inside, longer than the one second that woke the spawner before.
  frames(60);
  EXPECT_EQ(wake.hits, 1) << "once";
  EXPECT_EQ(door.hits, 1) << "once";
}

// A level whose creatures the game configuration left out leaves a balanced spawner nothing to spawn: it
// ends instead of failing.
TEST_F(Spawners, ABalancedSpawnerWhoseCreaturesWereLeftOutEnds) {
  // None of the ids 2, 3 and 4 exists in this level. That differs from a spawner whose creatures
  // exist but are all alive, which is fatal.
  Start({BalancedSpawner(1, 2), SpawnPointAt(20, 10, 0), SpawnPointAt(21, 12, 0)});
  Frames(3);
  EXPECT_EQ(C(1)->GetStatus(), gmCreatureBase::Status_Dead);
}

}  // namespace

namespace {

// Kept apart from Spawners because these tests choose their own ids and have to load the
// dictionary themselves.
class LevelIds : public tsCreatureLife::CreatureLife {};

// A creature database is outside data: an object with id 0 makes no creature (nor writes before the table).
TEST_F(LevelIds, AnObjectWithIdZeroMakesNoCreature) {
  Dictionary(SpawnerDictionary());
  // "1 2" in the spawner's creatures is a count of one and then id 2, so the spawner refers to the
  // ordinary grunt and not to the object with id 0.
  Start({{"CreatureLightGrunt", 0, {{"Position", "1 0 0"}}},
         {"CreatureLightGrunt", 2, {{"Position", "2 0 0"}}},
         {"CreatureSpawner", 3, {{"SpawnList", "\"a\""}, {"CreaturesToSpawn", "1 2"}}}});
  // No object has id 1, so a creature found there could have come only from a wrongly placed
  // entry.
  EXPECT_EQ(gmCreatureSystem::FindCreature(1), nullptr);
  ASSERT_NE(gmCreatureSystem::FindCreature(2), nullptr);
  EXPECT_EQ(gmCreatureSystem::FindCreature(2)->GetParent(), gmCreatureSystem::FindCreature(3));
  for (int i = 0; i < 5; ++i) gmCreatureSystem::Update(0.1f);
}

}  // namespace
