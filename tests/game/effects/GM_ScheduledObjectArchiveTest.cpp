/*
 * Checks how a table of rows becomes sets of scheduled objects and which of these a frame visits.
 * An archive is the current instance from its construction to its destruction, so each test keeps
 * its own in a scope. Begin and End on an object change its state and the running count of its
 * set; Update and Render pass over sets that count 0 and, in the others, objects that are stopped.
 * The tests of the level's table set the episode first, since the archive reads it while it is
 * built. The others use probes that write to one shared log, which has to be cleared between
 * tests.
 */
#include "game/effects/GM_ScheduledObjectArchive.h"

#include "game/effects/GM_EffectsObjectCreationRule_Episode.h"
#include "game/effects/decals/GM_SnowFootstepAttachment.h"
#include "game/effects/decals/GM_SnowTreads2Attachment.h"
#include "game/effects/decals/GM_SnowTreadsAttachment.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/weapons/impacts/GM_DirtImpactAttachment.h"
#include "game/weapons/impacts/GM_MetalImpactAttachment.h"
#include "game/weapons/impacts/GM_RockImpactAttachment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scheduledObjectArchiveTest {

using Method = gmScheduledObject::CreationMethod;

// What the probes were asked to do, in order ("U a", "C b", "R a", "[", "]", "~ a").
std::vector<std::string>& Log() {
  // Created on first use and kept to the end of the program, so that probes can still write to it
  // from their destructors.
  static std::vector<std::string> log;
  return log;
}

class Probe : public gmScheduledObject {
 public:
  // Only the pointer is kept, and the destructor reads it again, so the name must outlive the
  // probe. String literals do.
  explicit Probe(const char* name) : m_name(name) {}
  ~Probe() override { Log().push_back(std::string("~ ") + m_name); }
  void Update() override { Log().push_back(std::string("U ") + m_name); }
  void Cull() override { Log().push_back(std::string("C ") + m_name); }
  void Render() override { Log().push_back(std::string("R ") + m_name); }

 private:
  const char* m_name;
};

// The address of a maker is also the key of its set: FindFirstObject(&MakeB) finds the set made by
// this function's neighbour. Each set therefore needs a function of its own.
gmScheduledObject* MakeA() {
  return new Probe("a");
}
gmScheduledObject* MakeB() {
  return new Probe("b");
}
gmScheduledObject* MakeC() {
  return new Probe("c");
}
void Begin() {
  Log().push_back("[");
}
void End() {
  Log().push_back("]");
}

class EpisodeScope {
 public:
  // The old episode is saved before the body sets the new one. The destructor puts it back even
  // when a failed ASSERT leaves the test early, so no later test starts in the wrong episode.
  explicit EpisodeScope(int episode) : m_saved(gmMetaGame::GetEpisodeData()->GetEpisode()) { Set(episode); }
  ~EpisodeScope() { Set(m_saved); }
  // Static, so that a test can change the episode again inside a scope without losing the value
  // saved at its start.
  static void Set(int episode) { gmMetaGame::GetEpisodeData()->SetEpisode(episode); }

 private:
  int m_saved;
};

// Lists the makers in the order of the sets, so one comparison checks both which rows were taken
// and where they landed.
std::vector<Method> SetMethods(const gmScheduledObjectArchive& archive) {
  std::vector<Method> methods;
  for (const gmScheduledObjectArchive::Set& set : archive.GetSets()) methods.push_back(set.creationMethod);
  return methods;
}

