/*
 * Turns level data objects into creatures by way of a hash table of machines, one for each row of
 * a constant table. Startup builds and files the machines, and Shutdown deletes them with the
 * table. In between, an object's type name is made into a key, the machine under that key is
 * looked up, and the machine either makes the creature or just reports its type bits. All of this
 * hangs on s_data, so lookups find nothing before Startup or after Shutdown.
 */
#include "game/actors/spawning/GM_CreatureFactory.h"

#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_SimpleHashTable.h"
#include "game/enemies/others/GM_CreatureArtilleryGuy.h"
#include "game/actors/creatures/GM_CreatureBossDevourax.h"
#include "game/actors/creatures/GM_CreatureBossGaleth.h"
#include "game/actors/creatures/GM_CreatureBossGravmaul.h"
#include "game/actors/creatures/GM_CreatureBossHullox.h"
#include "game/actors/creatures/GM_CreatureBossSkyrend.h"
#include "game/actors/spawning/GM_CreatureConditionTrigger.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/actors/spawning/GM_CreatureFactoryMachine.h"
#include "game/actors/spawning/GM_CreatureGenerator.h"
#include "game/enemies/others/GM_CreatureGuerrilla.h"
#include "game/enemies/soldiers/GM_CreatureHeavyGrunt.h"
#include "game/enemies/others/GM_CreatureIceBerg.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/enemies/soldiers/GM_CreatureMediumGrunt.h"
#include "game/enemies/soldiers/GM_CreatureSarge.h"
#include "game/actors/spawning/GM_CreatureSectorGenerator.h"
#include "game/enemies/others/GM_CreatureSentryDrone.h"
#include "game/enemies/soldiers/GM_CreatureShieldArm.h"
#include "game/actors/spawning/GM_CreatureSpawner.h"
#include "game/actors/spawning/GM_CreatureSpawnerBalanced.h"
#include "game/enemies/spidertank/GM_CreatureSpiderTank.h"
#include "game/actors/creatures/GM_CreatureTurretHulloxGuns.h"
#include "game/actors/creatures/GM_CreatureTurretManned.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/actors/GM_PickupPlaced.h"
#include "game/actors/spawning/GM_TempCreatureBarrier.h"
#include "game/flow/level/GM_CreatureTrigger.h"
#include "game/player/GM_MorphonCreature.h"

namespace gmCreatureFactoryImpl {

// Gives each creature class a plain function of one common signature, so that the rows can hold
// its address and stay constant data. It makes the machine for the class, not a creature.
template <class T>
gmCreatureFactoryMachineBase* NewMachine() {
  return new gmCreatureFactoryMachine<T>;
}

// One entry of the machine table. Keys have to differ, but class and type bits may repeat:
// gmCreatureGrenadeGrunt makes a gmCreatureMediumGrunt with the same 0x800, and gmCreatureJetLaser
// shares class and bits with gmCreatureJetSniper. The array is sized by c_machineCount, so a new
// row needs that count raised; a count above the number of rows would leave entries with a null
// make, which Startup would call.
struct Row {
  const char* key;
  std::uint64_t creatureType;
  gmCreatureFactoryMachineBase* (*make)();
};

// The machines in the order they are filed: key ("gm" + data-object type name), creature-type bits, class.
const Row c_rows[gmCreatureFactory::c_machineCount] = {
    {"gmMorphonCreature", 0x2ull, &NewMachine<gmMorphonCreature>},
    {"gmCreatureBossGaleth", 0x4000000ull, &NewMachine<gmCreatureBossGaleth>},
    {"gmCreatureBossSkyrend", 0x8000000ull, &NewMachine<gmCreatureBossSkyrend>},
    {"gmCreatureBossHullox", 0x80000000ull, &NewMachine<gmCreatureBossHullox>},
    {"gmCreatureBossGravmaul", 0x10000000ull, &NewMachine<gmCreatureBossGravmaul>},
    {"gmCreatureBossDevourax", 0x20000000ull, &NewMachine<gmCreatureBossDevourax>},
    {"gmCreatureConditionTrigger", 0x20ull, &NewMachine<gmCreatureConditionTrigger>},
    {"gmCreatureTrigger", 0x10ull, &NewMachine<gmCreatureTrigger>},
    {"gmCreatureSpawner", 0x40ull, &NewMachine<gmCreatureSpawner>},
    {"gmCreatureSpawnerBalanced", 0x80ull, &NewMachine<gmCreatureSpawnerBalanced>},
    {"gmCreatureGenerator", 0x4ull, &NewMachine<gmCreatureGenerator>},
    {"gmCreatureSectorGenerator", 0x8ull, &NewMachine<gmCreatureSectorGenerator>},
    {"gmTempCreatureBarrier", 0x100000ull, &NewMachine<gmTempCreatureBarrier>},
    {"gmCreatureLightGrunt", 0x400ull, &NewMachine<gmCreatureLightGrunt>},
    {"gmCreatureMediumGrunt", 0x800ull, &NewMachine<gmCreatureMediumGrunt>},
    {"gmCreatureGrenadeGrunt", 0x800ull, &NewMachine<gmCreatureMediumGrunt>},
    {"gmCreatureHeavyGrunt", 0x1000ull, &NewMachine<gmCreatureHeavyGrunt>},
    {"gmCreatureSarge", 0x10000ull, &NewMachine<gmCreatureSarge>},
    {"gmCreatureDropShip", 0x200000ull, &NewMachine<gmCreatureDropShip>},
    {"gmCreatureSpiderTank", 0x2000ull, &NewMachine<gmCreatureSpiderTank>},
    {"gmCreatureSentryDrone", 0x1000000ull, &NewMachine<gmCreatureSentryDrone>},
    {"gmCreatureWarpGate", 0x2000000ull, &NewMachine<gmCreatureWarpGate>},
    {"gmCreatureShieldArm", 0x20000ull, &NewMachine<gmCreatureShieldArm>},
    {"gmCreatureArtilleryGuy", 0x8000ull, &NewMachine<gmCreatureArtilleryGuy>},
    {"gmCreatureJetSniper", 0x40000ull, &NewMachine<gmCreatureJetSniper>},
    {"gmCreatureJetLaser", 0x40000ull, &NewMachine<gmCreatureJetSniper>},
    {"gmCreatureIceBerg", 0x400000ull, &NewMachine<gmCreatureIceBerg>},
    {"gmCreatureGuerrilla", 0x80000ull, &NewMachine<gmCreatureGuerrilla>},
    {"gmCreatureTurret", 0x100000000ull, &NewMachine<gmCreatureTurretManned>},
    {"gmCreatureTurretHulloxGuns", 0x200000000ull, &NewMachine<gmCreatureTurretHulloxGuns>},
    {"gmCreatureJetBike", 0x400000000ull, &NewMachine<gmCreatureJetBike>},
    {"gmPickupPlaced", 0x800000ull, &NewMachine<gmPickupPlaced>},
};

}  // namespace gmCreatureFactoryImpl

