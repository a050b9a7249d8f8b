/*
 * Finds weapon and melee records in a loaded database by walking its objects in order. Both public
 * look-ups go through one search that differs only in the type name it is given. The file name
 * kept by the load is what bad-data reports quote during that search.
 */
#include "game/weapons/attributes/GM_WeaponAttributeDatabase.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

#include <string>

gmWeaponAttributeDatabase* gmWeaponAttributeDatabase::s_instance = nullptr;
const qorString gmWeaponAttributeDatabase::s_weaponAttributeBaseTypeName = "WeaponAttributeBase";
const qorString gmWeaponAttributeDatabase::s_meleeAttributeBaseTypeName = "MeleeAttributeBase";
const qorString gmWeaponAttributeDatabase::s_weaponLogicProjectileTypeName = "Logic_Projectile";
const qorString gmWeaponAttributeDatabase::s_weaponLogicBeamTypeName = "Logic_Beam";

gmWeaponAttributeDatabase::gmWeaponAttributeDatabase() : m_database(std::make_unique<dbDatabase>()) {
  s_instance = this;
}

// Clears the instance pointer only if it still points here, so destroying an older database leaves
// a newer one registered.
gmWeaponAttributeDatabase::~gmWeaponAttributeDatabase() {
  m_database.reset();
  if (s_instance == this) s_instance = nullptr;
}

void gmWeaponAttributeDatabase::Load(const qorString& fileName) {
  m_fileName = fileName;
  m_database->Open(fileName, false);
}

dbObject* gmWeaponAttributeDatabase::GetWeaponAttribute(const qorString& name) const {
  return Find(s_weaponAttributeBaseTypeName, name);
}

dbObject* gmWeaponAttributeDatabase::GetMeleeAttribute(const qorString& name) const {
  return Find(s_meleeAttributeBaseTypeName, name);
}

// A linear walk on each call, comparing the object's own type name first so that "Name" is read
// only from records of the wanted type.
dbObject* gmWeaponAttributeDatabase::Find(const qorString& typeName, const qorString& name) const {
  for (dbObject* object = m_database->GetFirstObjectNI(); object != nullptr;
       object = m_database->GetNextObjectNI(object)) {
    if (!qorStringEqualsNoCase(object->GetTypeName(), typeName)) continue;
    // A "Name" of another type is bad data in the record known only by its id.
    const std::string record = "#" + std::to_string(object->GetId());
    // The scope holds bare pointers, so the record string is declared before it and is destroyed
    // after it.
    gmWeaponAttributeReader::Scope scope(m_fileName.c_str(), record.c_str());
    qorString recordName;
    if (gmWeaponAttributeReader::ReadString(object, "Name", recordName) && qorStringEqualsNoCase(recordName, name))
      return object;
  }
  return nullptr;
}
