// The game's one localised string table: loads the file of the chosen language and makes it the default
// table that every UI text is looked up in. Created by the game shell at start-up.
#pragma once
#include "files/ST_StringTable.h"

#include <memory>
#include <string>

class gmStringTable {
 public:
  enum Table : int {
    Automatic = 1,  // from the region and the console's system language
    English = 2,
    French = 3,
    German = 4,
    Italian = 5,
    Spanish = 6,
  };

  // Registers the instance and applies the table asked for.
  explicit gmStringTable(Table requested);
  // Frees the table; the default table goes back to the built-in one while it is this one.
  ~gmStringTable();
  gmStringTable(const gmStringTable&) = delete;
  gmStringTable& operator=(const gmStringTable&) = delete;

  // Chooses and loads a language; the current one loads nothing. A language file that cannot be read leaves
  // language and table as they were, with a debug line.
  void SetLanguage(Table t);
  Table GetLanguage() const { return m_language; }
  const parlix::stringtable::StringTable& GetTable() const { return *m_table; }

  // The file of a language 2 to 6, or null.
  static const char* GetFileName(Table t);
  // What automatic resolves to for a region and a console system language.
  static Table ResolveAutomatic(int region, int systemLanguage);

  static gmStringTable* GetInstance() { return s_instance; }

  // The key's text in the default string table; a missing key shows as itself, an empty key gives "". The first
  // time a "KEY_" the table lacks is asked for, a debug line names it.
  static std::string Translate(const std::string& key);

 private:
  std::unique_ptr<parlix::stringtable::StringTable> m_table;
  Table m_language = static_cast<Table>(0);

  static gmStringTable* s_instance;
};
