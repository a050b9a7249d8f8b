#include "files/data/DB_FloatArrayData.h"

#include "files/PK_Serialiser.h"

dbFloatArrayData::dbFloatArrayData() : dbData(dbDataType_FloatArray) {}

dbData* dbFloatArrayData::Clone(bool deepInfo) const {
  dbFloatArrayData* copy = new dbFloatArrayData;
  CloneData(*copy, deepInfo);
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    float value = m_values[i];
    copy->InsertDataFloatN(copy->GetDataCountN(), value);
  }
  copy->SetDefault(IsDefault());
  return copy;
}

void dbFloatArrayData::SetDataFloatN(int position, const float& value) {
  CheckPosition(position, GetDataCountN());
  m_values[position] = value;
}

float dbFloatArrayData::GetDataFloatN(int position) {
  CheckPosition(position, GetDataCountN());
  SetUsed(true);
  return m_values[position];
}

void dbFloatArrayData::InsertDataFloatN(int position, const float& value) {
  CheckPosition(position, GetDataCountN() + 1);
  m_values.insert(m_values.begin() + position, value);
  SetDefault(false);
}

int dbFloatArrayData::GetDataCountN() { return static_cast<int>(m_values.size()); }

void dbFloatArrayData::RemoveDataN(int position) {
  CheckPosition(position, GetDataCountN());
  m_values.erase(m_values.begin() + position);
  SetDefault(false);
}

void dbFloatArrayData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  // The dictionary holds no default list: a count, written as 0 and dropped when read.
  int count = 0;
  serialiser.Serialise(count);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbFloatArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    if (serialiser.Input()) {
      m_values.clear();
      // The count is not trusted for a reservation: reading stops where the stream fails.
      int count = ReadCount(serialiser);
      for (int i = 0; i < count && serialiser.Good(); ++i) {
        float value{};
        serialiser.Serialise(value);
        if (serialiser.Good()) {
          m_values.push_back(value);
        }
      }
    } else {
      int count = GetDataCountN();
      serialiser.Serialise(count);
      for (std::size_t i = 0; i < m_values.size(); ++i) {
        float value = m_values[i];
        serialiser.Serialise(value);
      }
    }
  }
  serialiser.TextNewLine();
}