// The level's table: the snow footprints only in episodes 1, 4 and 6 (one of the three rows at most), the two
// tread layers and the three impact mark sets in every level, each object knowing its set's index.
TEST(ScheduledObjectArchive, TheEpisodeDecidesOnceWhetherTheLevelHasSnowFootprints) {
  const std::vector<Method> everyLevel = {
      &gmSnowTreadsAttachment::CreationMethod, &gmSnowTreads2Attachment::CreationMethod,
      &gmRockImpactAttachment::CreationMethod, &gmDirtImpactAttachment::CreationMethod,
      &gmMetalImpactAttachment::CreationMethod};
  for (int episode = 0; episode <= 7; ++episode) {
    SCOPED_TRACE(episode);
    // Must come before the archive, whose constructor decides which rows to take.
    EpisodeScope scope(episode);
    const bool snowy = episode == 1 || episode == 4 || episode == 6;
    gmScheduledObjectArchive archive;
    EXPECT_EQ(gmScheduledObjectArchive::GetInstance(), &archive);
    std::vector<Method> expected = everyLevel;
    if (snowy) expected.insert(expected.begin(), &gmSnowFootstepAttachment::CreationMethod);
    EXPECT_EQ(SetMethods(archive), expected);
    for (std::size_t i = 0; i < archive.GetSets().size(); ++i) {
      const gmScheduledObjectArchive::Set& set = archive.GetSets()[i];
      ASSERT_EQ(set.objects.size(), 1u);
      EXPECT_EQ(set.objects[0]->GetSetIndex(), static_cast<int>(i));
      EXPECT_EQ(set.objects[0]->GetState(), gmScheduledObject::c_stateStopped);
      EXPECT_EQ(set.runningCount, 0);
    }
    // This fetch comes after the loop on purpose: it begins the object, which would spoil the
    // checks for a stopped state and a count of 0.
    auto* prints = gmScheduledObjectArchive_GetSingletonObject<gmSnowFootstepAttachment>();
    EXPECT_EQ(prints != nullptr, snowy);
    if (episode == 4) {
      // Rows 0 and 2 were skipped: the footprints take index 0, the others follow with 1 to 5.
      EXPECT_EQ(prints->GetSetIndex(), 0);
      EXPECT_EQ(gmScheduledObjectArchive_GetSingletonObject<gmMetalImpactAttachment>()->GetSetIndex(), 5);
    }
    // A later change of episode is not followed.
    EpisodeScope::Set(snowy ? 2 : 4);
    EXPECT_EQ(gmScheduledObjectArchive_GetSingletonObject<gmSnowFootstepAttachment>() != nullptr, snowy);
  }
  EXPECT_EQ(gmScheduledObjectArchive::GetInstance(), nullptr) << "cleared with the last archive";
  EXPECT_EQ(gmScheduledObjectArchive_GetSingletonObject<gmSnowTreadsAttachment>(), nullptr) << "no archive";
}

TEST(ScheduledObjectArchive, TheEpisodeRuleAndItsCloneHoldInTheirEpisodeOnly) {
  EpisodeScope scope(6);
  const gmEffectsObjectCreationRule_Episode six(6), one(1);
  EXPECT_TRUE(six());
  EXPECT_FALSE(one());
  std::unique_ptr<gmEffectsObjectCreationRule> copy(six.Clone());
  EXPECT_TRUE((*copy)());
  // Unlike the archive, a rule compares with the current episode at every call, so the answers of
  // the copy and of the other rule swap at once.
  EpisodeScope::Set(1);
  EXPECT_FALSE((*copy)());
  EXPECT_TRUE(one());
}

TEST(ScheduledObjectArchive, TheFirstFetchBeginsTheObjectAndCountsItOnce) {
  // In episode 4 the footprints' set comes first, which is why the test looks at set 0.
  EpisodeScope scope(4);
  gmScheduledObjectArchive archive;
  const gmScheduledObjectArchive::Set& set = archive.GetSets()[0];
  gmSnowFootstepAttachment* first = gmScheduledObjectArchive_GetSingletonObject<gmSnowFootstepAttachment>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, archive.FindFirstObject(&gmSnowFootstepAttachment::CreationMethod));
  EXPECT_EQ(first->GetState(), gmScheduledObject::c_stateRunning);
  EXPECT_EQ(set.runningCount, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gmScheduledObjectArchive_GetSingletonObject<gmSnowFootstepAttachment>(), first);
  EXPECT_EQ(set.runningCount, 1) << "later fetches return it without counting again";
  EXPECT_EQ(archive.GetSets()[1].runningCount, 0) << "the other sets sleep";
}

