/*
 * Gives the value classes their common base: a label, default and used flags, and optional
 * dictionary information. A typed accessor that a value class does not override ends in WrongType,
 * so a wrong request is fatal instead of returning a made-up value. In a dictionary line the head
 * and tail helpers frame the value; in a database line the default marker decides whether a value
 * follows. The type words and factory registrations of the value classes sit here too, so linking
 * this code brings them in together.
 */
#include "files/data/DB_Data.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_BoolArrayData.h"
#include "files/data/DB_BoolData.h"
#include "files/data/DB_ColorData.h"
#include "files/data/DB_DataTypeFactory.h"
#include "files/data/DB_DictionaryInfo.h"
#include "files/data/DB_EnumData.h"
#include "files/data/DB_FlagData.h"
#include "files/data/DB_FloatArrayData.h"
#include "files/data/DB_FloatData.h"
#include "files/data/DB_Hint.h"
#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_LinkData.h"
#include "files/data/DB_LongArrayData.h"
#include "files/data/DB_LongData.h"
#include "files/data/DB_QuaternionData.h"
#include "files/data/DB_SplineData.h"
#include "files/data/DB_StringArrayData.h"
#include "files/data/DB_StringData.h"
#include "files/data/DB_VectorArrayData.h"
#include "files/data/DB_VectorData.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_Color.h"

#include <typeinfo>

// The static texts of the data elements and the factories, in the order the library sets them up.
const qorString dbData::c_defaultTrueString = "Default";
const qorString dbData::c_defaultFalseString = "NotDefault";

// The words do not always follow the class names: Long is Integer and Vector is Point, yet
// VectorArray keeps its own name.
const qorString dbEnumData::s_EnumString = "Enum";
const qorString dbLongData::s_LongString = "Integer";
const qorString dbFlagData::s_FlagString = "Flag";
const qorString dbFloatData::s_FloatString = "Float";
const qorString dbBoolData::s_BoolString = "Bool";
const qorString dbStringData::s_StringString = "String";
const qorString dbVectorData::s_VectorString = "Point";
const qorString dbQuaternionData::s_QuaternionString = "Quaternion";
const qorString dbLinkData::s_LinkString = "Link";
const qorString dbFloatArrayData::s_FloatArrayString = "FloatArray";
const qorString dbLinkArrayData::s_LinkArrayString = "LinkArray";
const qorString dbBoolArrayData::s_BoolArrayString = "BoolArray";
const qorString dbVectorArrayData::s_VectorArrayString = "VectorArray";
const qorString dbSplineData::s_SplineString = "Spline";
const qorString dbColorData::s_ColorString = "Color";
const qorString dbStringArrayData::s_StringArrayString = "StringArray";
const qorString dbLongArrayData::s_LongArrayString = "IntegerArray";

// constinit makes the compiler build the colour, so start-up code elsewhere can read it before
// dynamic initialisers have run.
constinit const gxColor brindleColorDefault(0.0f, 0.0f, 0.0f, 1.0f);

// Each registration spells its type word as a literal instead of using the static string above, so
// a changed word has to change in both places.
template <>
dbEnumDataFactory dbEnumDataFactory::s_registerMe("Enum");
template <>
dbLongDataFactory dbLongDataFactory::s_registerMe("Integer");
template <>
dbFlagDataFactory dbFlagDataFactory::s_registerMe("Flag");
template <>
dbFloatDataFactory dbFloatDataFactory::s_registerMe("Float");
template <>
dbBoolDataFactory dbBoolDataFactory::s_registerMe("Bool");
template <>
dbStringDataFactory dbStringDataFactory::s_registerMe("String");
template <>
dbVectorDataFactory dbVectorDataFactory::s_registerMe("Point");
template <>
dbQuaternionDataFactory dbQuaternionDataFactory::s_registerMe("Quaternion");
template <>
dbLinkDataFactory dbLinkDataFactory::s_registerMe("Link");
template <>
dbFloatArrayDataFactory dbFloatArrayDataFactory::s_registerMe("FloatArray");
template <>
dbLinkArrayDataFactory dbLinkArrayDataFactory::s_registerMe("LinkArray");
template <>
dbBoolArrayDataFactory dbBoolArrayDataFactory::s_registerMe("BoolArray");
template <>
dbVectorArrayDataFactory dbVectorArrayDataFactory::s_registerMe("VectorArray");
template <>
dbStringArrayDataFactory dbStringArrayDataFactory::s_registerMe("StringArray");
template <>
dbLongArrayDataFactory dbLongArrayDataFactory::s_registerMe("IntegerArray");
template <>
dbSplineDataFactory dbSplineDataFactory::s_registerMe("Spline");
template <>
dbColorDataFactory dbColorDataFactory::s_registerMe("Color");

