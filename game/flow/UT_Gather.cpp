/*
 * Forwards the game's reads of data objects to dbUtil, so the handling of missing and mistyped
 * fields lives there.
 */
#include "game/flow/UT_Gather.h"

#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

namespace utGatherImpl {

const char kPosition[] = "Position";
const char kRotation[] = "Rotation";
const char kScale[] = "Scale";

}  // namespace utGatherImpl

// The type of the default picks the overload and with it the type of field read: false reads a
// bool, 0 an int, 0.0f a float. Wrap a literal text default in qorString, since a bare one
// converts to bool first.
bool utGather(const dbObject& object, const qorString& name, bool dflt) {
  return dbUtil::Get(&object, name, dflt);
}

int utGather(const dbObject& object, const qorString& name, int dflt) {
  return dbUtil::Get(&object, name, dflt);
}

float utGather(const dbObject& object, const qorString& name, float dflt) {
  return dbUtil::Get(&object, name, dflt);
}

qorString utGather(const dbObject& object, const qorString& name, const qorString& dflt) {
  return dbUtil::Get(&object, name, dflt);
}

mlVector3D utGather(const dbObject& object, const qorString& name, const mlVector3D& dflt) {
  return dbUtil::Get(&object, name, dflt);
}

mlQuaternion utGather(const dbObject& object, const qorString& name, const mlQuaternion& dflt) {
  return dbUtil::Get(&object, name, dflt);
}

// With useDefault set, even a field of the wrong type goes unnoticed.
gxColor utGather(const dbObject& object, const qorString& name, const gxColor& dflt, bool useDefault) {
  return useDefault ? dflt : dbUtil::Get(&object, name, dflt);
}

// Needs its own name, because enum values travel as int and an overload would clash with the int
// one.
int utGatherEnum(const dbObject& object, const qorString& name, int dflt) {
  return dbUtil::GetEnum(&object, name, dflt);
}

mlTransform utGatherLocalToWorld(const dbObject& object) {
  using namespace utGatherImpl;
  // The identity replaces the whole transform: an object with a position but no scale lands at the
  // origin.
  return dbUtil::Get(&object, qorString(kPosition), qorString(kRotation), qorString(kScale), mlTransformIdentity);
}

// To walk all objects of a type, pass null first, then each result in turn until null comes back.
dbObject* utGetNextObjectOfType(dbDatabase* database, dbObject* after, const qorString& type) {
  return dbUtil::GetNextObjectOfType(database, after, type);
}

bool utLoadDatabase(dbDatabase* database, const qorString& file, bool textOnly, bool flatten) {
  return dbUtil::LoadDatabase(database, file, textOnly, flatten);
}

// The parts form a set, so "b,a,b" split at "," leaves only two.
void utStringSplit(const qorString& text, const qorString& separators, std::set<qorString>& parts) {
  dbUtil::StringSplit(text, separators, parts);
}
