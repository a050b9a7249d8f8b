/*
 * Keeps a list of object links, each as a pointer paired with a 16-bit id. Reading a database
 * fills in only the ids, so Resolve has to run before the targets are used, once the database can
 * find its objects by id. Writing goes the other way and asks each target for its current id.
 */
#include "files/data/DB_LinkArrayData.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"

dbLinkArrayData::dbLinkArrayData() : dbArrayData(dbDataType_LinkArray) {}

dbData* dbLinkArrayData::Clone(bool deepInfo) const {
  // The copy takes the targets; their ids are read again from the objects.
  return CloneValues<dbLinkArrayData>(deepInfo, [](dbLinkArrayData& copy, int position, const LinkEntry& entry) {
    copy.InsertDataLinkN(position, entry.target);
  });
}

void dbLinkArrayData::SetDataLinkN(int position, dbObject* object) {
  CheckPosition(position, GetDataCountN());
  m_values[position].target = object;
}

dbObject* dbLinkArrayData::GetDataLinkN(int position) {
  CheckPosition(position, GetDataCountN());
  SetUsed(true);
  return m_values[position].target;
}

std::uint16_t dbLinkArrayData::GetLinkIdN(int position) const {
  CheckPosition(position, static_cast<int>(m_values.size()));
  return m_values[position].id;
}

void dbLinkArrayData::InsertDataLinkN(int position, dbObject* object) {
  // The bound is one above the count, so that inserting at the position just past the last entry
  // appends.
  CheckPosition(position, GetDataCountN() + 1);
  // A null object is a valid entry and gets id 0, which Resolve turns back into null.
  m_values.insert(m_values.begin() + position,
                  LinkEntry{object, object != nullptr ? object->GetId() : std::uint16_t(0)});
  SetDefault(false);
}

void dbLinkArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  // Read, an entry takes only the id (Resolve finds its target); written, the id is the target's own.
  SerialiseValues(serialiser, [](pkSerialiser& io, LinkEntry& entry) {
    if (io.Input()) {
      io.Serialise(entry.id);
    } else {
      std::uint16_t id = entry.target != nullptr ? entry.target->GetId() : 0;
      io.Serialise(id);
    }
  });
}

void dbLinkArrayData::Resolve(const dbDatabase& database) {
  for (LinkEntry& entry : m_values) {
    // Replaces whatever pointer the entry held; id 0 means no object and is not looked up.
    entry.target = entry.id == 0 ? nullptr : database.GetObject(entry.id);
  }
}
