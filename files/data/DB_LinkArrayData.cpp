#include "files/data/DB_LinkArrayData.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"

dbLinkArrayData::dbLinkArrayData() : dbData(dbDataType_LinkArray) {}

dbData* dbLinkArrayData::Clone(bool deepInfo) const {
  dbLinkArrayData* copy = new dbLinkArrayData;
  CloneData(*copy, deepInfo);
  for (const LinkEntry& entry : m_entries) {
    copy->InsertDataLinkN(copy->GetDataCountN(), entry.target);
  }
  copy->SetDefault(IsDefault());
  return copy;
}

void dbLinkArrayData::SetDataLinkN(int position, dbObject* object) {
  CheckPosition(position, GetDataCountN());
  m_entries[position].target = object;
}

dbObject* dbLinkArrayData::GetDataLinkN(int position) {
  CheckPosition(position, GetDataCountN());
  SetUsed(true);
  return m_entries[position].target;
}

std::uint16_t dbLinkArrayData::GetLinkIdN(int position) const {
  CheckPosition(position, static_cast<int>(m_entries.size()));
  return m_entries[position].id;
}

void dbLinkArrayData::InsertDataLinkN(int position, dbObject* object) {
  CheckPosition(position, GetDataCountN() + 1);
  m_entries.insert(m_entries.begin() + position, LinkEntry{object, object != nullptr ? object->GetId() : std::uint16_t(0)});
  SetDefault(false);
}

int dbLinkArrayData::GetDataCountN() { return static_cast<int>(m_entries.size()); }

void dbLinkArrayData::RemoveDataN(int position) {
  CheckPosition(position, GetDataCountN());
  m_entries.erase(m_entries.begin() + position);
  SetDefault(false);
}

void dbLinkArrayData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  int count = 0;
  serialiser.Serialise(count);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbLinkArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    if (serialiser.Input()) {
      m_entries.clear();
      int count = ReadCount(serialiser);
      for (int i = 0; i < count && serialiser.Good(); ++i) {
        std::uint16_t id = 0;
        serialiser.Serialise(id);
        if (serialiser.Good()) {
          m_entries.push_back(LinkEntry{nullptr, id});
        }
      }
    } else {
      int count = GetDataCountN();
      serialiser.Serialise(count);
      for (const LinkEntry& entry : m_entries) {
        std::uint16_t id = entry.target != nullptr ? entry.target->GetId() : 0;
        serialiser.Serialise(id);
      }
    }
  }
  serialiser.TextNewLine();
}

void dbLinkArrayData::Resolve(const dbDatabase& database) {
  for (LinkEntry& entry : m_entries) {
    entry.target = entry.id == 0 ? nullptr : database.GetObject(entry.id);
  }
}
