// The creature factory: each data-object type name of its 32 rows makes its class with its creature-type
// bits; other names make nothing (and are fatal to make), letter case counting.
#include "game/actors/spawning/GM_CreatureFactory.h"

#include "files/data/DB_Object.h"
#include "files/data/DB_StringData.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/spawning/GM_CreatureFactoryMachineBase.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureMediumGrunt.h"
#include "game/actors/creatures/GM_CreatureTurretManned.h"
#include "game/enemies/others/GM_IceBergRenderer.h"
#include "game/player/GM_MorphonCreature.h"
#include "sound/game/GM_EventSystem.h"

#include "tests/support/TS_CollisionMeshFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <set>
#include <typeinfo>

namespace {

// Checks the mapping from a level object's type name to a creature class and its type bits. The
// fixture starts the factory and what some constructors need, and its Object helper builds a bare
// data object for a name. The tests pass that object to the factory and compare the bits, the
// class made and the machine found with the expected table. Creatures belong to the test that made
// them and are gone before TearDown takes the shared systems down.
struct Row {
  const char* typeName;
  std::uint64_t bits;
};

// Every accepted type name with its bits, in the factory's order.
const Row kRows[] = {
    {"MorphonCreature", 0x2},
    {"CreatureBossGaleth", 0x4000000},
    {"CreatureBossSkyrend", 0x8000000},
    {"CreatureBossHullox", 0x80000000},
    {"CreatureBossGravmaul", 0x10000000},
    {"CreatureBossDevourax", 0x20000000},
    {"CreatureConditionTrigger", 0x20},
    {"CreatureTrigger", 0x10},
    {"CreatureSpawner", 0x40},
    {"CreatureSpawnerBalanced", 0x80},
    {"CreatureGenerator", 0x4},
    {"CreatureSectorGenerator", 0x8},
    {"TempCreatureBarrier", 0x100000},
    {"CreatureLightGrunt", 0x400},
    {"CreatureMediumGrunt", 0x800},
    {"CreatureGrenadeGrunt", 0x800},
    {"CreatureHeavyGrunt", 0x1000},
    {"CreatureSarge", 0x10000},
    {"CreatureDropShip", 0x200000},
    {"CreatureSpiderTank", 0x2000},
    {"CreatureSentryDrone", 0x1000000},
    {"CreatureWarpGate", 0x2000000},
    {"CreatureShieldArm", 0x20000},
    {"CreatureArtilleryGuy", 0x8000},
    {"CreatureJetSniper", 0x40000},
    {"CreatureJetLaser", 0x40000},
    {"CreatureIceBerg", 0x400000},
    {"CreatureGuerrilla", 0x80000},
    {"CreatureTurret", 0x100000000},
    {"CreatureTurretHulloxGuns", 0x200000000},
    {"CreatureJetBike", 0x400000000},
    {"PickupPlaced", 0x800000},
};

class CreatureFactory : public ::testing::Test {
 protected:
  // All this has to stand before the first MakeCreature, since constructors of some rows already
  // read files or register events.
  void SetUp() override {
    // The iceberg's renderer, made by the first iceberg, reads the three collision meshes.
    for (const char* scene : gmIceBergRenderer::c_bergScenes)
      m_root.Write(std::string("animation/") + scene + "_Collision.bin", tsCollisionMeshFile::Deck(10.0f));
    gmCreatureFactory::Startup();
    // The condition trigger registers its event as it is made.
    gmEventSystem::Startup();
  }
  // The iceberg renderer is a shared instance that no creature here owns, so it is deleted by hand
  // to keep it out of the next test. The two systems then stop in the reverse order of their
  // start.
  void TearDown() override {
    delete gmIceBergRenderer::GetInstance();
    gmEventSystem::Shutdown();
    gmCreatureFactory::Shutdown();
  }
  // An object of the type; a condition trigger's names its event, without which it cannot be made.
  static std::unique_ptr<dbObject> Object(const char* typeName, std::uint16_t id = 7) {
    auto object = std::make_unique<dbObject>();
    object->SetTypeName(typeName);
    object->SetId(id);
    // Wrapping the name in a std::string compares the text; two const char pointers would compare
    // addresses.
    if (std::string(typeName) == "CreatureConditionTrigger") {
      auto* event = new dbStringData;
      event->SetLabel("TriggerEvent");
      event->SetDataString("FactoryTestEvent");
      object->AddData(event);
    }
    return object;
  }

  tsTempDataRoot m_root;
};

TEST_F(CreatureFactory, EveryRowMakesItsClassWithItsBits) {
  // A row added to the factory but not to this table stops the build, so the loop below cannot
  // silently miss one.
  static_assert(sizeof(kRows) / sizeof(kRows[0]) == gmCreatureFactory::c_machineCount);
  std::set<std::uint64_t> bitsSeen;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.typeName);
    auto object = Object(row.typeName);
    // The bits are checked twice: as the factory reports them from the object alone, and further
    // down as the finished creature carries them.
    EXPECT_EQ(gmCreatureFactory::GetCreatureTypeFromObject(object.get()), row.bits);
    std::unique_ptr<gmCreatureBase> creature(gmCreatureFactory::MakeCreature(object.get()));
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->GetCreatureType(), row.bits);
    // Making a creature just constructs it; initialising is a separate, later step.
    EXPECT_EQ(creature->GetStatus(), gmCreatureBase::Status_Uninitialised);
    // Machines are looked up by the type name with "gm" in front: "CreatureSarge" is found as
    // "gmCreatureSarge".
    const gmCreatureFactoryMachineBase* machine =
        gmCreatureFactory::FindMachine((std::string("gm") + row.typeName).c_str());
    ASSERT_NE(machine, nullptr);
    // typeid on the dereferenced creature gives its actual class, so a machine that names a base
    // class would fail here.
    EXPECT_TRUE(machine->GetType() == typeid(*creature));
    bitsSeen.insert(row.bits);
  }
  // 32 rows less two repeats: the medium and grenade grunts share 0x800, the jet sniper and jet
  // laser share 0x40000.
  EXPECT_EQ(bitsSeen.size(), 30u) << "two pairs of names share their bits";
}

