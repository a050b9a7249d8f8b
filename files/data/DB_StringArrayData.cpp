#include "files/data/DB_StringArrayData.h"

#include "files/PK_Serialiser.h"

dbStringArrayData::dbStringArrayData() : dbData(dbDataType_StringArray) {}

dbData* dbStringArrayData::Clone(bool deepInfo) const {
  dbStringArrayData* copy = new dbStringArrayData;
  CloneData(*copy, deepInfo);
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    qorString value = m_values[i];
    copy->InsertDataStringN(copy->GetDataCountN(), value);
  }
  copy->SetDefault(IsDefault());
  return copy;
}

void dbStringArrayData::SetDataStringN(int position, const qorString& value) {
  CheckPosition(position, GetDataCountN());
  m_values[position] = value;
}

qorString dbStringArrayData::GetDataStringN(int position) {
  CheckPosition(position, GetDataCountN());
  SetUsed(true);
  return m_values[position];
}

void dbStringArrayData::InsertDataStringN(int position, const qorString& value) {
  CheckPosition(position, GetDataCountN() + 1);
  m_values.insert(m_values.begin() + position, value);
  SetDefault(false);
}

int dbStringArrayData::GetDataCountN() { return static_cast<int>(m_values.size()); }

void dbStringArrayData::RemoveDataN(int position) {
  CheckPosition(position, GetDataCountN());
  m_values.erase(m_values.begin() + position);
  SetDefault(false);
}

void dbStringArrayData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  // The dictionary holds no default list: a count, written as 0 and dropped when read.
  int count = 0;
  serialiser.Serialise(count);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbStringArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    if (serialiser.Input()) {
      m_values.clear();
      // The count is not trusted for a reservation: reading stops where the stream fails.
      int count = ReadCount(serialiser);
      for (int i = 0; i < count && serialiser.Good(); ++i) {
        qorString value{};
        serialiser.StringData(value);
        if (serialiser.Good()) {
          m_values.push_back(value);
        }
      }
    } else {
      int count = GetDataCountN();
      serialiser.Serialise(count);
      for (std::size_t i = 0; i < m_values.size(); ++i) {
        qorString value = m_values[i];
        serialiser.StringData(value);
      }
    }
  }
  serialiser.TextNewLine();
}
