#include "files/data/DB_BoolArrayData.h"

#include "files/PK_Serialiser.h"

dbBoolArrayData::dbBoolArrayData() : dbData(dbDataType_BoolArray) {}

dbData* dbBoolArrayData::Clone(bool deepInfo) const {
  dbBoolArrayData* copy = new dbBoolArrayData;
  CloneData(*copy, deepInfo);
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    bool value = m_values[i];
    copy->InsertDataBoolN(copy->GetDataCountN(), value);
  }
  copy->SetDefault(IsDefault());
  return copy;
}

void dbBoolArrayData::SetDataBoolN(int position, const bool& value) {
  CheckPosition(position, GetDataCountN());
  m_values[position] = value;
}

bool dbBoolArrayData::GetDataBoolN(int position) {
  CheckPosition(position, GetDataCountN());
  SetUsed(true);
  return m_values[position];
}

void dbBoolArrayData::InsertDataBoolN(int position, const bool& value) {
  CheckPosition(position, GetDataCountN() + 1);
  m_values.insert(m_values.begin() + position, value);
  SetDefault(false);
}

int dbBoolArrayData::GetDataCountN() { return static_cast<int>(m_values.size()); }

void dbBoolArrayData::RemoveDataN(int position) {
  CheckPosition(position, GetDataCountN());
  m_values.erase(m_values.begin() + position);
  SetDefault(false);
}

void dbBoolArrayData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  // The dictionary holds no default list: a count, written as 0 and dropped when read.
  int count = 0;
  serialiser.Serialise(count);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbBoolArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    if (serialiser.Input()) {
      m_values.clear();
      // The count is not trusted for a reservation: reading stops where the stream fails.
      int count = ReadCount(serialiser);
      for (int i = 0; i < count && serialiser.Good(); ++i) {
        bool value{};
        serialiser.Serialise(value);
        if (serialiser.Good()) {
          m_values.push_back(value);
        }
      }
    } else {
      int count = GetDataCountN();
      serialiser.Serialise(count);
      for (std::size_t i = 0; i < m_values.size(); ++i) {
        bool value = m_values[i];
        serialiser.Serialise(value);
      }
    }
  }
  serialiser.TextNewLine();
}
