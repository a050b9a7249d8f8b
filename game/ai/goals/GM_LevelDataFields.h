// Typed reads of a level data object's fields for the AI's tactical places: a missing field keeps its
// default, a field of another type is fatal, naming the object and the field.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class dbObject;

class gmLevelDataFields {
 public:
  static mlVector3D Vector(const dbObject& object, const char* field, const mlVector3D& fallback);
  static float Float(const dbObject& object, const char* field, float fallback);
  static int Integer(const dbObject& object, const char* field, int fallback);
  // The linked object's id, or -1 for no link.
  static int LinkID(const dbObject& object, const char* field);
};
