// One labelled, typed field of a data object. The value classes derive from it, one per dictionary type
// word; asking an element for a type it does not hold is a fatal error.
#pragma once
#include "foundation/support/QOR_String.h"
#include "foundation/support/QOR_StringLexicon.h"

class dbDatabase;
class dbDictionaryInfo;
class dbObject;
class gxColor;
class mlQuaternion;
class mlVector3D;
class pkSerialiser;

// Type codes of the value classes.
enum dbDataType {
  dbDataType_Enum = 0,
  dbDataType_Long = 1,
  dbDataType_Flag = 2,
  dbDataType_Float = 3,
  dbDataType_Bool = 4,
  dbDataType_String = 5,
  dbDataType_Vector = 6,
  dbDataType_Quaternion = 7,
  dbDataType_Link = 8,
  dbDataType_Spline = 9,
  dbDataType_FloatArray = 10,
  dbDataType_LinkArray = 11,
  dbDataType_BoolArray = 12,
  dbDataType_VectorArray = 13,
  dbDataType_Color = 14,
  dbDataType_StringArray = 15,
  dbDataType_LongArray = 16,
  dbDataType_Base = 17,
};

class dbData {
 public:
  dbData();
  virtual ~dbData();
  dbData(const dbData&) = delete;
  dbData& operator=(const dbData&) = delete;

  virtual dbData* Clone(bool deepInfo) const = 0;

  virtual void SetDataEnum(const int& value);
  virtual void SetDataLong(const int& value);
  virtual void SetDataFlag(const unsigned int& value);
  virtual void SetDataFloat(const float& value);
  virtual void SetDataBool(const bool& value);
  virtual void SetDataString(const qorString& value);
  virtual void SetDataVector(const mlVector3D& value);
  virtual void SetDataQuaternion(const mlQuaternion& value);
  virtual void SetDataLink(const dbObject* value);
  virtual void SetDataColor(const gxColor& value);
  virtual const int& GetDataEnum();
  virtual const int& GetDataLong();
  virtual const unsigned int& GetDataFlag();
  virtual const float& GetDataFloat();
  virtual const bool& GetDataBool();
  virtual const qorString& GetDataString();
  virtual const mlVector3D& GetDataVector();
  virtual const mlQuaternion& GetDataQuaternion();
  virtual dbObject* GetDataLink();
  virtual const gxColor& GetDataColor();
  virtual void SetDataN(int position, dbObject* object);
  virtual void GetDataN(int position, dbObject** object);
  virtual void GetDataCount(int& count);
  virtual void SetDataFloatN(int position, const float& value);
  virtual float GetDataFloatN(int position);
  virtual void InsertDataFloatN(int position, const float& value);
  virtual void SetDataLinkN(int position, dbObject* object);
  virtual dbObject* GetDataLinkN(int position);
  virtual void InsertDataLinkN(int position, dbObject* object);
  virtual void SetDataBoolN(int position, const bool& value);
  virtual bool GetDataBoolN(int position);
  virtual void InsertDataBoolN(int position, const bool& value);
  virtual void SetDataVectorN(int position, const mlVector3D& value);
  virtual mlVector3D GetDataVectorN(int position);
  virtual void InsertDataVectorN(int position, const mlVector3D& value);
  virtual void SetDataStringN(int position, const qorString& value);
  virtual qorString GetDataStringN(int position);
  virtual void InsertDataStringN(int position, const qorString& value);
  virtual void SetDataLongN(int position, int value);
  virtual int GetDataLongN(int position);
  virtual void InsertDataLongN(int position, int value);
  virtual int GetDataCountN();
  virtual void RemoveDataN(int position);

  // The field's line of a dictionary type block: type word, information flag, label, default, hint.
  virtual void SerialiseDictionaryData(pkSerialiser& serialiser);
  // The field's line of a database instance: the default marker, the value unless default, a line end.
  virtual void SerialiseDatabaseData(pkSerialiser& serialiser);
  virtual void Resolve(const dbDatabase& database);
  // Copies label, default and used flags; with deepInfo also the dictionary information and hint.
  virtual void CloneData(dbData& target, bool deepInfo) const;

  int GetDataType() const { return m_dataType; }
  const qorString& GetLabel() const { return m_label.GetString(); }
  const qorStringLexicon& GetLabel_Lexicon() const { return m_label; }
  void SetLabel(qorString label);

  bool IsDefault() const { return m_default; }
  void SetDefault(bool isDefault) { m_default = isDefault; }
  bool IsUsed() const { return m_used; }
  void SetUsed(bool used) { m_used = used; }

  // The dictionary information, or null when the element has none.
  dbDictionaryInfo* GetDictionaryInfo() const { return m_dictionaryInfo; }
  dbDictionaryInfo* GetOrCreateDictionaryInfo();

  // Empty; calling it keeps the value classes and their factory registrations in a program.
  static void LinkMe();

  static const qorString c_defaultTrueString;
  static const qorString c_defaultFalseString;

 protected:
  explicit dbData(int dataType);

  // Dictionary line pieces around the value: the type word (writing), flag and label; then the hint and the
  // line end.
  void SerialiseDictionaryHead(pkSerialiser& serialiser);
  void SerialiseDictionaryTail(pkSerialiser& serialiser);
  // The default marker of a database line; true when a value follows.
  bool SerialiseDefaultMarker(pkSerialiser& serialiser);
  // The generic fatal error of a wrong-type request.
  [[noreturn]] static void WrongType();
  // Fatal unless 0 <= position < count (or <= count when inserting).
  static void CheckPosition(int position, int count);

  // Reads a list count; a negative count means none.
  static int ReadCount(pkSerialiser& serialiser);

 private:
  qorStringLexicon m_label;
  bool m_used;
  bool m_default;
  dbDictionaryInfo* m_dictionaryInfo;
  int m_dataType;
};

// Opaque black: alpha 1, red, green and blue 0; what a colour getter gives when there is no colour.
extern const gxColor brindleColorDefault;
