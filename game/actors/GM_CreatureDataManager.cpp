/*
 * Reads creature tuning out of the "creature" dictionary into maps, then answers lookups from
 * those maps. Startup must come first, then Initialise, which files species values by creature
 * type and global values by element. Initial data is different: it is built on demand and cached
 * by object id. All of it hangs off one static instance that owns the allocated entries until
 * Shutdown. Most lookups fall back to the caller's default when the instance or the value is
 * missing, but the global integer lookup stops the program.
 */
#include "game/actors/GM_CreatureDataManager.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/spawning/GM_CreatureFactory.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"

namespace gmCreatureDataManagerImpl {

// The element names, by element.
const qorString* const c_elementNames[DataElement_Count] = {
    &gmCreatureDB::c_ShadelingFleeAggressionValue,
    &gmCreatureDB::c_ShadelingMemoryDuration,
    &gmCreatureDB::c_ShadelingDropAcceleration,
    &gmCreatureDB::c_ShadelingDropTerminalVelocity,
    &gmCreatureDB::c_SentryDrone_SignalFlareDelay,
    &gmCreatureDB::c_StealthAwarenessDuration,
    &gmCreatureDB::c_RobotScale,
    &gmCreatureDB::c_VehicleScale,
    &gmCreatureDB::c_HealthPickupCount_Small,
    &gmCreatureDB::c_HealthPickupCount_Large,
    &gmCreatureDB::c_SearchFailTime,
    &gmCreatureDB::c_AwarenessRange,
    &gmCreatureDB::c_NormalMoveTimeMin,
    &gmCreatureDB::c_NormalMoveTimeMax,
    &gmCreatureDB::c_PanicMoveTimeMin,
    &gmCreatureDB::c_PanicMoveTimeMax,
    &gmCreatureDB::c_ApproxHeight,
    &gmCreatureDB::c_ApproxRadius,
    &gmCreatureDB::c_SpiderTank_RapidBurstSize,
    &gmCreatureDB::c_SpiderTank_RapidBurstInterval,
    &gmCreatureDB::c_SpiderTank_TurretTurnRate,
    &gmCreatureDB::c_JetSniper_BehaviourType,
    &gmCreatureDB::c_ShieldHealth,
    &gmCreatureDB::c_ShieldRegenerationRate,
    &gmCreatureDB::c_ActiveRange,
    &gmCreatureDB::c_Aggression,
    &gmCreatureDB::c_PercentageAsVehicle,
    &gmCreatureDB::c_TeleportIn,
    &gmCreatureDB::c_CollisionBehaviour,
    &gmCreatureDB::c_PatrolRange,
    &gmCreatureDB::c_FirstNodeID,
    &gmCreatureDB::c_SquadID,
    &gmCreatureDB::c_IsSquadLeader,
    &gmCreatureDB::c_VisibleRange,
    &gmCreatureDB::c_VisibleAngle,
    &gmCreatureDB::c_HearingRange,
    &gmCreatureDB::c_CombatRange,
    &gmCreatureDB::c_CommunicationRange,
    &gmCreatureDB::c_WeaponError,
    &gmCreatureDB::c_WeaponStrikes,
    &gmCreatureDB::c_HasStealthSuit,
    &gmCreatureDB::c_CallForHelpDelay,
    &gmCreatureDB::c_CallForHelpFrequency,
    &gmCreatureDB::c_EMPStunTime,
    &gmCreatureDB::c_SuspensionRange,
    &gmCreatureDB::c_ArtilleryAttackRange,
    &gmCreatureDB::c_Guerrilla_Palette,
    &gmCreatureDB::c_MaxHealth,
};

// The species values every creature type files, in the order they are read.
const DataElement c_speciesIntegers[] = {
    DataElement_ScaleRobotSize,
    DataElement_ScaleVehicleSize,
    DataElement_HealthPickupCount_Small,
    DataElement_HealthPickupCount_Large,
    DataElement_ActiveRange,
    DataElement_PatrolRange,
    DataElement_Aggression,
    DataElement_VisibleRange,
    DataElement_VisibleAngle,
    DataElement_HearingRange,
    DataElement_CombatRange,
    DataElement_CommunicationRange,
};
// An element in neither species list, and not among the per-type reads in InitialiseSpeciesData,
// gets no species entry, so a species lookup for it returns the caller's default.
const DataElement c_speciesFloats[] = {
    DataElement_MaxSearchTime, DataElement_NormalMoveTimeMin, DataElement_NormalMoveTimeMax,
    DataElement_ApproxHeight,  DataElement_ApproxRadius,      DataElement_AwarenessRange,
};
// The flee aggression value is not listed because it is a Long; InitialiseGlobalData files it
// separately with the integers.
const DataElement c_globalFloats[] = {
    DataElement_MemoryDuration,
    DataElement_BadBotDropAcceleration,
    DataElement_BadBotDropTerminalVelocity,
    DataElement_SentryDrone_SignalFlareDelay,
    DataElement_StealthAwarenessDuration,
};

// Files one integer under its element. An absent field adds no entry, which keeps "not given"
// apart from a stored 0: the first yields the caller's default later, the second yields 0.
void ReadInteger(const dbObject& object, DataElement element, int dataType,
                 gmCreatureDataManager::SpeciesIntegers& to) {
  if (dbData* data = gmCreatureDataField::Find(object, gmDataElementName(element), dataType)) {
    // Enum fields have their own accessor; any other type passed here is read as a Long, so
    // callers should pass only those two.
    to[element] = dataType == dbDataType_Enum ? data->GetDataEnum() : data->GetDataLong();
  }
}

// The field must be stored as a Float. A whole number stored as a Long is not converted but stops
// the program in Find.
void ReadFloat(const dbObject& object, DataElement element, gmCreatureDataManager::SpeciesFloats& to) {
  if (dbData* data = gmCreatureDataField::Find(object, gmDataElementName(element), dbDataType_Float)) {
    to[element] = data->GetDataFloat();
  }
}

// Deletes what the map's values point to, then empties it. The pointed-to type must be complete
// where this is instantiated, or its destructor would not run properly.
template <typename Map>
void ClearMapOfPointers(Map& map) {
  for (auto& entry : map) {
    delete entry.second;
    entry.second = nullptr;
  }
  map.clear();
}

}  // namespace gmCreatureDataManagerImpl

