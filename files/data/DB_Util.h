// How game code reads data objects: typed getters with a caller's default for missing fields, a transform
// from three fields, iteration by type, loading a database by base name, and a text splitter.
#pragma once
#include "foundation/support/QOR_String.h"

#include <set>

class dbDatabase;
class dbObject;
class gxColor;
class mlQuaternion;
class mlTransform;
class mlVector3D;

class dbUtil {
 public:
  // A field of another type than the default's is a fatal error; a missing field gives the default.
  static int GetEnum(const dbObject* object, const qorString& label, int defaultValue);
  static int Get(const dbObject* object, const qorString& label, int defaultValue);
  static float Get(const dbObject* object, const qorString& label, float defaultValue);
  static bool Get(const dbObject* object, const qorString& label, bool defaultValue);
  static const qorString& Get(const dbObject* object, const qorString& label, const qorString& defaultValue);
  static mlVector3D Get(const dbObject* object, const qorString& label, const mlVector3D& defaultValue);
  static mlQuaternion Get(const dbObject* object, const qorString& label, const mlQuaternion& defaultValue);
  static gxColor Get(const dbObject* object, const qorString& label, const gxColor& defaultValue);
  static dbObject* Get(const dbObject* object, const qorString& label, dbObject* defaultValue);
  // The words debug lines use for a data type ("an integer", "a float", ...); `otherwise` for the rest.
  static const char* TypeWord(int type, const char* otherwise);
  // The transform of a quaternion, a vector and a float field; the default's parts when any is missing.
  static mlTransform Get(const dbObject* object, const qorString& translationLabel, const qorString& rotationLabel,
                         const qorString& scaleLabel, const mlTransform& defaultValue);

  // The next object after `after` (the first when null), in ascending id order, whose type name is exactly
  // the name given. Keeps no iteration state in the database.
  static dbObject* GetNextObjectOfType(dbDatabase* database, const dbObject* after, const qorString& typeName);

  // Opens baseName + ".bdb" unless textOnly, then baseName + ".tdb" if that was not tried or failed.
  static bool LoadDatabase(dbDatabase* database, const qorString& baseName, bool textOnly, bool flatten);

  // Adds the maximal runs of characters not in `separators` to `parts`; the whole text when there are no
  // separators; nothing for an empty text.
  static void StringSplit(const qorString& text, const qorString& separators, std::set<qorString>& parts);
};
