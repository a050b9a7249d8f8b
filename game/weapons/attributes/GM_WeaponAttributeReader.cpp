/*
 * Fetches a keyed element from a record, checks its type and copies its value out. The typed
 * readers share one look-up, which tells an absent key (null) from a key of the wrong type
 * (fatal). Scopes set the file and record names that the fatal report quotes, so a caller opens
 * one before reading if the report is to name its record.
 */
#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"

#include <cmath>
#include <string>

// Shared by all reads and not guarded against threads; null outside any scope.
const char* gmWeaponAttributeReader::s_file = nullptr;
const char* gmWeaponAttributeReader::s_record = nullptr;

namespace gmWeaponAttributeReaderImpl {

const char* TypeWord(int type) {
  return dbUtil::TypeWord(type, "another type");
}

// The key's element when it has the type asked for; null when absent; fatal when of another type.
dbData* Element(const dbObject* object, const char* key, int type) {
  // A null object counts as one without the key, so a reader can be handed the result of an empty
  // link directly.
  if (object == nullptr) return nullptr;
  dbData* data = object->GetData(qorString(key));
  if (data == nullptr) return nullptr;
  if (data->GetDataType() != type) {
    const std::string check = std::string("is ") + TypeWord(data->GetDataType()) + ", read as " + TypeWord(type);
    gmWeaponAttributeReader::BadKey(key, check.c_str());
  }
  return data;
}

}  // namespace gmWeaponAttributeReaderImpl

// Saves the names in force before replacing them, so scopes nest: an inner one for a single record
// gives way to the outer one when it ends. The strings are not copied and must outlive the scope.
gmWeaponAttributeReader::Scope::Scope(const char* file, const char* record) : m_file(s_file), m_record(s_record) {
  s_file = file;
  s_record = record;
}

gmWeaponAttributeReader::Scope::~Scope() {
  s_file = m_file;
  s_record = m_record;
}

// Works without a scope too: the record name is then empty and the file reads "<memory>".
void gmWeaponAttributeReader::BadKey(const char* key, const char* check) {
  const std::string text =
      std::string("record \"") + (s_record != nullptr ? s_record : "") + "\" key \"" + key + "\": " + check;
  qorFatalBadData(s_file != nullptr ? s_file : "<memory>", 0, text.c_str());
}

bool gmWeaponAttributeReader::ReadFloat(const dbObject* object, const char* key, float& value) {
  dbData* data = gmWeaponAttributeReaderImpl::Element(object, key, dbDataType_Float);
  if (data == nullptr) return false;
  // Checked in a local first, so the caller's value is only written with a finite number.
  const float read = data->GetDataFloat();
  if (!std::isfinite(read)) BadKey(key, "not a finite float");
  value = read;
  return true;
}

bool gmWeaponAttributeReader::ReadLong(const dbObject* object, const char* key, int& value) {
  dbData* data = gmWeaponAttributeReaderImpl::Element(object, key, dbDataType_Long);
  if (data == nullptr) return false;
  value = data->GetDataLong();
  return true;
}

bool gmWeaponAttributeReader::ReadEnum(const dbObject* object, const char* key, int& value) {
  dbData* data = gmWeaponAttributeReaderImpl::Element(object, key, dbDataType_Enum);
  if (data == nullptr) return false;
  value = data->GetDataEnum();
  return true;
}

bool gmWeaponAttributeReader::ReadString(const dbObject* object, const char* key, qorString& value) {
  dbData* data = gmWeaponAttributeReaderImpl::Element(object, key, dbDataType_String);
  if (data == nullptr) return false;
  value = data->GetDataString();
  return true;
}

// True means the key is present, not that it leads anywhere: an empty link gives true with a null
// value.
bool gmWeaponAttributeReader::ReadLink(const dbObject* object, const char* key, dbObject*& value) {
  dbData* data = gmWeaponAttributeReaderImpl::Element(object, key, dbDataType_Link);
  if (data == nullptr) return false;
  value = data->GetDataLink();
  return true;
}

dbObject* gmWeaponAttributeReader::Linked(const dbObject* object, const char* key) {
  // Starts as null because an absent key leaves it untouched; absent and empty therefore look the
  // same to the caller.
  dbObject* linked = nullptr;
  ReadLink(object, key, linked);
  return linked;
}
