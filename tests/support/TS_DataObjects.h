// Data objects made in memory for tests of the readers of data-object records: typed elements added one by
// one, as a loaded database would hold them. Header-only.
#pragma once
#include "files/data/DB_BoolData.h"
#include "files/data/DB_EnumData.h"
#include "files/data/DB_FloatData.h"
#include "files/data/DB_LinkData.h"
#include "files/data/DB_LongData.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_StringData.h"

#include <memory>

namespace ts {

inline std::unique_ptr<dbObject> DataObject(const char* type) {
  auto object = std::make_unique<dbObject>();
  object->SetTypeName(type);
  return object;
}

template <class Data, class Value>
void AddDataElement(dbObject& object, const char* label, void (Data::*set)(const Value&), const Value& value) {
  auto* data = new Data();
  data->SetLabel(label);
  (data->*set)(value);
  object.AddData(data);
}

inline void AddFloat(dbObject& object, const char* label, float value) {
  AddDataElement<dbFloatData, float>(object, label, &dbFloatData::SetDataFloat, value);
}
inline void AddLong(dbObject& object, const char* label, int value) {
  AddDataElement<dbLongData, int>(object, label, &dbLongData::SetDataLong, value);
}
inline void AddEnum(dbObject& object, const char* label, int value) {
  AddDataElement<dbEnumData, int>(object, label, &dbEnumData::SetDataEnum, value);
}
inline void AddBool(dbObject& object, const char* label, bool value) {
  AddDataElement<dbBoolData, bool>(object, label, &dbBoolData::SetDataBool, value);
}
inline void AddString(dbObject& object, const char* label, const char* value) {
  AddDataElement<dbStringData, qorString>(object, label, &dbStringData::SetDataString, qorString(value));
}
// A link to an object the caller keeps (null for an empty link).
inline void AddLink(dbObject& object, const char* label, const dbObject* target) {
  auto* data = new dbLinkData();
  data->SetLabel(label);
  data->SetDataLink(target);
  object.AddData(data);
}

}  // namespace ts
