// The drop ship in the running creature system over a level of the test's own: its keys and slots, its route
// of command nodes (doors opened at the drop node, the hold of styles 1 and 2, the end node that removes it),
// the drop every second frame with no delay, the first drop the frame after the doors open, a pause marker
// that splits the load over two drop nodes, stay-aboard passengers carried and killed with the ship, and
// passengers' fire that never hurts it. The bodies have no model: they fly, and open their doors at once.
#include "game/enemies/dropship/GM_CreatureDropShip.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/dropship/GM_ActorDropShip.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/enemies/TS_CarrierLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace creatureDropShipTest {

using C = gmCreatureDropShip;
using tsCreatureLife::Object;
constexpr float c_step = 1.0f / 30.0f;

std::string ShipDictionary() {
  return tsActors::Dictionary(
      tsActors::Type("CreatureLightGrunt",
                     "\t\tInteger \"False\" \"Health\" 60 \"\"\n"
                     "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n"
                     "\t\tEnum \"False\" \"InitialState\" \"Patrol\" "
                     "\"[Patrol,Attack,Vehicle,None,DropFromSky,FollowNodes,DropThenFollowNodes,Scripted]\"\n") +
      tsActors::Type("CreatureDropShip",
                     "\t\tInteger \"False\" \"Health\" 500 \"\"\n"
                     "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n"
                     "\t\tLink \"False\" \"DropShipMoveToNode\" \"\"\n"
                     "\t\tFloat \"False\" \"TimerDelay\" 0 \"\"\n"
                     "\t\tFloat \"False\" \"Speed\" 16 \"\"\n"
                     "\t\tString \"False\" \"DoorScheme\" \"\" \"\"\n"
                     "\t\tString \"False\" \"BehaviorScheme\" \"\" \"\"\n"
                     "\t\tBool \"False\" \"InheritMomentum\" true \"\"\n"
                     "\t\tInteger \"False\" \"DroppingStyle\" 0 \"\"\n"
                     "\t\tString \"False\" \"SpawnList\" \"\" \"\"\n"
                     "\t\tString \"False\" \"CreatureMix\" \"\" \"\"\n"
                     "\t\tLinkArray \"False\" \"CreaturesToSpawn\" 0 \"\"\n"
                     "\t\tLinkArray \"False\" \"SpawnPoints\" 0 \"\"\n"
                     "\t\tString \"False\" \"SpawnEvent\" \"\" \"\"\n"
                     "\t\tString \"False\" \"EventWhenFinished\" \"\" \"\"\n"
                     "\t\tEnum \"False\" \"SpawnPointScheme\" \"Random\" \"[Random,Sequential]\"\n") +
      tsCarrierLevel::CommandNodeType() +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

// A dormant grunt, waiting for its ship.
Object DormantPassenger(int id) { return {"CreatureLightGrunt", id, {{"Position", "0 0 0"}, {"Generate", "false"}}}; }

class DropShipLife : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    gmActorPoolManager::SetPoolCapacity("gmActorDropShip", 2);
    Dictionary(ShipDictionary());
    gmSoundRandom::OwnSeed() = 777;
  }
  void TearDown() override {
    gmSoundRandom::OwnSeed() = gmSoundRandom::kInitialSeed;
    CreatureLife::TearDown();
  }
  // The ship 1 with the fields, its passengers 10 on, and a route: node 100 ahead (drop, hint 4), node 101
  // further on (drop), node 102 (the end, hint 5).
  void StartShip(std::vector<std::pair<std::string, std::string>> fields, int passengers,
                 const std::string& firstNode = "0 0 40") {
    std::vector<int> ids;
    for (int i = 0; i < passengers; ++i) ids.push_back(10 + i);
    fields.push_back({"Position", "-60 0 40"});
    fields.push_back({"DropShipMoveToNode", "100"});
    fields.push_back({"CreaturesToSpawn", tsCarrierLevel::IdList(ids)});
    std::vector<Object> level = {
        {"CreatureDropShip", 1, fields},
        {"CommandNode", 100, {{"Position", firstNode}, {"Hint", "4"}, {"Links", "1 101"}}},
        {"CommandNode", 101, {{"Position", "150 0 40"}, {"Hint", "4"}, {"Links", "1 102"}}},
        {"CommandNode", 102, {{"Position", "300 0 40"}, {"Hint", "5"}}}};
    for (int id : ids) level.push_back(DormantPassenger(id));
    Start(level);
  }
  static C* Ship() { return static_cast<C*>(gmCreatureSystem::FindCreature(1)); }
  static gmCreatureBase* Passenger(int i) { return gmCreatureSystem::FindCreature(10 + i); }
  static bool Alive(const gmCreatureBase* c) {
    return c->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended);
  }
  // Frames until the condition holds (the number of frames run), at most `limit`.
  static int Until(const std::function<bool()>& condition, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return i;
      gmCreatureSystem::Update(c_step);
    }
    return limit;
  }
};

