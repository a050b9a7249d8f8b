/*
 * Holds one enumeration value and moves it through dictionaries and databases. Binary dictionaries
 * and databases carry the number, while a text dictionary carries a name that is translated
 * through the field's hint. On text input the name is kept aside until the tail has been
 * serialised, and only then becomes a number.
 */
#include "files/data/DB_EnumData.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_DictionaryInfo.h"
#include "files/data/DB_Hint.h"
#include "foundation/support/QOR_FatalError.h"

dbEnumData::dbEnumData() : dbData(dbDataType_Enum), m_value(0) {}

dbData* dbEnumData::Clone(bool deepInfo) const {
  dbEnumData* copy = new dbEnumData;
  CloneData(*copy, deepInfo);
  copy->SetDataEnum(m_value);
  // Must come after SetDataEnum, which clears the default mark when the value differs from the
  // constructor's 0.
  copy->SetDefault(IsDefault());
  return copy;
}

void dbEnumData::SetDataEnum(const int& value) {
  if (value != m_value) {
    SetDefault(false);
  }
  m_value = value;
}

const int& dbEnumData::GetDataEnum() {
  SetUsed(true);
  return m_value;
}

void dbEnumData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  qorString name;
  if (serialiser.Binary()) {
    serialiser.Serialise(m_value);
  } else if (serialiser.Input()) {
    serialiser.StringData(name);
  } else {
    const dbDictionaryInfo* info = GetDictionaryInfo();
    const dbHint* hint = info != nullptr ? info->FindHint() : nullptr;
    if (hint == nullptr) {
      qorFatalErrorMinimal();
    }
    // The key is sign-extended, so -1 looks up the largest 64-bit key. A value without a name
    // cannot be written and ends in a fatal error.
    auto it = hint->m_names.find(static_cast<std::uint64_t>(static_cast<std::int64_t>(m_value)));
    if (it == hint->m_names.end()) {
      qorFatalErrorMinimal();
    }
    name = it->second;
    serialiser.StringData(name);
  }
  SerialiseDictionaryTail(serialiser);
  if (!serialiser.Binary() && serialiser.Input()) {
    // The value is the name's position among the hint's names.
    const dbHint* hint = GetDictionaryInfo()->FindHint();
    // With the names Red, Green, Blue at keys 0, 1, 2, "Blue" gives position 2, the same number
    // the writing branch looks up as a key.
    int position = 0;
    bool found = false;
    for (const auto& entry : hint->m_names) {
      if (entry.second == name) {
        found = true;
        break;
      }
      ++position;
    }
    if (!found) {
      qorFatalBadData(serialiser.FileName().c_str(), serialiser.Tell(), "name not among the hint's names");
    }
    m_value = position;
  }
  serialiser.TextNewLine();
}

void dbEnumData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    serialiser.Serialise(m_value);
  }
  serialiser.TextNewLine();
}
