// Reading one typed field of a creature's data object: a field that holds another type than the reader
// asks for stops the program with one debug line naming the file, the object and the field.
#pragma once
#include "foundation/support/QOR_String.h"

class dbData;
class dbObject;

class gmCreatureDataField {
 public:
  // The field (here or up the object's ancestor types), or null when absent; of another type than
  // `dataType` (a dbDataType) it is fatal.
  static dbData* Find(const dbObject& object, const qorString& label, int dataType);
  // The debug line and the fatal error for a field that cannot be used; `what` says why.
  [[noreturn]] static void Fail(const dbObject& object, const qorString& label, const char* what);
  // The file an object was read from: its dictionary's name, or "<database>" for a database's object.
  static qorString FileOf(const dbObject& object);
};