// Null means not started; every function below tests it directly or through a lookup.
gmCreatureFactory::Data* gmCreatureFactory::s_data = nullptr;

void gmCreatureFactory::Startup() {
  // A repeated call keeps the machines already filed.
  if (s_data != nullptr) return;
  s_data = new Data;
  s_data->machines = new utSimpleHashTable<gmCreatureFactoryMachineBase>(c_buckets, c_capacity);
  for (const gmCreatureFactoryImpl::Row& row : gmCreatureFactoryImpl::c_rows) {
    gmCreatureFactoryMachineBase* machine = row.make();
    // Insert is handed no key of its own, so the machine must carry its key before it is filed.
    machine->Set(row.key, row.creatureType);
    s_data->machines->Insert(machine);
  }
}

void gmCreatureFactory::Shutdown() {
  if (s_data != nullptr) {
    // The machines are deleted through the table, so this has to come before the table itself
    // goes.
    s_data->machines->DeleteAllContents();
    delete s_data->machines;
    delete s_data;
  }
  // Cleared so that a second Shutdown does nothing and a later Startup builds the table afresh.
  s_data = nullptr;
}

// Takes the full key with its "gm" in front, unlike FindMachineFor, which adds the prefix itself.
const gmCreatureFactoryMachineBase* gmCreatureFactory::FindMachine(const char* key) {
  return s_data != nullptr ? s_data->machines->Find(key) : nullptr;
}

const gmCreatureFactoryMachineBase* gmCreatureFactory::FindMachineFor(const dbObject& object) {
  if (s_data == nullptr) return nullptr;
  // An object of type "CreatureSpawner" is looked up as "gmCreatureSpawner".
  return s_data->machines->Find("gm" + object.GetTypeName());
}

gmCreatureBase* gmCreatureFactory::MakeCreature(dbObject* object) {
  const gmCreatureFactoryMachineBase* machine = object != nullptr ? FindMachineFor(*object) : nullptr;
  // A null object, a factory not started and a type without a row all meet here. The debug line
  // goes out before the fatal error so that the object can be found in the level data; a null
  // object shows as id 0 with an empty type. The return below needs a machine, so this branch must
  // not fall through to it.
  if (machine == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmCreatureFactory: no creature class makes object %u of type \"%s\"\n",
                                       object != nullptr ? static_cast<unsigned>(object->GetId()) : 0u,
                                       object != nullptr ? object->GetTypeName().c_str() : ""));
    qorFatalErrorMinimal();
  }
  return machine->MakeObject(object);
}

std::uint64_t gmCreatureFactory::GetCreatureTypeFromObject(const dbObject* object) {
  const gmCreatureFactoryMachineBase* machine = object != nullptr ? FindMachineFor(*object) : nullptr;
  // Unlike MakeCreature, a missing machine is no error here. No row has 0 as its type bits, so 0
  // clearly means that no class was found, and in a mask test it matches nothing.
  return machine != nullptr ? machine->GetCreatureType() : 0;
}