TEST_F(DropShipLife, TheShipReadsItsKeysAndGivesEachPassengerItsSlot) {
  StartShip({{"DoorScheme", "\"21x\""}, {"BehaviorScheme", "\"010\""}, {"TimerDelay", "0.5"}, {"Speed", "20"},
             {"DroppingStyle", "2"}, {"InheritMomentum", "false"}},
            4);
  ASSERT_NE(Ship(), nullptr);
  EXPECT_EQ(Ship()->GetStartNodeLink(), 100);
  EXPECT_FLOAT_EQ(Ship()->GetDropDelay(), 0.5f);
  EXPECT_FLOAT_EQ(Ship()->GetCruiseSpeed(), 20.0f);
  EXPECT_EQ(Ship()->GetDroppingStyle(), 2);
  EXPECT_FALSE(Ship()->InheritsMomentum());
  const std::vector<int>& slots = Ship()->GetSlots();
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[0], 1) << "\"2\" is slot 1";
  EXPECT_EQ(slots[1], 0) << "\"1\" is slot 0";
  EXPECT_EQ(slots[2], -1) << "a character that is no digit counts as 0: the out-of-range slot";
  EXPECT_TRUE(slots[3] >= 0 && slots[3] <= 3) << "beyond the scheme a random side door: " << slots[3];
}

TEST(DropShipSlotChoice, HeavySoldiersAndTanksTakeTheRearShieldArmsTheSquareOthersTheirScheme) {
  struct Case {
    std::uint64_t type;
    int scheme;  // the character, -1 beyond the scheme
    int expected;
  };
  // A random side door 2 and a random square slot 7 throughout.
  const Case cases[] = {{0x400, -1, 2},      {0x400, '4', 3},     {0x400, '9', 8},   {0x400, 'r', 2},
                        {0x400, 'x', -1},    {0x1000, -1, 4},     {0x2000, '1', 4},  {0x20000, -1, 7},
                        {0x20000, '6', 5},   {0x20000, '3', 7},   {0x20000, 'x', 7}, {0x800, '5', 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.type << " " << c.scheme);
    gmCreatureBase creature(nullptr, c.type);
    EXPECT_EQ(C::ChooseSlot(&creature, c.scheme, 2, 7), c.expected);
  }
  EXPECT_EQ(C::ChooseSlot(nullptr, '5', 2, 7), 2) << "a marker entry keeps its random side door";
}

TEST_F(DropShipLife, WithNoDelayThePassengersDropEverySecondFrameFromTheFrameAfterTheDoorsOpen) {
  StartShip({{"DroppingStyle", "1"}}, 3);
  ASSERT_NE(Ship(), nullptr);
  const int toNode = Until([] { return Ship()->IsDoorsOpening(); });
  ASSERT_LT(toNode, 3000) << "the ship reaches its drop node";
  EXPECT_TRUE(Ship()->IsHolding()) << "style 1 holds at the node";
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Alive(Passenger(i))) << "carried aboard";
  // (Dropped over this level's missing ground, they fall off the map.)
  std::vector<int> dropFrames;
  int last = Ship()->GetDropCursor();
  for (int frame = 0; frame < 20; ++frame) {
    gmCreatureSystem::Update(c_step);
    if (Ship()->GetDropCursor() != last) dropFrames.push_back(frame);
    last = Ship()->GetDropCursor();
  }
  // The doors of a body without a model are open at once: the first drop comes the next frame.
  EXPECT_EQ(dropFrames, (std::vector<int>{1, 3, 5}));
  EXPECT_TRUE(Ship()->IsDropDone());
  EXPECT_FALSE(Ship()->IsHolding()) << "released to fly on";
  EXPECT_EQ(Ship()->GetMode(), &C::NullMode);
  // At the end node the ship goes.
  Until([] { return !Alive(Ship()); });
  EXPECT_FALSE(Alive(Ship()));
}

