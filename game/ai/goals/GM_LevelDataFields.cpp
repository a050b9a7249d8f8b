/*
 * Reads typed fields from a level data object, with each public read going through Field. Field
 * returns null for a missing field, which the callers turn into their default, and raises a fatal
 * error for a wrong type before a value is read. The getters can therefore rely on the type they
 * ask for.
 */
#include "game/ai/goals/GM_LevelDataFields.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"

namespace gmLevelDataFieldsImpl {
// Accepts either of two types; a caller that allows just one passes it twice.
dbData* Field(const dbObject& object, const char* field, dbDataType wanted, dbDataType alternative) {
  dbData* data = object.GetData(qorString(field));
  if (data == nullptr) return nullptr;
  if (data->GetDataType() != wanted && data->GetDataType() != alternative)
    qorFatalError(qorFormatString("%s object %u: field \"%s\" has the wrong type\n", object.GetTypeName().c_str(),
                                  static_cast<unsigned>(object.GetId()), field)
                      .c_str());
  return data;
}
}  // namespace gmLevelDataFieldsImpl

using namespace gmLevelDataFieldsImpl;

mlVector3D gmLevelDataFields::Vector(const dbObject& object, const char* field, const mlVector3D& fallback) {
  dbData* data = Field(object, field, dbDataType_Vector, dbDataType_Vector);
  return data != nullptr ? data->GetDataVector() : fallback;
}

float gmLevelDataFields::Float(const dbObject& object, const char* field, float fallback) {
  dbData* data = Field(object, field, dbDataType_Float, dbDataType_Float);
  return data != nullptr ? data->GetDataFloat() : fallback;
}

int gmLevelDataFields::Integer(const dbObject& object, const char* field, int fallback) {
  dbData* data = Field(object, field, dbDataType_Long, dbDataType_Enum);
  if (data == nullptr) return fallback;
  // Level data may hold the number as a long or as an enum, and each needs its own getter.
  return data->GetDataType() == dbDataType_Long ? data->GetDataLong() : data->GetDataEnum();
}

int gmLevelDataFields::LinkID(const dbObject& object, const char* field) {
  dbData* data = Field(object, field, dbDataType_Link, dbDataType_Link);
  // A missing field and a link that leads to no object both end as -1.
  const dbObject* linked = data != nullptr ? data->GetDataLink() : nullptr;
  return linked != nullptr ? static_cast<int>(linked->GetId()) : -1;
}