void dbData::LinkMe() {}

dbData::dbData() : dbData(dbDataType_Base) {}

// A new element counts as used and default, and gets dictionary information only on demand.
dbData::dbData(int dataType) : m_used(true), m_default(true), m_dictionaryInfo(nullptr), m_dataType(dataType) {}

dbData::~dbData() {
  // The element owns its dictionary information; the deleted copy operations keep two elements
  // from ending up with the same pointer.
  delete m_dictionaryInfo;
}

void dbData::SetLabel(qorString label) {
  m_label.SetString(label);
}

dbDictionaryInfo* dbData::GetOrCreateDictionaryInfo() {
  if (m_dictionaryInfo == nullptr) {
    m_dictionaryInfo = new dbDictionaryInfo;
  }
  return m_dictionaryInfo;
}

// Because it does not return, the getters below need no return value.
void dbData::WrongType() {
  qorFatalErrorMinimal();
}

// Access passes the element count and insertion the count plus one: with 3 elements, position 3 is
// fatal for a read but accepted for an insertion at the end.
void dbData::CheckPosition(int position, int count) {
  if (position < 0 || position >= count) {
    qorFatalErrorMinimal();
  }
}

int dbData::ReadCount(pkSerialiser& serialiser) {
  int count = 0;
  serialiser.Serialise(count);
  // A failed read gives 0 just as a negative count does, so the caller's loop does not run: -2
  // becomes 0, 5 stays 5.
  return serialiser.Good() && count > 0 ? count : 0;
}

// Every typed operation of the base class is a request for a type the element does not hold.
void dbData::SetDataEnum(const int&) {
  WrongType();
}
void dbData::SetDataLong(const int&) {
  WrongType();
}
void dbData::SetDataFlag(const unsigned int&) {
  WrongType();
}
void dbData::SetDataFloat(const float&) {
  WrongType();
}
void dbData::SetDataBool(const bool&) {
  WrongType();
}
void dbData::SetDataString(const qorString&) {
  WrongType();
}
void dbData::SetDataVector(const mlVector3D&) {
  WrongType();
}
void dbData::SetDataQuaternion(const mlQuaternion&) {
  WrongType();
}
void dbData::SetDataLink(const dbObject*) {
  WrongType();
}
void dbData::SetDataColor(const gxColor&) {
  WrongType();
}
const int& dbData::GetDataEnum() {
  WrongType();
}
const int& dbData::GetDataLong() {
  WrongType();
}
const unsigned int& dbData::GetDataFlag() {
  WrongType();
}
const float& dbData::GetDataFloat() {
  WrongType();
}
const bool& dbData::GetDataBool() {
  WrongType();
}
const qorString& dbData::GetDataString() {
  WrongType();
}
const mlVector3D& dbData::GetDataVector() {
  WrongType();
}
const mlQuaternion& dbData::GetDataQuaternion() {
  WrongType();
}
dbObject* dbData::GetDataLink() {
  WrongType();
}
const gxColor& dbData::GetDataColor() {
  WrongType();
}
void dbData::SetDataN(int, dbObject*) {
  WrongType();
}
void dbData::GetDataN(int, dbObject**) {
  WrongType();
}
void dbData::GetDataCount(int&) {
  WrongType();
}
void dbData::SetDataFloatN(int, const float&) {
  WrongType();
}
float dbData::GetDataFloatN(int) {
  WrongType();
}
void dbData::InsertDataFloatN(int, const float&) {
  WrongType();
}
void dbData::SetDataLinkN(int, dbObject*) {
  WrongType();
}
dbObject* dbData::GetDataLinkN(int) {
  WrongType();
}
void dbData::InsertDataLinkN(int, dbObject*) {
  WrongType();
}
void dbData::SetDataBoolN(int, const bool&) {
  WrongType();
}
bool dbData::GetDataBoolN(int) {
  WrongType();
}
void dbData::InsertDataBoolN(int, const bool&) {
  WrongType();
}
void dbData::SetDataVectorN(int, const mlVector3D&) {
  WrongType();
}
mlVector3D dbData::GetDataVectorN(int) {
  WrongType();
}
void dbData::InsertDataVectorN(int, const mlVector3D&) {
  WrongType();
}
void dbData::SetDataStringN(int, const qorString&) {
  WrongType();
}
qorString dbData::GetDataStringN(int) {
  WrongType();
}
void dbData::InsertDataStringN(int, const qorString&) {
  WrongType();
}
void dbData::SetDataLongN(int, int) {
  WrongType();
}
int dbData::GetDataLongN(int) {
  WrongType();
}
void dbData::InsertDataLongN(int, int) {
  WrongType();
}
int dbData::GetDataCountN() {
  WrongType();
}
void dbData::RemoveDataN(int) {
  WrongType();
}

