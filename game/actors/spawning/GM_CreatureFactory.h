// Makes each creature of a level from its data object: one machine per accepted data-object type name
// (filed under "gm" + the type name), each knowing the class it builds and that class's creature-type bits.
#pragma once
#include <cstdint>

class dbObject;
class gmCreatureBase;
class gmCreatureFactoryMachineBase;
template <typename T>
class utSimpleHashTable;

class gmCreatureFactory {
 public:
  static constexpr int c_buckets = 64;
  static constexpr int c_capacity = 64;
  static constexpr int c_machineCount = 32;

  // The machine table and its 32 machines; nothing when started.
  static void Startup();
  // Deletes the machines and the table.
  static void Shutdown();
  static bool IsStarted() { return s_data != nullptr; }

  // The creature the machine of the object's type name builds; a type without machine is fatal, naming
  // the type and the object.
  static gmCreatureBase* MakeCreature(dbObject* object);
  // The creature-type bits of the object's own type name (exact, case-sensitive); 0 when no machine takes it.
  static std::uint64_t GetCreatureTypeFromObject(const dbObject* object);
  // The machine filed under the key ("gm" + type name), or null.
  static const gmCreatureFactoryMachineBase* FindMachine(const char* key);

 private:
  struct Data {
    utSimpleHashTable<gmCreatureFactoryMachineBase>* machines = nullptr;
  };
  static const gmCreatureFactoryMachineBase* FindMachineFor(const dbObject& object);

  static Data* s_data;
};