// Null outside the span from Startup to Shutdown; the static lookups test it before touching any
// map.
gmCreatureDataManager* gmCreatureDataManager::s_instance = nullptr;

const qorString& gmDataElementName(DataElement element) {
  // There is no range check, so DataElement_Count must not be passed. Row and enum value must stay
  // in step: element 6, DataElement_ScaleRobotSize, gives c_RobotScale. The table holds addresses,
  // so it does not depend on the strings being constructed before it.
  return *gmCreatureDataManagerImpl::c_elementNames[element];
}

gmCreatureDataManager::gmCreatureDataManager() = default;

// The maps own their pointers, so everything GetData handed out dies here; creatures must not use
// their initial data after Shutdown.
gmCreatureDataManager::~gmCreatureDataManager() {
  gmCreatureDataManagerImpl::ClearMapOfPointers(m_initialData);
  gmCreatureDataManagerImpl::ClearMapOfPointers(m_speciesIntegers);
  gmCreatureDataManagerImpl::ClearMapOfPointers(m_speciesFloats);
}

void gmCreatureDataManager::Startup() {
  if (s_instance != nullptr) {
    qorPlatformOutputDebugString("gmCreatureDataManager: started twice\n");
    qorFatalErrorMinimal();
  }
  // The new instance has empty maps, so species and global lookups find nothing until Initialise
  // has run.
  s_instance = new gmCreatureDataManager;
}