TEST_F(DropShipLife, APauseMarkerDropsTwoAtTheFirstDropNodeAndTwoAtTheNext) {
  StartShip({{"SpawnList", "\"oopoo\""}, {"DroppingStyle", "1"}}, 4);
  Until([] { return Ship()->IsDoorsOpening(); });
  const mlVector3D firstNode(0, 0, 40);
  EXPECT_LT((Ship()->GetPosition() - firstNode).Magnitude(), 20.0f);
  Until([] { return Ship()->GetMode() == &C::PauseMode; }, 60);
  EXPECT_EQ(Ship()->GetDropCursor(), 2) << "two dropped, the pause next";
  EXPECT_FALSE(Ship()->IsDropDone());
  Until([] { return Ship()->IsDoorsOpening(); });
  EXPECT_LT((Ship()->GetPosition() - mlVector3D(150, 0, 40)).Magnitude(), 20.0f) << "at the second drop node";
  Until([] { return Ship()->IsDropDone(); }, 60);
  EXPECT_EQ(Ship()->GetDropCursor(), 5);
  EXPECT_EQ(Ship()->GetSpawnedCount(), 4 + 4) << "four spawned aboard, four dropped";
}

TEST_F(DropShipLife, StayAboardPassengersAreCarriedAwayAndDieWithTheShip) {
  StartShip({{"BehaviorScheme", "\"01\""}}, 2);
  Until([] { return Ship()->IsDropDone(); });
  ASSERT_TRUE(Ship()->IsDropDone());
  EXPECT_EQ(Ship()->GetMode(), &C::CarryChildrenAwayToDie);
  EXPECT_TRUE(Alive(Passenger(1)));
  // The stay-aboard passenger rides in its slot.
  gmCreatureSystem::Update(c_step);
  const auto* body = static_cast<gmActorDropShip*>(Ship()->GetActor());
  ASSERT_NE(body, nullptr);
  const int slot = Ship()->GetSlots()[1];
  ASSERT_NE(Passenger(1)->GetActor(), nullptr);
  EXPECT_LT((Passenger(1)->GetActor()->GetPosition() - body->GetStandingPosition(slot)).Magnitude(), 1.0f);
  // Its own shot does not hurt the ship; another's does.
  const float health = body->GetHealth();
  gmDamageDetails shot;
  shot.attacker = Passenger(1);
  shot.amount = 50.0f;
  Ship()->TakeDamage(shot);
  EXPECT_FLOAT_EQ(body->GetHealth(), health);
  const int flown = Until([] { return !Alive(Ship()) || !Alive(Passenger(1)); });
  ASSERT_LT(flown, 3000);
  EXPECT_FALSE(Alive(Ship()));
  EXPECT_FALSE(Alive(Passenger(1))) << "killed with the ship at the route's end";
}

