// One entry of the creature factory: the data-object type it accepts (its name, "gm" + the type name), the
// creature-type bits of what it makes, and the making.
#pragma once
#include "foundation/support/QOR_String.h"

#include <cstdint>
#include <typeinfo>

class dbObject;
class gmCreatureBase;

class gmCreatureFactoryMachineBase {
 public:
  gmCreatureFactoryMachineBase() = default;
  virtual ~gmCreatureFactoryMachineBase() = default;
  gmCreatureFactoryMachineBase(const gmCreatureFactoryMachineBase&) = delete;
  gmCreatureFactoryMachineBase& operator=(const gmCreatureFactoryMachineBase&) = delete;

  // A new creature built from the data object.
  virtual gmCreatureBase* MakeObject(dbObject* object) const = 0;
  // The run-time type of the class made.
  virtual const std::type_info& GetType() const = 0;

  const qorString& GetName() const { return m_name; }
  std::uint64_t GetCreatureType() const { return m_creatureType; }
  void Set(const qorString& name, std::uint64_t creatureType) {
    m_name = name;
    m_creatureType = creatureType;
  }

 private:
  qorString m_name;
  std::uint64_t m_creatureType = 0;
};
