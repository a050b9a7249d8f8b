/*
 * Keeps a colour that starts as opaque black and reads or writes it as four floats, through one
 * helper shared by the dictionary and database lines.
 */
#include "files/data/DB_ColorData.h"

#include "files/PK_Serialiser.h"

dbColorData::dbColorData() : dbData(dbDataType_Color), m_value(0.0f, 0.0f, 0.0f, 1.0f) {}

dbData* dbColorData::Clone(bool deepInfo) const {
  dbColorData* copy = new dbColorData;
  CloneData(*copy, deepInfo);
  copy->SetDataColor(m_value);
  // SetDataColor clears the default flag for a colour other than opaque black, so this has to
  // follow it.
  copy->SetDefault(IsDefault());
  return copy;
}

void dbColorData::SetDataColor(const gxColor& value) {
  if (value.r != m_value.r || value.g != m_value.g || value.b != m_value.b || value.a != m_value.a) {
    SetDefault(false);
  }
  m_value = value;
}

const gxColor& dbColorData::GetDataColor() {
  SetUsed(true);
  return m_value;
}

void dbColorData::SerialiseValue(pkSerialiser& serialiser) {
  // Reading and writing share this order, so changing it would mix up the channels of data already
  // stored.
  serialiser.Serialise(m_value.r);
  serialiser.Serialise(m_value.g);
  serialiser.Serialise(m_value.b);
  serialiser.Serialise(m_value.a);
}

void dbColorData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  SerialiseValue(serialiser);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbColorData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    SerialiseValue(serialiser);
  }
  serialiser.TextNewLine();
}
