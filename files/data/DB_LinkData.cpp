/*
 * Holds one link to an object, in memory as a pointer and in a database as an id. Reading stores
 * the id, and Resolve later exchanges it for the pointer, so it must run before the target is
 * used.
 */
#include "files/data/DB_LinkData.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"

// No target yet.
static constexpr std::uint16_t c_linkDataNoId = 0xFFFF;

dbLinkData::dbLinkData() : dbData(dbDataType_Link), m_target(nullptr), m_id(c_linkDataNoId) {}

dbData* dbLinkData::Clone(bool deepInfo) const {
  dbLinkData* copy = new dbLinkData;
  CloneData(*copy, deepInfo);
  copy->SetDataLink(m_target);
  // SetDataLink sets the mark by whether the target is null, so the source's own mark is restored
  // afterwards.
  copy->SetDefault(IsDefault());
  return copy;
}

void dbLinkData::SetDataLink(const dbObject* object) {
  SetDefault(false);
  m_target = const_cast<dbObject*>(object);
  if (object != nullptr) {
    m_id = object->GetId();
  } else {
    SetDefault(true);
  }
}

dbObject* dbLinkData::GetDataLink() {
  SetUsed(true);
  return m_target;
}

void dbLinkData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  // No link value is stored here, only the parts common to data fields.
  SerialiseDictionaryHead(serialiser);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbLinkData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    if (serialiser.Input()) {
      serialiser.Serialise(m_id);
    } else {
      std::uint16_t id = m_target != nullptr ? m_target->GetId() : 0;
      serialiser.Serialise(id);
    }
  }
  serialiser.TextNewLine();
}

void dbLinkData::Resolve(const dbDatabase& database) {
  // A default link may still have the constructor's placeholder id, so it is not looked up and its
  // target stays as it is.
  if (!IsDefault()) {
    m_target = database.GetObject(m_id);
  }
}