TEST_F(DropShipLife, StyleTwoWaitsTurningItsGunnersToThePlayerUntilBothAreDeadThenFliesOn) {
  // The drop node 100 away from the player (at the origin), so that the ship turns.
  StartShip({{"BehaviorScheme", "\"0110\""}, {"DoorScheme", "\"1111\""}, {"DroppingStyle", "2"}}, 4, "100 0 40");
  Until([] { return Ship()->GetMode() == &C::WaitAndAttackMode; });
  ASSERT_EQ(Ship()->GetMode(), &C::WaitAndAttackMode);
  EXPECT_EQ(Ship()->GetDropCursor(), 4);
  const auto* body = static_cast<gmActorDropShip*>(Ship()->GetActor());
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->IsFollowingPath()) << "settled into a hover";
  for (int i = 0; i < 30; ++i) gmCreatureSystem::Update(c_step);
  EXPECT_TRUE(body->IsHeadingTracking());
  // Both gunners sit in slot 0 (left): the ship turns so that the player lies on its left, its nose to the
  // player's right: the player from the ship is (-1, 0), turned by -90 degrees the nose points (0, 1).
  EXPECT_NEAR(body->GetDesiredHeading(), 1.5707963f, 1e-3f);
  EXPECT_TRUE(Ship()->IsHolding());
  for (int i = 0; i < 300; ++i) gmCreatureSystem::Update(c_step);
  EXPECT_EQ(Ship()->GetMode(), &C::WaitAndAttackMode) << "it waits while a gunner lives";
  Passenger(1)->Kill(false);
  for (int i = 0; i < 5; ++i) gmCreatureSystem::Update(c_step);
  EXPECT_EQ(Ship()->GetMode(), &C::WaitAndAttackMode) << "one gunner is left";
  Passenger(2)->Kill(false);
  for (int i = 0; i < 5; ++i) gmCreatureSystem::Update(c_step);
  EXPECT_EQ(Ship()->GetMode(), &C::CarryChildrenAwayToDie);
  EXPECT_TRUE(Ship()->IsDropDone());
  EXPECT_FALSE(Ship()->IsHolding());
  EXPECT_FALSE(body->IsHeadingTracking());
  EXPECT_TRUE(body->IsFollowingPath()) << "on to the next node";
}

TEST_F(DropShipLife, WhenTheShipExplodesThePassengersAboardDieOfItsBlastAndTheDroppedDoNot) {
  StartShip({{"TimerDelay", "100"}}, 3);
  // The first drops at once; the next waits 100 s.
  Until([] { return Ship()->GetDropCursor() == 1; });
  ASSERT_EQ(Ship()->GetMode(), &C::DelayMode);
  auto* body = static_cast<gmActorDropShip*>(Ship()->GetActor());
  ASSERT_NE(body, nullptr);
  gmDamageDetails hit;
  hit.amount = 1e6f;
  hit.hitType = 0x1;
  Ship()->TakeDamage(hit);
  EXPECT_TRUE(body->IsExploding());
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    const gmCreatureBase* passenger = Passenger(i);
    EXPECT_TRUE(!Alive(passenger) || passenger->IsDying() || passenger->GetCurrentHealth() <= 0.0f);
    ASSERT_NE(passenger->GetActor(), nullptr);
    ASSERT_GE(passenger->GetActor()->GetNumDamageEvents(), 1);
    const gmDamageDetails& blast = *passenger->GetActor()->GetDamageEvent(0);
    EXPECT_EQ(blast.hitType, 0x20);
    EXPECT_EQ(blast.weaponType, 2);
    EXPECT_FLOAT_EQ(blast.pushStrength, 1500.0f);
    EXPECT_FLOAT_EQ(blast.amount, passenger->GetMaxHealth());
    EXPECT_EQ(blast.attacker, Ship());
  }
  // The first was already dropped: the blast is not its.
  const gmActorBase* dropped = Passenger(0)->GetActor();
  if (dropped != nullptr)
    for (int e = 0; e < dropped->GetNumDamageEvents(); ++e) EXPECT_NE(dropped->GetDamageEvent(e)->hitType, 0x20);
}

TEST_F(DropShipLife, OnlyEmpHitsBringTheShipDownAboutOneInTenWhateverItsHealth) {
  StartShip({}, 0);
  gmCreatureSystem::Update(c_step);
  auto* body = static_cast<gmActorDropShip*>(Ship()->GetActor());
  ASSERT_NE(body, nullptr);
  gmDamageDetails hit;
  hit.amount = 0.0f;
  hit.hitType = 0x1;
  for (int i = 0; i < 200; ++i) Ship()->TakeDamage(hit);
  EXPECT_FALSE(body->HasLostPower()) << "other hits never do";
  hit.hitType = 0x100;
  int hits = 0;
  while (!body->HasLostPower() && hits < 200) {
    Ship()->TakeDamage(hit);
    ++hits;
  }
  EXPECT_TRUE(body->HasLostPower());
  EXPECT_GT(hits, 1) << "not at the first hit (this seed)";
  EXPECT_LT(hits, 60);
  EXPECT_FALSE(body->IsExploding()) << "it falls first";
  EXPECT_GT(body->GetHealth(), 0.0f);
}

}  // namespace creatureDropShipTest
