#include "files/data/DB_Util.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

int dbUtil::GetEnum(const dbObject* object, const qorString& label, int defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataEnum() : defaultValue;
}

int dbUtil::Get(const dbObject* object, const qorString& label, int defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataLong() : defaultValue;
}

float dbUtil::Get(const dbObject* object, const qorString& label, float defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataFloat() : defaultValue;
}

bool dbUtil::Get(const dbObject* object, const qorString& label, bool defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataBool() : defaultValue;
}

const qorString& dbUtil::Get(const dbObject* object, const qorString& label, const qorString& defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataString() : defaultValue;
}

mlVector3D dbUtil::Get(const dbObject* object, const qorString& label, const mlVector3D& defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataVector() : defaultValue;
}

mlQuaternion dbUtil::Get(const dbObject* object, const qorString& label, const mlQuaternion& defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataQuaternion() : defaultValue;
}

gxColor dbUtil::Get(const dbObject* object, const qorString& label, const gxColor& defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataColor() : defaultValue;
}

dbObject* dbUtil::Get(const dbObject* object, const qorString& label, dbObject* defaultValue) {
  dbData* data = object->GetData(label);
  return data != nullptr ? data->GetDataLink() : defaultValue;
}

mlTransform dbUtil::Get(const dbObject* object, const qorString& translationLabel, const qorString& rotationLabel,
                        const qorString& scaleLabel, const mlTransform& defaultValue) {
  dbData* translation = object->GetData(translationLabel);
  dbData* rotation = object->GetData(rotationLabel);
  dbData* scale = object->GetData(scaleLabel);
  if (translation == nullptr || rotation == nullptr || scale == nullptr) {
    return mlTransform(defaultValue.GetRotation(), defaultValue.GetTranslation(), defaultValue.GetScale());
  }
  return mlTransform(rotation->GetDataQuaternion(), translation->GetDataVector(), scale->GetDataFloat());
}

dbObject* dbUtil::GetNextObjectOfType(dbDatabase* database, const dbObject* after, const qorString& typeName) {
  dbObject* object = after != nullptr ? database->GetNextObjectNI(after) : database->GetFirstObjectNI();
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
