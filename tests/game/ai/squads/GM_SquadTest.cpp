// Squads and formations: who leads as members join and leave, the order by health, the squad going back to
// its manager and coming out again as the same object, the formation shapes, the member filters and the
// synchronised moves.
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadFormation.h"
#include "game/ai/squads/GM_SquadManager.h"
#include "game/ai/squads/GM_SquadMemberVisitor.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/squads/TS_SquadMember.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace squadTest {

using tsSquad::Member;

// Records each visit as "<member's x>@<index>".
class Recorder : public gmSquadMemberVisitor {
 public:
  void Visit(gmCreatureAI* member, int index) const override {
    visits.push_back(std::to_string(static_cast<int>(member->GetPosition().x)) + "@" + std::to_string(index));
  }
  mutable std::vector<std::string> visits;
};

class Squads : public ::testing::Test {
 protected:
  void SetUp() override { gmCreatureDataManager::Startup(); }
  void TearDown() override {
    m_members.clear();
    m_squads.clear();
    gmSquadManager::Shutdown();
    gmCreatureDataManager::Shutdown();
  }
  Member& Make(float x, float maxHealth = 100.0f, const dbObject* object = nullptr) {
    m_members.push_back(std::make_unique<Member>(mlVector3D(x, 0.0f, 0.0f), maxHealth, object));
    return *m_members.back();
  }
  // The members' x places in squad order.
  static std::vector<int> OrderByX(const gmSquad& squad) {
    std::vector<int> xs;
    for (int i = 0; i < squad.MemberCount(0); ++i) xs.push_back(static_cast<int>(squad.GetMemberInOrder(i)->GetPosition().x));
    return xs;
  }
  gmSquad& NewSquad(int id, int capacity) {
    m_squads.push_back(std::make_unique<gmSquad>(id, capacity));
    return *m_squads.back();
  }
  std::vector<std::unique_ptr<gmSquad>> m_squads;
  std::vector<std::unique_ptr<Member>> m_members;
};

