/*
 * Loads one language file at a time into a table and makes that table the default one, which
 * Translate reads. SetLanguage turns Automatic into a real language, loads into a separate table
 * and swaps it in only after a successful load. Translate is static and goes through the default
 * table, so it needs no instance.
 */
#include "game/ui/system/GM_StringTable.h"

#include "files/ST_StringTableString.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "platform/ee/EE_Scf.h"

#include <set>

namespace {

// The files of the tables 2 to 6.
const char* const kLanguageFiles[] = {
    "Strings/English.txt", "Strings/French.txt", "Strings/German.txt", "Strings/Italian.txt", "Strings/Spanish.txt",
};

// The table of each console system language: Japanese, English, French, Spanish, German, Italian, Dutch,
// Portuguese.
const gmStringTable::Table kSystemLanguageTables[] = {
    gmStringTable::English, gmStringTable::English, gmStringTable::French,  gmStringTable::Spanish,
    gmStringTable::German,  gmStringTable::Italian, gmStringTable::English, gmStringTable::Spanish,
};

// The keys already reported missing from the current table.
std::set<std::string>& MissingKeysReported() {
  // Built at the first call and shared by all lookups; SetLanguage empties it after a successful
  // load.
  static std::set<std::string> reported;
  return reported;
}

}  // namespace

gmStringTable* gmStringTable::s_instance = nullptr;

// The table starts empty, so GetTable has something to return even when the first load fails.
gmStringTable::gmStringTable(Table requested) : m_table(std::make_unique<parlix::stringtable::StringTable>()) {
  s_instance = this;
  SetLanguage(requested);
}

gmStringTable::~gmStringTable() {
  // This must happen before the member table is freed, or the default would refer to a destroyed
  // table.
  if (&parlix::stringtable::GetDefaultStringTable() == m_table.get()) {
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
  }
  if (s_instance == this) s_instance = nullptr;
}

std::string gmStringTable::Translate(const std::string& key) {
  if (key.empty()) return key;
  const parlix::stringtable::StringTable& table = parlix::stringtable::GetDefaultStringTable();
  const qorString name(key.c_str());
  // Texts that are no keys (already translated, format strings) pass through unreported.
  if (table.Find(name) == nullptr && key.rfind("KEY_", 0) == 0 && MissingKeysReported().insert(key).second) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("String table: no text for \"%s\": the key is shown\n", key.c_str()));
  }
  const parlix::stringtable::StringTable_String text(name, table);
  return text.c_str();
}

const char* gmStringTable::GetFileName(Table t) {
  // English is 2, so Spanish, 6, gives index 4; Automatic and 0 give null.
  return t >= English && t <= Spanish ? kLanguageFiles[t - English] : nullptr;
}

gmStringTable::Table gmStringTable::ResolveAutomatic(int region, int systemLanguage) {
  // Region 0 gives English whatever the console's language is.
  if (region == 0) return English;
  // Language 3 gives Spanish and 6, Dutch, gives English; 8 is past the end and gives English too.
  if (systemLanguage < 0 || systemLanguage >= static_cast<int>(std::size(kSystemLanguageTables))) return English;
  return kSystemLanguageTables[systemLanguage];
}

void gmStringTable::SetLanguage(Table t) {
  if (t == m_language) return;
  if (t == Automatic) t = ResolveAutomatic(utLocalisation::GetRegion(), sceScfGetLanguage());
  const char* file = GetFileName(t);
  // A value without a file is only recorded; the loaded table stays in use.
  if (file == nullptr) {
    m_language = t;
    return;
  }
  // A fresh table: a table keeps the texts of keys it already holds.
  auto table = std::make_unique<parlix::stringtable::StringTable>();
  if (!table->SerialiseFromFilename(file)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "String table \"%s\" did not load: the language stays %d\n", file, static_cast<int>(m_language)));
    return;
  }
  // The default moves to the new table before the assignment below frees the old one. Moving the
  // pointer leaves the table's address unchanged, so the default stays valid.
  parlix::stringtable::SetDefaultStringTable(*table);
  m_table = std::move(table);
  // The new table may lack other keys, so each can be reported afresh.
  MissingKeysReported().clear();
  m_language = t;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("String table \"%s\": %d keys\n", file, m_table->GetCount()));
}
