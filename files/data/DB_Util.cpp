/*
 * Lets callers read record fields by label with a fallback, and find and load records. The typed
 * getters go through dbUtilImpl::Field, which separates three outcomes: a field of the right type
 * is read, a missing one gives the caller's default, and one of another type ends in a fatal
 * error. Fields inherited from a parent count as present, since the object's label search climbs
 * the chain. The object passed in must not be null.
 */
#include "files/data/DB_Util.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_Color.h"

namespace dbUtilImpl {

// The element `label` of the object, or null when it has none; one of another type than `type` is fatal,
// after a debug line that names the object and the element.
dbData* Field(const dbObject* object, const qorString& label, dbDataType type) {
  dbData* data = object->GetData(label);
  if (data == nullptr || data->GetDataType() == type) return data;
  // Reported before the fatal call, which is given no text of its own.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "dbUtil: object %u of type \"%s\": field \"%s\" has type %d, not %d\n", static_cast<unsigned>(object->GetId()),
      object->GetTypeName().c_str(), label.c_str(), data->GetDataType(), static_cast<int>(type)));
  qorFatalErrorMinimal();
}

}  // namespace dbUtilImpl

// Has its own name because its default is an int, as in the integer overload, and could not select
// a different type check.
int dbUtil::GetEnum(const dbObject* object, const qorString& label, int defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_Enum);
  return data != nullptr ? data->GetDataEnum() : defaultValue;
}

int dbUtil::Get(const dbObject* object, const qorString& label, int defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_Long);
  return data != nullptr ? data->GetDataLong() : defaultValue;
}

float dbUtil::Get(const dbObject* object, const qorString& label, float defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_Float);
  return data != nullptr ? data->GetDataFloat() : defaultValue;
}

bool dbUtil::Get(const dbObject* object, const qorString& label, bool defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_Bool);
  return data != nullptr ? data->GetDataBool() : defaultValue;
}

// When the field is missing the result is defaultValue itself, so the default must live as long as
// the returned reference is used.
const qorString& dbUtil::Get(const dbObject* object, const qorString& label, const qorString& defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_String);
  return data != nullptr ? data->GetDataString() : defaultValue;
}

mlVector3D dbUtil::Get(const dbObject* object, const qorString& label, const mlVector3D& defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_Vector);
  return data != nullptr ? data->GetDataVector() : defaultValue;
}

mlQuaternion dbUtil::Get(const dbObject* object, const qorString& label, const mlQuaternion& defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_Quaternion);
  return data != nullptr ? data->GetDataQuaternion() : defaultValue;
}

gxColor dbUtil::Get(const dbObject* object, const qorString& label, const gxColor& defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_Color);
  return data != nullptr ? data->GetDataColor() : defaultValue;
}

// The default stands in for a missing field; a field that exists gives its link even when that is
// null.
dbObject* dbUtil::Get(const dbObject* object, const qorString& label, dbObject* defaultValue) {
  dbData* data = dbUtilImpl::Field(object, label, dbDataType_Link);
  return data != nullptr ? data->GetDataLink() : defaultValue;
}

mlTransform dbUtil::Get(const dbObject* object, const qorString& translationLabel, const qorString& rotationLabel,
                        const qorString& scaleLabel, const mlTransform& defaultValue) {
  dbData* translation = dbUtilImpl::Field(object, translationLabel, dbDataType_Vector);
  dbData* rotation = dbUtilImpl::Field(object, rotationLabel, dbDataType_Quaternion);
  dbData* scale = dbUtilImpl::Field(object, scaleLabel, dbDataType_Float);
  // The three fields count together: with translation and rotation present but no scale, the whole
  // default is returned. The types were checked above, so a wrong type is fatal even when another
  // field is missing.
  if (translation == nullptr || rotation == nullptr || scale == nullptr) {
    return mlTransform(defaultValue.GetRotation(), defaultValue.GetTranslation(), defaultValue.GetScale());
  }
  return mlTransform(rotation->GetDataQuaternion(), translation->GetDataVector(), scale->GetDataFloat());
}

dbObject* dbUtil::GetNextObjectOfType(dbDatabase* database, const dbObject* after, const qorString& typeName) {
  dbObject* object = after != nullptr ? database->GetNextObjectNI(after) : database->GetFirstObjectNI();
  // Compares the object's own type name, unlike IsOfType, so objects of derived types are passed
  // over.
  while (object != nullptr && object->GetTypeName() != typeName) {
    object = database->GetNextObjectNI(object);
  }
  return object;
}

bool dbUtil::LoadDatabase(dbDatabase* database, const qorString& baseName, bool textOnly, bool flatten) {
  if (database == nullptr) {
    return false;
  }
  bool result = false;
  if (!textOnly) {
    result = database->Open(baseName + dbDatabase::c_binaryFileExtension, flatten);
  }
  if (!result) {
    // Also runs when textOnly skipped the first try, so Close precedes the opening of the text
    // file in both cases.
    database->Close();
    result = database->Open(baseName + dbDatabase::c_textFileExtension, flatten);
  }
  return result;
}

void dbUtil::StringSplit(const qorString& text, const qorString& separators, std::set<qorString>& parts) {
  if (text.empty()) {
    return;
  }
  if (separators.empty()) {
    parts.insert(text);
    return;
  }
  // For ",a,,b" with separator "," start is 1 and end is 2, giving "a"; the search from 2 then
  // finds 4, where no separator follows and "b" ends the split. Neighbouring separators yield no
  // empty part, and the set drops repeats.
  std::size_t start = text.find_first_not_of(separators);
  while (start != qorString::npos) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == qorString::npos) {
      parts.insert(text.substr(start));
      return;
    }
    parts.insert(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
}

const char* dbUtil::TypeWord(int type, const char* otherwise) {
  switch (type) {
    case dbDataType_Enum:
      return "an enumeration";
    case dbDataType_Long:
      return "an integer";
    case dbDataType_Float:
      return "a float";
    case dbDataType_Bool:
      return "a boolean";
    case dbDataType_String:
      return "a string";
    case dbDataType_Link:
      return "a link";
    default:
      // Types without words of their own here, such as vectors and colours, get the caller's text.
      return otherwise;
  }
}