TEST_F(Squads, TheFirstLeadsADeclaredLeaderTakesOverAndTheOldLeaderGoesLast) {
  auto leaderData = tsSquad::LeaderObject(40);
  gmSquad& squad = NewSquad(3, 4);
  Member& first = Make(1);
  Member& second = Make(2);
  EXPECT_EQ(first.Join(squad), 0);
  EXPECT_EQ(second.Join(squad), 1);
  EXPECT_TRUE(first.LeadsASquad());
  EXPECT_TRUE(second.IsSubordinateInASquad());
  Member& declared = Make(3, 100.0f, leaderData.get());
  EXPECT_EQ(declared.Join(squad), 2);
  EXPECT_TRUE(declared.LeadsASquad());
  EXPECT_FALSE(first.LeadsASquad());
  EXPECT_EQ(OrderByX(squad), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(squad.GetMemberStatus(first.GetSquadIndex()) & gmSquad::c_subordinate, gmSquad::c_subordinate);
  EXPECT_EQ(squad.GetMemberStatus(declared.GetSquadIndex()) & gmSquad::c_subordinate, 0u);
  // A later member that declares nothing joins at the end.
  Member& fourth = Make(4);
  fourth.Join(squad);
  EXPECT_EQ(OrderByX(squad), (std::vector<int>{3, 2, 1, 4}));
  // Full: the fifth stays out of squads.
  Member& fifth = Make(5);
  EXPECT_EQ(fifth.Join(squad), -1);
  EXPECT_FALSE(fifth.IsInASquad());
  EXPECT_EQ(squad.MemberCount(0), 4);
}

TEST_F(Squads, SubordinatesStandByIncreasingHealthEqualOnesInJoiningOrder) {
  gmSquad& squad = NewSquad(0, 6);
  for (const auto& [x, health] : std::vector<std::pair<float, float>>{{1, 500}, {2, 90}, {3, 60}, {4, 90}, {5, 30}, {6, 60}})
    Make(x, health).Join(squad);
  // The first leads whatever its health; the others sort, the two 90s and the two 60s in joining order.
  EXPECT_EQ(OrderByX(squad), (std::vector<int>{1, 5, 3, 6, 2, 4}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(squad.GetOrderIndex(squad.GetMemberInOrder(i)->GetSquadIndex()), i);
}

TEST_F(Squads, TheNextInOrderLeadsAndTheEmptySquadComesBackAsTheSameObject) {
  gmSquadManager::Startup({{7, 3}});
  gmSquad* squad = gmSquadManager::GetInstance()->FindSquad(7);
  ASSERT_NE(squad, nullptr);
  EXPECT_TRUE(gmSquadManager::GetInstance()->IsInUse(squad));
  Member& a = Make(1, 100);
  Member& b = Make(2, 80);
  Member& c = Make(3, 60);
  a.Join(*squad);
  b.Join(*squad);
  c.Join(*squad);
  EXPECT_EQ(OrderByX(*squad), (std::vector<int>{1, 3, 2}));
  a.LeaveSquad();
  EXPECT_TRUE(c.LeadsASquad()) << "the next in order, not the next slot";
  EXPECT_EQ(squad->GetMemberStatus(c.GetSquadIndex()) & gmSquad::c_subordinate, 0u);
  EXPECT_EQ(OrderByX(*squad), (std::vector<int>{3, 2}));
  c.LeaveSquad();
  EXPECT_TRUE(b.LeadsASquad());
  b.LeaveSquad();
  EXPECT_EQ(squad->GetLeader(), nullptr);
  EXPECT_FALSE(gmSquadManager::GetInstance()->IsInUse(squad));
  EXPECT_EQ(gmSquadManager::GetInstance()->FindSquad(7), squad);
  // Ids the level never named, and ids out of range, find nothing.
  EXPECT_EQ(gmSquadManager::GetInstance()->FindSquad(8), nullptr);
  EXPECT_EQ(gmSquadManager::GetInstance()->FindSquad(-1), nullptr);
  EXPECT_EQ(gmSquadManager::GetInstance()->FindSquad(256), nullptr);
}

TEST_F(Squads, DisbandingEmptiesTheSquadThroughEachMembersLeaving) {
  gmSquadManager::Startup({{2, 4}});
  gmSquad* squad = gmSquadManager::GetInstance()->FindSquad(2);
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) Make(x).Join(*squad);
  squad->SetManoeuvre(gmSquad::c_manoeuvreAttackOrder);
  squad->Disband();
  EXPECT_EQ(squad->MemberCount(0), 0);
  EXPECT_EQ(squad->GetManoeuvre(), gmSquad::c_manoeuvreNone);
  for (const auto& m : m_members) EXPECT_FALSE(m->IsInASquad());
  EXPECT_FALSE(gmSquadManager::GetInstance()->IsInUse(squad));
}

TEST(SquadManager, ASquadOfMoreThanTwentyFourIsFatalNamingIt) {
  EXPECT_EXIT(gmSquadManager::Startup({{0, 24}, {9, 25}}), ::testing::ExitedWithCode(1), "Squad 9 has 25 members");
}

struct OffsetCase {
  gmSquadFormation::Type type;
  int members;
  int position;
  float x, y;
};

TEST_F(Squads, FormationOffsetsByShapeSizeAndPlace) {
  const float r4 = 50.265484f / 3.0f;
  const float c120 = std::cos(2.0943951f), s120 = std::sin(2.0943951f);
  const OffsetCase cases[] = {
      {gmSquadFormation::Type_Block, 5, 4, -4.0f, 0.0f},  {gmSquadFormation::Type_Block, 5, 0, 4.0f, 8.0f},
      {gmSquadFormation::Type_Block, 3, 2, -4.0f, 4.0f},  {gmSquadFormation::Type_Block, 1, 0, 0.0f, 4.0f},
      {gmSquadFormation::Type_Ring, 4, 0, 0.0f, 0.0f},    {gmSquadFormation::Type_Ring, 4, 1, r4, 0.0f},
      {gmSquadFormation::Type_Ring, 4, 2, r4 * c120, -r4 * s120}, {gmSquadFormation::Type_Ring, 4, 3, r4 * c120, r4 * s120},
      {gmSquadFormation::Type_Ring, 2, 1, 50.265484f, 0.0f},
      {gmSquadFormation::Type_Vee, 5, 0, 0.0f, 0.0f},     {gmSquadFormation::Type_Vee, 5, 1, -8.0f, 8.0f},
      {gmSquadFormation::Type_Vee, 5, 2, -8.0f, -8.0f},   {gmSquadFormation::Type_Vee, 5, 3, -16.0f, 16.0f},
      // The wedge's leader takes the entry of the member count, the others the entry before their place; the
      // y shift is half the block's row count.
      {gmSquadFormation::Type_Wedge, 4, 0, 24.0f, -16.0f - 1.0f}, {gmSquadFormation::Type_Wedge, 4, 2, 16.0f, -8.0f - 1.0f},
      {gmSquadFormation::Type_None, 4, 3, 0.0f, 0.0f},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " of " + std::to_string(c.members) + " at " + std::to_string(c.position));
    m_members.clear();
    gmSquad& squad = NewSquad(0, c.members);
    for (int i = 0; i < c.members; ++i) Make(static_cast<float>(i)).Join(squad);
    squad.SetFormationType(c.type);
    mlVector3D offset;
    squad.FindFormationOffset(squad.GetMemberInOrder(c.position)->GetSquadIndex(), offset);
    // The sine and cosine are the fast approximations.
    EXPECT_NEAR(offset.x, c.x, 0.02f);
    EXPECT_NEAR(offset.y, c.y, 0.02f);
    EXPECT_EQ(offset.z, 0.0f);
  }
}

TEST_F(Squads, OffsetsTurnWithTheLeaderAndTheSizeFollowsTheGrid) {
  gmSquad& squad = NewSquad(0, 5);
  for (int i = 0; i < 5; ++i) Make(static_cast<float>(i)).Join(squad);
  EXPECT_EQ(squad.GetFormation().GetRows(), 2);
  EXPECT_EQ(squad.GetFormation().GetColumns(), 3);
  EXPECT_FLOAT_EQ(squad.GetFormationRadiusXY(), 12.0f);
  // The leader turned a quarter turn left before the last member joined: +x becomes +y.
  m_members[0]->GetBody().SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707964f));
  m_members[4]->LeaveSquad();
  Make(9).Join(squad);
  squad.SetFormationType(gmSquadFormation::Type_Block);
  mlVector3D offset;
  squad.FindFormationOffset(squad.GetMemberInOrder(4)->GetSquadIndex(), offset);
  EXPECT_NEAR(offset.x, 0.0f, 0.01f);
  EXPECT_NEAR(offset.y, -4.0f, 0.01f);
}

