/*
 * Looks up a field by label and checks its stored type before a reader may use it. A match or an
 * absent field goes back to the caller, while a mismatch is worded with both type names and passed
 * to the fatal path, which also works out the source file for its debug line.
 */
#include "game/actors/GM_CreatureDataField.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

namespace gmCreatureDataFieldImpl {

// Names are indexed by type number, 0 to 17: 3 gives "Float", while -1 or 18 gives "unknown".
const char* TypeName(int type) {
  static const char* const names[] = {"Enum",      "Integer",     "Flag",  "Float",       "Bool",         "String",
                                      "Point",     "Quaternion",  "Link",  "Spline",      "FloatArray",   "LinkArray",
                                      "BoolArray", "VectorArray", "Color", "StringArray", "IntegerArray", "Base"};
  return type >= 0 && type < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[type] : "unknown";
}

}  // namespace gmCreatureDataFieldImpl

dbData* gmCreatureDataField::Find(const dbObject& object, const qorString& label, int dataType) {
  dbData* data = object.GetData(label);
  // Null passes through unreported, so each caller decides what an absent field means.
  if (data == nullptr || data->GetDataType() == dataType) return data;
  const qorString what = qorString("holds ") + gmCreatureDataFieldImpl::TypeName(data->GetDataType()) + ", read as " +
                         gmCreatureDataFieldImpl::TypeName(dataType);
  // Does not return, so no path leaves here with mistyped data.
  Fail(object, label, what.c_str());
}

void gmCreatureDataField::Fail(const dbObject& object, const qorString& label, const char* what) {
  // The line goes out first because the fatal error ends the program.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "Bad data in %s: object %u \"%s\", field \"%s\": %s\n", FileOf(object).c_str(),
      static_cast<unsigned>(object.GetId()), object.GetTypeName().c_str(), label.c_str(), what));
  qorFatalErrorMinimal();
}

qorString gmCreatureDataField::FileOf(const dbObject& object) {
  // A type object of a dictionary (an instance of a database only shares its type name).
  const dbDictionary* dictionary = dbDictionaryManager::FindDictionary(&object);
  if (dictionary != nullptr && dictionary->GetObject(object.GetTypeName()) == &object) {
    // A binary dictionary named "creature" gives "creature.bmd".
    return dictionary->GetName() + (dictionary->IsBinary() ? ".bmd" : ".tmd");
  }
  return "<database>";
}