void gmCreatureDataManager::Shutdown() {
  if (s_instance == nullptr) {
    qorPlatformOutputDebugString("gmCreatureDataManager: shut down while not started\n");
    qorFatalErrorMinimal();
  }
  delete s_instance;
  // Makes the lookups return their defaults again and lets a later Startup succeed.
  s_instance = nullptr;
}

// A second call on the same instance leaves species already filed as they are, but overwrites the
// global values it finds.
void gmCreatureDataManager::Initialise() {
  if (s_instance == nullptr) {
    qorPlatformOutputDebugString("gmCreatureDataManager: initialised while not started\n");
    qorFatalErrorMinimal();
  }
  s_instance->InitialiseSpeciesData();
  s_instance->InitialiseGlobalData();
}

namespace gmCreatureDataManagerImpl {

// Fetches the dictionary for both initialising steps and never returns null, so they use the
// result unchecked.
dbDictionary* CreatureDictionary() {
  dbDictionary* dictionary = dbDictionaryManager::GetDictionary(gmCreatureDataManager::c_dictionaryName);
  if (dictionary == nullptr) {
    qorPlatformOutputDebugString("gmCreatureDataManager: the dictionary \"creature\" is not loaded\n");
    qorFatalErrorMinimal();
  }
  return dictionary;
}

}  // namespace gmCreatureDataManagerImpl

void gmCreatureDataManager::InitialiseSpeciesData() {
  using namespace gmCreatureDataManagerImpl;
  dbDictionary* dictionary = CreatureDictionary();
  // GetNextObject takes no position, so the walk's place is kept outside this loop; the body
  // should not start another walk of the same dictionary.
  for (dbObject* object = dictionary->GetFirstObject(); object != nullptr; object = dictionary->GetNextObject()) {
    const std::uint64_t bits = gmCreatureFactory::GetCreatureTypeFromObject(object);
    // The first type object of each creature type, in dictionary order, defines its species values.
    if (bits == 0 || m_speciesIntegers.count(bits) != 0) continue;
    SpeciesIntegers* integers = new SpeciesIntegers;
    SpeciesFloats* floats = new SpeciesFloats;
    // Filed before any field is read, so even a type object with no tuning fields claims its type.
    // Later objects of that type are skipped whole and never fill in gaps.
    m_speciesIntegers[bits] = integers;
    m_speciesFloats[bits] = floats;
    for (DataElement element : c_speciesIntegers) ReadInteger(*object, element, dbDataType_Long, *integers);
    for (DataElement element : c_speciesFloats) ReadFloat(*object, element, *floats);
    // A mask test, so one read serves many types: 0x1000 shares a bit with the mask and is read,
    // 0x10000000 does not and is skipped.
    if ((bits & c_suspensionRangeTypes) != 0) ReadFloat(*object, DataElement_SuspensionRange, *floats);
    // From here the types are compared exactly. The spider tank, 0x2000, is also in the mask
    // above, so it files its suspension range as well as these three values.
    if (bits == c_spiderTankType) {
      ReadInteger(*object, DataElement_RapidBurstSize, dbDataType_Long, *integers);
      ReadFloat(*object, DataElement_RapidBurstInterval, *floats);
      ReadFloat(*object, DataElement_TurretTurnRate, *floats);
    }
    // The one species value stored as an Enum; asking for a Long here would be fatal in Find.
    if (bits == c_jetSniperType) ReadInteger(*object, DataElement_BehaviourType, dbDataType_Enum, *integers);
    if (bits == c_mediumGruntType) {
      ReadFloat(*object, DataElement_ShieldHealth, *floats);
      ReadFloat(*object, DataElement_ShieldRegenerationRate, *floats);
    }
  }
}

