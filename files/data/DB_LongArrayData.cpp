#include "files/data/DB_LongArrayData.h"

#include "files/PK_Serialiser.h"

dbLongArrayData::dbLongArrayData() : dbData(dbDataType_LongArray) {}

dbData* dbLongArrayData::Clone(bool deepInfo) const {
  dbLongArrayData* copy = new dbLongArrayData;
  CloneData(*copy, deepInfo);
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    int value = m_values[i];
    copy->InsertDataLongN(copy->GetDataCountN(), value);
  }
  copy->SetDefault(IsDefault());
  return copy;
}

void dbLongArrayData::SetDataLongN(int position, int value) {
  CheckPosition(position, GetDataCountN());
  m_values[position] = value;
}

int dbLongArrayData::GetDataLongN(int position) {
  CheckPosition(position, GetDataCountN());
  SetUsed(true);
  return m_values[position];
}

void dbLongArrayData::InsertDataLongN(int position, int value) {
  CheckPosition(position, GetDataCountN() + 1);
  m_values.insert(m_values.begin() + position, value);
  SetDefault(false);
}

int dbLongArrayData::GetDataCountN() { return static_cast<int>(m_values.size()); }

void dbLongArrayData::RemoveDataN(int position) {
  CheckPosition(position, GetDataCountN());
  m_values.erase(m_values.begin() + position);
  SetDefault(false);
}

void dbLongArrayData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  // The dictionary holds no default list: a count, written as 0 and dropped when read.
  int count = 0;
  serialiser.Serialise(count);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbLongArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    if (serialiser.Input()) {
      m_values.clear();
      // The count is not trusted for a reservation: reading stops where the stream fails.
      int count = ReadCount(serialiser);
      for (int i = 0; i < count && serialiser.Good(); ++i) {
        int value{};
        serialiser.Serialise(value);
        if (serialiser.Good()) {
          m_values.push_back(value);
        }
      }
    } else {
      int count = GetDataCountN();
      serialiser.Serialise(count);
      for (std::size_t i = 0; i < m_values.size(); ++i) {
        int value = m_values[i];
        serialiser.Serialise(value);
      }
    }
  }
  serialiser.TextNewLine();
}
