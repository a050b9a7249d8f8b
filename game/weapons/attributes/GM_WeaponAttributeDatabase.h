// The weapon attribute database "WeaponAttribute.tdb" while the weapon system builds a group: the weapon and
// melee records found by their "Name" (letter case ignored), the first in object-id order winning.
#pragma once
#include "foundation/support/QOR_String.h"

#include <memory>

class dbDatabase;
class dbObject;

class gmWeaponAttributeDatabase {
 public:
  static gmWeaponAttributeDatabase* s_instance;
  static const qorString s_weaponAttributeBaseTypeName;
  static const qorString s_meleeAttributeBaseTypeName;
  static const qorString s_weaponLogicProjectileTypeName;
  static const qorString s_weaponLogicBeamTypeName;
  // The file the weapon system loads.
  static constexpr const char* c_fileName = "WeaponAttribute.tdb";

  // An empty database; becomes the instance.
  gmWeaponAttributeDatabase();
  ~gmWeaponAttributeDatabase();
  gmWeaponAttributeDatabase(const gmWeaponAttributeDatabase&) = delete;
  gmWeaponAttributeDatabase& operator=(const gmWeaponAttributeDatabase&) = delete;

  // Reads the file into the database; a missing or unreadable file leaves it empty (every look-up null).
  void Load(const qorString& fileName);
  // The weapon record (own type "WeaponAttributeBase") or melee record (own type "MeleeAttributeBase") named
  // so, or null.
  dbObject* GetWeaponAttribute(const qorString& name) const;
  dbObject* GetMeleeAttribute(const qorString& name) const;
  // The file last loaded, which the bad-data reports name.
  const qorString& GetFileName() const { return m_fileName; }

 private:
  dbObject* Find(const qorString& typeName, const qorString& name) const;

  std::unique_ptr<dbDatabase> m_database;
  qorString m_fileName;
};