// Does nothing here, unlike the typed accessors, so it can be called on an element with nothing to
// resolve.
void dbData::Resolve(const dbDatabase&) {}

// The default flag is copied before the value, so a Clone that then uses a setter has to restore
// the flag afterwards.
void dbData::CloneData(dbData& target, bool deepInfo) const {
  target.m_label = m_label;
  target.m_default = m_default;
  target.m_used = m_used;
  if (!deepInfo) {
    return;
  }
  // The target gets its own information even when this element has none; its flag is then false.
  dbDictionaryInfo* info = target.GetOrCreateDictionaryInfo();
  info->m_flag = m_dictionaryInfo != nullptr && m_dictionaryInfo->m_flag;
  if (m_dictionaryInfo != nullptr) {
    info->SetHint(m_dictionaryInfo->GetHint()->Clone());
  }
}

void dbData::SerialiseDictionaryHead(pkSerialiser& serialiser) {
  // Only writing handles the type word; when reading, the caller has to have consumed it already,
  // or it would be taken for the flag.
  if (!serialiser.Input()) {
    // typeid looks at the actual object, so this base method finds the derived class's word; a
    // class without one writes an empty word.
    const char* word = dbDataFactory<dbData>::GetTypeWord(typeid(*this));
    qorString typeWord = word != nullptr ? word : "";
    serialiser.Word(typeWord);
  }
  qorString flag;
  if (serialiser.Input()) {
    serialiser.StringData(flag);
    // Any text but False counts as true, so even an unknown word sets the flag.
    GetOrCreateDictionaryInfo()->m_flag = flag != "False";
  } else {
    flag = m_dictionaryInfo != nullptr && m_dictionaryInfo->m_flag ? "True" : "False";
    serialiser.StringData(flag);
  }
  qorString label = GetLabel();
  serialiser.StringData(label);
  if (serialiser.Input()) {
    SetLabel(label);
  }
}

void dbData::SerialiseDictionaryTail(pkSerialiser& serialiser) {
  // Writing also creates missing information, so saving an element can leave it with an
  // information object it did not have.
  GetOrCreateDictionaryInfo()->Serialise(serialiser);
}

void dbData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

bool dbData::SerialiseDefaultMarker(pkSerialiser& serialiser) {
  if (serialiser.Binary()) {
    bool isDefault = m_default;
    serialiser.Serialise(isDefault);
    m_default = isDefault;
  } else if (serialiser.Input()) {
    qorString word;
    serialiser.Word(word);
    // Any word other than Default, a misspelled one included, means that a value is expected next.
    m_default = word == c_defaultTrueString;
  } else {
    qorString word = m_default ? c_defaultTrueString : c_defaultFalseString;
    serialiser.Word(word);
  }
  // The result steers both directions: Default gives false and the value is skipped, NotDefault
  // gives true and the caller reads or writes it.
  return !m_default;
}

void dbData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  SerialiseDefaultMarker(serialiser);
  serialiser.TextNewLine();
}
