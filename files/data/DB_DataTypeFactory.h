// The factory of one value class: makes empty elements of it and records the class's type word.
#pragma once
#include "files/data/DB_DataObjectFactory.h"

// Ties one value class to both tables: the base constructor enters this object under the word, and
// the body records the word for D, so lookups work in either direction.
template <class D>
class dbDataTypeFactory : public dbDataObjectFactory {
 public:
  explicit dbDataTypeFactory(const char* typeWord) : dbDataObjectFactory(typeWord) {
    // Only the pointer to the word is kept, so pass text that lasts as long as the program, such
    // as a literal.
    RegisterName(typeid(D), typeWord);
  }
  // The caller owns the new element. D must be default-constructible and derive from dbData.
  dbData* MakeObject() const override { return new D; }

  // The program's one instance, defined with the static texts of the data elements.
  static dbDataTypeFactory s_registerMe;
};

// Declarations are enough for the aliases below; D must be complete only where the constructor or
// MakeObject is instantiated.
class dbEnumData;
class dbLongData;
class dbFlagData;
class dbFloatData;
class dbBoolData;
class dbStringData;
class dbVectorData;
class dbQuaternionData;
class dbLinkData;
class dbFloatArrayData;
class dbLinkArrayData;
class dbBoolArrayData;
class dbVectorArrayData;
class dbStringArrayData;
class dbLongArrayData;
class dbSplineData;
class dbColorData;

using dbEnumDataFactory = dbDataTypeFactory<dbEnumData>;
using dbLongDataFactory = dbDataTypeFactory<dbLongData>;
using dbFlagDataFactory = dbDataTypeFactory<dbFlagData>;
using dbFloatDataFactory = dbDataTypeFactory<dbFloatData>;
using dbBoolDataFactory = dbDataTypeFactory<dbBoolData>;
using dbStringDataFactory = dbDataTypeFactory<dbStringData>;
using dbVectorDataFactory = dbDataTypeFactory<dbVectorData>;
using dbQuaternionDataFactory = dbDataTypeFactory<dbQuaternionData>;
using dbLinkDataFactory = dbDataTypeFactory<dbLinkData>;
using dbFloatArrayDataFactory = dbDataTypeFactory<dbFloatArrayData>;
using dbLinkArrayDataFactory = dbDataTypeFactory<dbLinkArrayData>;
using dbBoolArrayDataFactory = dbDataTypeFactory<dbBoolArrayData>;
using dbVectorArrayDataFactory = dbDataTypeFactory<dbVectorArrayData>;
using dbStringArrayDataFactory = dbDataTypeFactory<dbStringArrayData>;
using dbLongArrayDataFactory = dbDataTypeFactory<dbLongArrayData>;
using dbSplineDataFactory = dbDataTypeFactory<dbSplineData>;
using dbColorDataFactory = dbDataTypeFactory<dbColorData>;
