#include "files/data/DB_VectorArrayData.h"

#include "files/PK_Serialiser.h"

dbVectorArrayData::dbVectorArrayData() : dbData(dbDataType_VectorArray) {}

dbData* dbVectorArrayData::Clone(bool deepInfo) const {
  dbVectorArrayData* copy = new dbVectorArrayData;
  CloneData(*copy, deepInfo);
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    mlVector3D value = m_values[i];
    copy->InsertDataVectorN(copy->GetDataCountN(), value);
  }
  copy->SetDefault(IsDefault());
  return copy;
}

void dbVectorArrayData::SetDataVectorN(int position, const mlVector3D& value) {
  CheckPosition(position, GetDataCountN());
  m_values[position] = value;
}

mlVector3D dbVectorArrayData::GetDataVectorN(int position) {
  CheckPosition(position, GetDataCountN());
  SetUsed(true);
  return m_values[position];
}

void dbVectorArrayData::InsertDataVectorN(int position, const mlVector3D& value) {
  CheckPosition(position, GetDataCountN() + 1);
  m_values.insert(m_values.begin() + position, value);
  SetDefault(false);
}

int dbVectorArrayData::GetDataCountN() { return static_cast<int>(m_values.size()); }

void dbVectorArrayData::RemoveDataN(int position) {
  CheckPosition(position, GetDataCountN());
  m_values.erase(m_values.begin() + position);
  SetDefault(false);
}

void dbVectorArrayData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  // The dictionary holds no default list: a count, written as 0 and dropped when read.
  int count = 0;
  serialiser.Serialise(count);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbVectorArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    if (serialiser.Input()) {
      m_values.clear();
      // The count is not trusted for a reservation: reading stops where the stream fails.
      int count = ReadCount(serialiser);
      for (int i = 0; i < count && serialiser.Good(); ++i) {
        mlVector3D value(0.0f, 0.0f, 0.0f);
        serialiser.Serialise(value.x);
        serialiser.Serialise(value.y);
        serialiser.Serialise(value.z);
        if (serialiser.Good()) {
          m_values.push_back(value);
        }
      }
    } else {
      int count = GetDataCountN();
      serialiser.Serialise(count);
      for (std::size_t i = 0; i < m_values.size(); ++i) {
        mlVector3D value = m_values[i];
        serialiser.Serialise(value.x);
        serialiser.Serialise(value.y);
        serialiser.Serialise(value.z);
      }
    }
  }
  serialiser.TextNewLine();
}