// Objects of the sets a, b (two objects, no hooks) and c (with render hooks): only sets that count a running
// object are visited, and in them only the running objects.
class Sets : public ::testing::Test {
 protected:
  // The archive is a member and is destroyed after TearDown, so its probes still log their "~"
  // lines then. Clearing here removes them before the next test.
  void SetUp() override { Log().clear(); }
  void TearDown() override { Log().clear(); }
  static constexpr gmScheduledObjectDistributionEntry kRows[] = {{&MakeA, 1, nullptr, nullptr, nullptr},
                                                                 {&MakeB, 2, nullptr, nullptr, nullptr},
                                                                 {&MakeC, 1, &Begin, &End, nullptr}};
  // The number must agree with the rows above; the archive is given only a pointer to them.
  gmScheduledObjectArchive archive{kRows, 3};
  gmScheduledObject& Object(int set, int i) {
    return *archive.GetSets()[static_cast<std::size_t>(set)].objects[static_cast<std::size_t>(i)];
  }
  void Frame() {
    archive.Update();
    archive.Render();
  }
};

TEST_F(Sets, OnlyRunningObjectsOfSetsWithARunningCountAreUpdatedAndDrawnBetweenTheirSetsHooks) {
  Frame();
  EXPECT_TRUE(Log().empty()) << "every set asleep";
  // Picks the second of the two b objects, so a visit that took the whole set or just its first
  // object would show.
  Object(1, 1).Begin();
  Object(2, 0).Begin();
  Frame();
  // All updates come before all drawing. The hooks enclose only the drawing of their own set, and
  // no "C" appears, since neither Update nor Render culls.
  EXPECT_EQ(Log(), (std::vector<std::string>{"U b", "U c", "R b", "[", "R c", "]"}));
  EXPECT_EQ(archive.FindFirstObject(&MakeB), &Object(1, 0)) << "the first object of the set";
  EXPECT_EQ(archive.FindFirstObject(&MakeA), &Object(0, 0));
}

TEST_F(Sets, BeginTwiceCountsTwiceAndOneEndLeavesTheSetVisitedButTheObjectStill) {
  gmScheduledObject& a = Object(0, 0);
  // The count follows the calls and not the state: two Begins give 2, one End gives 1, yet that
  // End already stops the object.
  a.Begin();
  a.Begin();
  EXPECT_EQ(archive.GetSets()[0].runningCount, 2);
  a.End();
  EXPECT_EQ(a.GetState(), gmScheduledObject::c_stateStopped);
  EXPECT_EQ(archive.GetSets()[0].runningCount, 1);
  Frame();
  EXPECT_TRUE(Log().empty()) << "the set is visited, its stopped object is not";
  // A running object of a set counted at 0 is passed over.
  Object(1, 0).Begin();
  // This object was never begun, but its End still takes one off the count it shares with its
  // neighbour: 1 - 1 = 0. The neighbour is running and yet no longer visited.
  Object(1, 1).End();
  EXPECT_EQ(archive.GetSets()[1].runningCount, 0);
  Frame();
  EXPECT_TRUE(Log().empty());
}

TEST_F(Sets, AnObjectOutsideEverySetCountsNowhere) {
  Probe loose("loose");
  loose.Begin();
  EXPECT_EQ(loose.GetSetIndex(), gmScheduledObject::c_noSet);
  EXPECT_EQ(loose.GetState(), gmScheduledObject::c_stateRunning);
  for (const gmScheduledObjectArchive::Set& set : archive.GetSets()) EXPECT_EQ(set.runningCount, 0);
  // Begin and End on an object without a set must reach no count, so both are followed by a look
  // at every set.
  loose.End();
  for (const gmScheduledObjectArchive::Set& set : archive.GetSets()) EXPECT_EQ(set.runningCount, 0);
  Log().clear();
}

TEST(ScheduledObjectArchiveLife, DestroyingTheArchiveDestroysEveryObjectOfEverySet) {
  Log().clear();
  // The first row asks for two objects, so "~ a" is expected twice. The archive ends with its
  // braces, and the objects go in the order of the rows.
  static constexpr gmScheduledObjectDistributionEntry rows[] = {{&MakeA, 2, nullptr, nullptr, nullptr},
                                                                {&MakeC, 1, nullptr, nullptr, nullptr}};
  { gmScheduledObjectArchive archive(rows, 2); }
  EXPECT_EQ(Log(), (std::vector<std::string>{"~ a", "~ a", "~ c"}));
  EXPECT_EQ(gmScheduledObjectArchive::GetInstance(), nullptr);
  Log().clear();
}

}  // namespace scheduledObjectArchiveTest