TEST_F(CreatureFactory, SharedMachinesAndTheWideBits) {
  auto grenade = Object("CreatureGrenadeGrunt");
  std::unique_ptr<gmCreatureBase> medium(gmCreatureFactory::MakeCreature(grenade.get()));
  // The name differs but the class is the same, so a grenade grunt's object yields a medium grunt.
  EXPECT_NE(dynamic_cast<gmCreatureMediumGrunt*>(medium.get()), nullptr);
  EXPECT_EQ(medium->GetCreatureType(), 0x800u);
  auto laser = Object("CreatureJetLaser");
  std::unique_ptr<gmCreatureBase> sniper(gmCreatureFactory::MakeCreature(laser.get()));
  EXPECT_NE(dynamic_cast<gmCreatureJetSniper*>(sniper.get()), nullptr);
  EXPECT_EQ(sniper->GetCreatureType(), 0x40000u);
  auto turret = Object("CreatureTurret");
  std::unique_ptr<gmCreatureBase> manned(gmCreatureFactory::MakeCreature(turret.get()));
  EXPECT_NE(dynamic_cast<gmCreatureTurretManned*>(manned.get()), nullptr);
  // This is bit 32. Anywhere the bits passed through a 32-bit integer, the value would come out as
  // 0.
  EXPECT_EQ(manned->GetCreatureType(), 0x100000000ull);
  auto hullox = Object("CreatureBossHullox");
  const std::uint64_t bits = gmCreatureFactory::GetCreatureTypeFromObject(hullox.get());
  EXPECT_EQ(bits, 0x80000000ull);
  // Held in a signed 32-bit integer, 0x80000000 is negative and would widen to 0xFFFFFFFF80000000,
  // setting the turret and jet bike bits too. The shift shows that the upper word stays 0.
  EXPECT_EQ(bits >> 32, 0u) << "bit 31 stays in the lower word";
}

TEST_F(CreatureFactory, ThePlayersCreatureComesFromItsObject) {
  auto object = Object("MorphonCreature", 3);
  std::unique_ptr<gmCreatureBase> creature(gmCreatureFactory::MakeCreature(object.get()));
  auto* player = dynamic_cast<gmMorphonCreature*>(creature.get());
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->HasActor()) << "no scene tree: it walks but draws nothing";
  // There is no result to check: the update has to get through without a body.
  player->Update(0.1f);
}

TEST_F(CreatureFactory, OtherNamesHaveNoMachine) {
  // A name must match in full and in case. The variants include a name without its "Creature" part
  // and one with the "gm" that belongs to machine names, not to object types.
  for (const char* name :
       {"creaturelightgrunt", "CREATURELIGHTGRUNT", "LightGrunt", "", "gmCreatureLightGrunt", "CommandNode"}) {
    SCOPED_TRACE(name);
    auto object = Object(name);
    EXPECT_EQ(gmCreatureFactory::GetCreatureTypeFromObject(object.get()), 0u);
  }
  // Asking for the type is harmless for a null object or an unknown name: the answer is 0, meaning
  // no creature type.
  EXPECT_EQ(gmCreatureFactory::GetCreatureTypeFromObject(nullptr), 0u);
  auto object = Object("creaturelightgrunt", 12);
  // Making is strict where asking is not: it ends the process with code 1 and names the object's
  // id and type. EXPECT_EXIT runs it in a child process, so the test itself goes on.
  EXPECT_EXIT(gmCreatureFactory::MakeCreature(object.get()), ::testing::ExitedWithCode(1),
              "no creature class makes object 12 of type \"creaturelightgrunt\"");
}

TEST_F(CreatureFactory, StartsOnceAndAfreshAfterShutdown) {
  const gmCreatureFactoryMachineBase* first = gmCreatureFactory::FindMachine("gmCreatureSarge");
  gmCreatureFactory::Startup();  // already started: the same machines
  // The same pointer shows that the second start did not rebuild the machines. The pointer is not
  // used again after the shutdown below.
  EXPECT_EQ(gmCreatureFactory::FindMachine("gmCreatureSarge"), first);
  gmCreatureFactory::Shutdown();
  EXPECT_FALSE(gmCreatureFactory::IsStarted());
  EXPECT_EQ(gmCreatureFactory::FindMachine("gmCreatureSarge"), nullptr);
  auto object = Object("CreatureSarge");
  // With the factory down a valid name also gives 0, so a 0 can mean an unknown name or a factory
  // not started.
  EXPECT_EQ(gmCreatureFactory::GetCreatureTypeFromObject(object.get()), 0u);
  gmCreatureFactory::Shutdown();  // not started: nothing
  // Starting again restores the lookup, and the same object gets its bits back. The factory is
  // left running for TearDown to stop.
  gmCreatureFactory::Startup();
  EXPECT_EQ(gmCreatureFactory::GetCreatureTypeFromObject(object.get()), 0x10000u);
}

}  // namespace