void gmCreatureDataManager::InitialiseGlobalData() {
  using namespace gmCreatureDataManagerImpl;
  const dbObject* global = CreatureDictionary()->GetObject(c_globalDataName);
  if (global == nullptr) {
    qorPlatformOutputDebugString("gmCreatureDataManager: the dictionary \"creature\" has no \"GlobalCreatureData\"\n");
    qorFatalErrorMinimal();
  }
  // Absent global fields are not reported at this point. A missing integer only becomes fatal when
  // GlobalData is asked for it, and a missing float gives the default.
  if (dbData* data = gmCreatureDataField::Find(*global, gmDataElementName(DataElement_BadBotFleeAggressionValue),
                                               dbDataType_Long)) {
    m_globalIntegers[DataElement_BadBotFleeAggressionValue] = data->GetDataLong();
  }
  for (DataElement element : c_globalFloats) {
    if (dbData* data = gmCreatureDataField::Find(*global, gmDataElementName(element), dbDataType_Float)) {
      m_globalFloats[element] = data->GetDataFloat();
    }
  }
}

// Keyed by id, not by address: a second object with the same id gets the data built from the
// first, and its own fields are not read. The manager keeps ownership, so callers must not delete
// the result.
gmInitialCreatureData* gmCreatureDataManager::GetData(const dbObject* object) {
  if (object == nullptr || s_instance == nullptr) return nullptr;
  const std::int32_t key = object->GetId();
  auto found = s_instance->m_initialData.find(key);
  if (found != s_instance->m_initialData.end()) return found->second;
  gmInitialCreatureData* data = new gmInitialCreatureData(object);
  s_instance->m_initialData[key] = data;
  return data;
}

// The type must equal a filed key exactly; combined type bits match nothing and give the default.
// Using find rather than operator[] keeps a failed lookup from adding an empty entry.
float gmCreatureDataManager::GetFloat(std::uint64_t creatureType, DataElement element, float defaultValue) {
  if (s_instance == nullptr) return defaultValue;
  auto species = s_instance->m_speciesFloats.find(creatureType);
  if (species == s_instance->m_speciesFloats.end() || species->second == nullptr) return defaultValue;
  auto value = species->second->find(element);
  return value != species->second->end() ? value->second : defaultValue;
}

// Goes straight to the species floats; unlike the integer version, it does not consult the
// creature's own initial data.
float gmCreatureDataManager::GetFloat(const gmCreatureBase* creature, DataElement element, float defaultValue) {
  return creature != nullptr ? GetFloat(creature->GetCreatureType(), element, defaultValue) : defaultValue;
}

int gmCreatureDataManager::GetInteger(const gmCreatureBase* creature, DataElement element, int defaultValue) {
  if (creature == nullptr) return defaultValue;
  if (const gmInitialCreatureData* own = creature->GetInitialData()) {
    // HasValue decides, not the value itself, so a creature's own 0 still overrides its species.
    // With 0 of its own and 50 for the species, the result is 0.
    if (own->HasValue(element)) return own->GetInteger(element, defaultValue);
  }
  return GetInteger(creature->GetCreatureType(), element, defaultValue);
}

int gmCreatureDataManager::GetInteger(std::uint64_t creatureType, DataElement element, int defaultValue) {
  if (s_instance == nullptr) return defaultValue;
  auto species = s_instance->m_speciesIntegers.find(creatureType);
  if (species == s_instance->m_speciesIntegers.end() || species->second == nullptr) return defaultValue;
  auto value = species->second->find(element);
  return value != species->second->end() ? value->second : defaultValue;
}

// The argument count picks the overload: with a second argument, even an int, the float version
// below runs and looks in the float map instead.
int gmCreatureDataManager::GlobalData(DataElement element) {
  if (s_instance != nullptr) {
    auto value = s_instance->m_globalIntegers.find(element);
    if (value != s_instance->m_globalIntegers.end()) return value->second;
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureDataManager: no global value \"%s\" in \"GlobalCreatureData\"\n", gmDataElementName(element).c_str()));
  qorFatalErrorMinimal();
}

float gmCreatureDataManager::GlobalData(DataElement element, float defaultValue) {
  if (s_instance == nullptr) return defaultValue;
  auto value = s_instance->m_globalFloats.find(element);
  return value != s_instance->m_globalFloats.end() ? value->second : defaultValue;
}