TEST(SquadFormation, AShapeOutsideTheFiveIsFatal) {
  gmSquadFormation formation;
  EXPECT_EXIT(formation.SetType(static_cast<gmSquadFormation::Type>(5)), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST_F(Squads, MembersStillInactiveAreSnappedIntoFormationRoundTheLeader) {
  gmSquad& squad = NewSquad(0, 3);
  Member& leader = Make(10);
  Member& a = Make(20);
  Member& b = Make(30);
  for (Member* m : {&leader, &a, &b}) m->Join(squad);
  // Not active yet: the squad's refresh marks them inactive, and the next change of shape places them.
  for (Member* m : {&leader, &a, &b}) m->SetStatus(gmCreatureBase::Status_Uninitialised);
  squad.Update(0.1f);
  EXPECT_FALSE(squad.AllMembersAreActive());
  squad.SetFormationType(gmSquadFormation::Type_Block);
  // The leader's own offset (4, 4) moves it too: each stands at the leader's old place plus its offset.
  EXPECT_NEAR(a.GetPosition().x, 14.0f, 1e-4f);
  EXPECT_NEAR(a.GetPosition().y, -4.0f, 1e-4f);
  EXPECT_NEAR(b.GetPosition().x, 6.0f, 1e-4f);
  EXPECT_NEAR(b.GetPosition().y, 4.0f, 1e-4f);
  // Once one is active nobody is moved.
  a.SetStatus(gmCreatureBase::Status_Active);
  squad.Update(0.1f);
  squad.SetFormationType(gmSquadFormation::Type_Vee);
  EXPECT_NEAR(b.GetPosition().x, 6.0f, 1e-4f);
}

TEST_F(Squads, FiltersVisitActiveMembersHavingEveryBitOfTheMask) {
  gmSquad& squad = NewSquad(0, 4);
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) Make(x).Join(squad);
  m_members[2]->SetStatus(gmCreatureBase::Status_Suspended);
  Recorder all;
  squad.ForEachMember(all, 0);
  EXPECT_EQ(all.visits, (std::vector<std::string>{"1@0", "2@1", "4@3"}));
  Recorder subordinates;
  squad.ForEachMember(subordinates, gmSquad::c_subordinate);
  EXPECT_EQ(subordinates.visits, (std::vector<std::string>{"2@1", "4@3"}));
  Recorder lastTwo;
  squad.ForLastNumMembers(2, lastTwo, 0);
  EXPECT_EQ(lastTwo.visits, (std::vector<std::string>{"4@3", "2@1"}));
  // The counts: any bit of the mask.
  EXPECT_EQ(squad.MemberCount(gmSquad::c_subordinate | gmSquad::c_busy), 3);
  squad.BeginSynchronisedAction();
  EXPECT_EQ(squad.MemberCount(gmSquad::c_busy), 3) << "the suspended member is not marked";
}

TEST_F(Squads, LeftAndRightOfTheLineThroughTheMembersCentre) {
  gmSquad& squad = NewSquad(0, 4);
  // Along +x; members above the line (y > centre) are on its left.
  const mlVector3D places[] = {{0, 3, 0}, {1, -3, 0}, {2, 5, 0}, {3, -1, 0}};
  for (const mlVector3D& p : places) {
    m_members.push_back(std::make_unique<Member>(p));
    m_members.back()->Join(squad);
  }
  Recorder left, right;
  squad.ForEachInFormationLeftRight(left, right, mlVector3D(1, 0, 0), 0);
  EXPECT_EQ(left.visits, (std::vector<std::string>{"0@0", "2@1"}));
  EXPECT_EQ(right.visits, (std::vector<std::string>{"1@0", "3@1"}));
  // Turned round, the sides swap.
  Recorder left2, right2;
  squad.ForEachInFormationLeftRight(left2, right2, mlVector3D(-1, 0, 0), 0);
  EXPECT_EQ(left2.visits, (std::vector<std::string>{"1@0", "3@1"}));
}

TEST_F(Squads, SynchronisedMovesFinishTogetherOrAllAtOnceWhenOneHasNothingToDo) {
  gmSquad& squad = NewSquad(0, 3);
  for (float x : {1.0f, 2.0f, 3.0f}) Make(x).Join(squad);
  std::vector<std::string> log;
  for (auto& m : m_members) m->AddToPlan(tsAI::Action::GetAction(m.get(), AIACTION_MOVE_TO_LOCATION, "move", &log));
  squad.BeginSynchronisedAction();
  squad.Update(0.1f);
  EXPECT_FALSE(squad.SynchroniseAction(m_members[0]->GetSquadIndex()));
  EXPECT_FALSE(squad.SynchroniseAction(m_members[1]->GetSquadIndex()));
  EXPECT_TRUE(squad.SynchroniseAction(m_members[2]->GetSquadIndex()));
  // A busy member whose plan ran empty releases everyone for the frame.
  squad.BeginSynchronisedAction();
  m_members[1]->ClearPlan(true);
  squad.Update(0.1f);
  EXPECT_TRUE(squad.SynchroniseAction(m_members[0]->GetSquadIndex()));
  EXPECT_TRUE(squad.SynchroniseAction(m_members[2]->GetSquadIndex()));
  squad.Update(0.1f);
  EXPECT_TRUE((squad.GetFlags() & gmSquad::c_flagSyncReleased) != 0) << "still busy and still without an action";
  for (auto& m : m_members) m->ClearPlan(true);
  tsAI::Action::s_pool.Destroy();
}

}  // namespace squadTest
