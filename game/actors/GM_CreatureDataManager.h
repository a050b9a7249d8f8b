// Creature tuning gathered once per level: per creature type (from the type objects of the "creature"
// dictionary), for the whole game (its "GlobalCreatureData") and per data object (the initial data), looked
// up by data element so that game code asks for a value without touching data objects.
#pragma once
#include "foundation/support/QOR_String.h"

#include <cstdint>
#include <map>

class dbObject;
class gmCreatureBase;
class gmInitialCreatureData;

// The 48 tuning values, each named after the data-object field it is read from.
enum DataElement : int {
  DataElement_BadBotFleeAggressionValue = 0,
  DataElement_MemoryDuration = 1,
  DataElement_BadBotDropAcceleration = 2,
  DataElement_BadBotDropTerminalVelocity = 3,
  DataElement_SentryDrone_SignalFlareDelay = 4,
  DataElement_StealthAwarenessDuration = 5,
  DataElement_ScaleRobotSize = 6,
  DataElement_ScaleVehicleSize = 7,
  DataElement_HealthPickupCount_Small = 8,
  DataElement_HealthPickupCount_Large = 9,
  DataElement_MaxSearchTime = 10,
  DataElement_AwarenessRange = 11,
  DataElement_NormalMoveTimeMin = 12,
  DataElement_NormalMoveTimeMax = 13,
  DataElement_PanicMoveTimeMin = 14,
  DataElement_PanicMoveTimeMax = 15,
  DataElement_ApproxHeight = 16,
  DataElement_ApproxRadius = 17,
  DataElement_RapidBurstSize = 18,
  DataElement_RapidBurstInterval = 19,
  DataElement_TurretTurnRate = 20,
  DataElement_BehaviourType = 21,
  DataElement_ShieldHealth = 22,
  DataElement_ShieldRegenerationRate = 23,
  DataElement_ActiveRange = 24,
  DataElement_Aggression = 25,
  DataElement_PercentVehicleMode = 26,
  DataElement_TeleportIn = 27,
  DataElement_CollisionBehaviour = 28,
  DataElement_PatrolRange = 29,
  DataElement_FirstNode = 30,
  DataElement_SquadID = 31,
  DataElement_IsSquadLeader = 32,
  DataElement_VisibleRange = 33,
  DataElement_VisibleAngle = 34,
  DataElement_HearingRange = 35,
  DataElement_CombatRange = 36,
  DataElement_CommunicationRange = 37,
  DataElement_WeaponError = 38,
  DataElement_WeaponStrikes = 39,
  DataElement_HasStealthSuit = 40,
  DataElement_CallForHelpDelay = 41,
  DataElement_CallForHelpFrequency = 42,
  DataElement_EMPStunTime = 43,
  DataElement_SuspensionRange = 44,
  DataElement_ArtilleryAttackRange = 45,
  DataElement_Palette = 46,
  DataElement_Health = 47,
  DataElement_Count = 48,
};

// The element's field name; defined for 0 to 47 only.
const qorString& gmDataElementName(DataElement element);

class gmCreatureDataManager {
 public:
  using SpeciesIntegers = std::map<DataElement, std::int32_t>;
  using SpeciesFloats = std::map<DataElement, float>;

  // The creature-type bits whose "SuspensionRange" is filed.
  static constexpr std::uint64_t c_suspensionRangeTypes = 0x5010FFC00ull;
  static constexpr std::uint64_t c_spiderTankType = 0x2000ull;
  static constexpr std::uint64_t c_jetSniperType = 0x40000ull;
  static constexpr std::uint64_t c_mediumGruntType = 0x800ull;
  static constexpr const char* c_dictionaryName = "creature";
  static constexpr const char* c_globalDataName = "GlobalCreatureData";

  gmCreatureDataManager();
  ~gmCreatureDataManager();
  gmCreatureDataManager(const gmCreatureDataManager&) = delete;
  gmCreatureDataManager& operator=(const gmCreatureDataManager&) = delete;

  // Creates the empty instance; fatal when it exists.
  static void Startup();
  // Destroys the instance; fatal when there is none.
  static void Shutdown();
  static gmCreatureDataManager* GetInstance() { return s_instance; }
  // Species data, then global data, from the loaded "creature" dictionary (the creature factory started);
  // without that dictionary, or without its "GlobalCreatureData", the program stops.
  static void Initialise();

  // The initial data of a data object, made on first request and shared by every creature made from an
  // object of that id; null for a null object or while the manager is not started.
  static gmInitialCreatureData* GetData(const dbObject* object);
  static float GetFloat(std::uint64_t creatureType, DataElement element, float defaultValue);
  static float GetFloat(const gmCreatureBase* creature, DataElement element, float defaultValue);
  // The creature's own initial-data value, else its species' integer, else the default. A creature made
  // without a data object (the player, the companion) has no initial data and goes to its species.
  static int GetInteger(const gmCreatureBase* creature, DataElement element, int defaultValue);
  static int GetInteger(std::uint64_t creatureType, DataElement element, int defaultValue);
  // The global integer; fatal when it was not filed.
  static int GlobalData(DataElement element);
  // The global float, else the default.
  static float GlobalData(DataElement element, float defaultValue);

 private:
  void InitialiseSpeciesData();
  void InitialiseGlobalData();

  std::map<std::int32_t, gmInitialCreatureData*> m_initialData;
  std::map<std::uint64_t, SpeciesIntegers*> m_speciesIntegers;
  std::map<std::uint64_t, SpeciesFloats*> m_speciesFloats;
  std::map<DataElement, std::int32_t> m_globalIntegers;
  std::map<DataElement, float> m_globalFloats;

  static gmCreatureDataManager* s_instance;
};
