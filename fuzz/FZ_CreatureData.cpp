// The creature data of a level: the input holds a "creature" dictionary and a level's creature database
// (text forms), parted by a line "~~~~" (without it the whole input is the dictionary). The dictionary goes
// through the creature data manager's Initialise and the database's objects through the factory's type
// query, GetData and the initial data's readers; then every lookup for every type seen, and the command
// nodes' start-up and queries.
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_CreatureFactory.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Everything started for one input goes again, also when a fatal error unwinds the run.
struct Started {
  Started() {
    gmCreatureDataManager::Startup();
    gmCreatureFactory::Startup();
  }
  ~Started() {
    gmCommandNodeSystem::Shutdown();
    gmCreatureFactory::Shutdown();
    if (gmCreatureDataManager::GetInstance() != nullptr) gmCreatureDataManager::Shutdown();
  }
};

void Lookups(const std::set<std::uint64_t>& types) {
  for (std::uint64_t bits : types) {
    for (int e = 0; e < DataElement_Count; ++e) {
      gmCreatureDataManager::GetFloat(bits, static_cast<DataElement>(e), 0.0f);
      gmCreatureDataManager::GetInteger(bits, static_cast<DataElement>(e), 0);
    }
  }
  for (int e = 1; e <= 5; ++e) gmCreatureDataManager::GlobalData(static_cast<DataElement>(e), 0.0f);
}

void Nodes(const dbDatabase& database) {
  gmCommandNodeSystem::Startup(database);
  std::vector<gmCommandNode*> all;
  gmCommandNodeSystem::FindAllNodes(0xFFFFFFFFu, all);
  for (gmCommandNode* node : all) {
    for (std::uint32_t mask : {node->GetHintBits(), 0x3u, 0xFFFFFFFFu}) {
      gmCommandNodeSystem::GetClosestFreeNode(node->GetPosition(), mask, node);
      node->GetLinkWithClosestChild(node->GetPosition(), mask);
      std::set<std::int32_t> visited;
      node->GetBestDistanceSquaredToPosition(mlVector3DZero, mask, visited, 64);
    }
    for (int i = 0; i < node->GetNumLinks(); ++i) node->GetLinkN(i)->Allocate(nullptr, node);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fz::Input(data, size);
  const std::string separator = "\n~~~~\n";
  const std::size_t split = input.find(separator);
  const std::string dictionary = input.substr(0, split);
  const std::string database = split == std::string::npos ? std::string() : input.substr(split + separator.size());
  fz::RunWithFiles({{"creature.tmd", dictionary}, {"Fuzz.tdb", database}}, [] {
    Started started;
    if (dbDictionaryManager::LoadDictionary("creature.tmd") == nullptr) return;
    gmCreatureDataManager::Initialise();
    std::set<std::uint64_t> types;
    dbDatabase level;
    if (level.Open("Fuzz.tdb", false)) {
      for (dbObject* object = level.GetFirstObjectNI(); object != nullptr; object = level.GetNextObjectNI(object)) {
        types.insert(gmCreatureFactory::GetCreatureTypeFromObject(object));
        gmInitialCreatureData* initial = gmCreatureDataManager::GetData(object);
        initial->SetInteger(DataElement_SquadID, object);
        initial->SetBool(DataElement_IsSquadLeader, object);
        initial->SetIntegerViaLinkID(DataElement_FirstNode, object);
        gmCreatureDB::gmGetProximityType(*object, 2);
        gmCreatureDB::gmGetInitialCreatureState(*object, gmCreatureDB::gmInitialCreatureState_Default);
      }
    }
    Lookups(types);
    Nodes(level);
    gmCreatureDataManager::GlobalData(DataElement_BadBotFleeAggressionValue);
  });
  return 0;
}
