/*
 * Holds a bit mask and moves it through dictionaries and databases. Text dictionaries store the
 * mask as a comma-separated list of names, converted by the field's hint; the other forms store
 * the number. Names read from text are converted after the tail, when the field's info and hint
 * must exist.
 */
#include "files/data/DB_FlagData.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_DictionaryInfo.h"
#include "files/data/DB_Hint.h"
#include "foundation/support/QOR_FatalError.h"

dbFlagData::dbFlagData() : dbData(dbDataType_Flag), m_value(0) {}

dbData* dbFlagData::Clone(bool deepInfo) const {
  dbFlagData* copy = new dbFlagData;
  CloneData(*copy, deepInfo);
  copy->SetDataFlag(m_value);
  copy->SetDefault(IsDefault());
  return copy;
}

void dbFlagData::SetDataFlag(const unsigned int& value) {
  if (value != m_value) {
    SetDefault(false);
  }
  m_value = value;
}

const unsigned int& dbFlagData::GetDataFlag() {
  SetUsed(true);
  return m_value;
}

void dbFlagData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  qorString names;
  if (serialiser.Binary()) {
    serialiser.Serialise(m_value);
  } else if (serialiser.Input()) {
    serialiser.StringData(names);
  } else {
    const dbDictionaryInfo* info = GetDictionaryInfo();
    const dbHint* hint = info != nullptr ? info->FindHint() : nullptr;
    // With names A, B, C at keys 0, 1, 2, mask 5 is written as "A,C". A mask whose highest set bit
    // has no name is fatal.
    if (hint == nullptr || !hint->GetFlagName(m_value, names)) {
      qorFatalErrorMinimal();
    }
    serialiser.StringData(names);
  }
  SerialiseDictionaryTail(serialiser);
  if (!serialiser.Binary() && serialiser.Input()) {
    // Writes straight into m_value, so the default mark is not touched as it would be by
    // SetDataFlag. An empty list gives 0.
    if (!GetDictionaryInfo()->FindHint()->GetFlagValue(names, m_value)) {
      qorFatalBadData(serialiser.FileName().c_str(), serialiser.Tell(), "flag name not among the hint's names");
    }
  }
  serialiser.TextNewLine();
}

void dbFlagData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    serialiser.Serialise(m_value);
  }
  serialiser.TextNewLine();
}
