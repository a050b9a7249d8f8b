// The game's short names for reading data objects: a named field with a default, an object's local-to-world
// transform, the objects of a type one by one, a database by base name, a string split into parts. A field
// of another type than the default's is fatal.
#pragma once
#include "foundation/support/QOR_String.h"

#include <set>

class dbDatabase;
class dbObject;
class gxColor;
class mlQuaternion;
class mlTransform;
class mlVector3D;

bool utGather(const dbObject& object, const qorString& name, bool dflt);
int utGather(const dbObject& object, const qorString& name, int dflt);
float utGather(const dbObject& object, const qorString& name, float dflt);
qorString utGather(const dbObject& object, const qorString& name, const qorString& dflt);
mlVector3D utGather(const dbObject& object, const qorString& name, const mlVector3D& dflt);
mlQuaternion utGather(const dbObject& object, const qorString& name, const mlQuaternion& dflt);
// With `useDefault` the object is not read: the default comes back.
gxColor utGather(const dbObject& object, const qorString& name, const gxColor& dflt, bool useDefault);
int utGatherEnum(const dbObject& object, const qorString& name, int dflt);

// "Position", "Rotation" and "Scale"; the identity when any is missing.
mlTransform utGatherLocalToWorld(const dbObject& object);
// The next object of the type after `after` (the first when null); null when there is none.
dbObject* utGetNextObjectOfType(dbDatabase* database, dbObject* after, const qorString& type);
bool utLoadDatabase(dbDatabase* database, const qorString& file, bool textOnly, bool flatten);
void utStringSplit(const qorString& text, const qorString& separators, std::set<qorString>& parts);
