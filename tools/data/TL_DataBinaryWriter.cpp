/*
 * Converts text dictionaries and databases to binary by loading them through the engine and
 * serialising the loaded objects again. Each conversion reads the text file twice: once here for
 * its include names, which are rewritten to their binary names, and once by the engine's loader
 * for the contents. Output then follows a fixed order of version, include block and body. For a
 * database the body starts with a file dictionary, which has to be complete before any object is
 * written.
 */
#include "tools/data/TL_DataBinaryWriter.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace tlDataBinaryImpl {

// Returns false so that a caller can set the message and leave in one statement; a null `error`
// drops the message.
bool Fail(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

// The include block of a text file, as the file names it.
bool ReadIncludes(const std::string& textName, std::vector<std::string>& includes) {
  pkTextFileInputStream stream(textName.c_str());
  if (!stream.Good()) return false;
  pkSerialiser serialiser(stream);
  unsigned int version = 0;
  // Read only to move past it; the writers put the current c_version in the output instead.
  serialiser.Serialise(version);
  serialiser.TextNewLine();
  serialiser.BeginBlock(dbDictionary::c_includeHeader.c_str(), nullptr);
  // Good() is tested as well as the block's end, so a file that breaks off inside the block ends
  // the loop, and the final Good() reports it.
  while (serialiser.Good() && !serialiser.BlockEnded()) {
    qorString name;
    serialiser.StringData(name);
    serialiser.TextNewLine();
    if (serialiser.Good()) includes.push_back(tlDataBinary::BinaryName(name.c_str()));
  }
  serialiser.EndBlock(dbDictionary::c_includeHeader.c_str());
  return serialiser.Good();
}

// Mirrors the order ReadIncludes reads in: version, then one name per line inside the include
// block.
void WriteHead(tsWritingSerialiser& out, unsigned int version, const std::vector<std::string>& includes) {
  out.Serialise(version);
  out.TextNewLine();
  out.BeginBlock(dbDictionary::c_includeHeader.c_str(), nullptr);
  for (const std::string& include : includes) {
    qorString name = include.c_str();
    out.StringData(name);
    out.TextNewLine();
  }
  out.EndBlock(dbDictionary::c_includeHeader.c_str());
  out.TextNewLine();
}

// Each type after its base, when the base is one of this dictionary's types.
void WriteType(tsWritingSerialiser& out, dbDictionary& dictionary, dbObject* type, std::set<dbObject*>& written) {
  // Marking the type before going to its base means each is written once. If B derives from A and
  // B comes first, A and B are written now, and A is skipped when the caller's loop reaches it.
  if (!written.insert(type).second) return;
  dbObject* base = type->GetParent();
  // Comparing pointers, not just names, keeps out a base that this dictionary's lookup does not
  // yield as the same object.
  if (base != nullptr && dictionary.GetObject(base->GetTypeName()) == base) WriteType(out, dictionary, base, written);
  type->SerialiseDictionaryData(out, &dictionary);
}

// The file dictionary of a database: one entry per type its objects use, bases first, each listing the
// type's own fields.
class FileDictionary {
 public:
  // Gives the entry for a type, making it on first use. The recursion finishes the base before the
  // type joins m_order, which is what puts bases first. Returned pointers stay good as long as
  // this object lives, since the map owns the entries through unique_ptr.
  dbDatabase::FileDictionaryObject* Entry(const dbObject* type) {
    auto found = m_entries.find(type);
    if (found != m_entries.end()) return found->second.get();
    dbDatabase::FileDictionaryObject* base = type->GetParent() != nullptr ? Entry(type->GetParent()) : nullptr;
    auto entry = std::make_unique<dbDatabase::FileDictionaryObject>();
    entry->m_base = base;
    for (int i = 0; i < type->GetNumDataElements(); ++i)
      entry->m_fieldLabels.push_back(type->GetData(static_cast<unsigned int>(i))->GetLabel());
    dbDatabase::FileDictionaryObject* kept = entry.get();
    m_entries.emplace(type, std::move(entry));
    m_order.push_back(type);
    return kept;
  }

  void Write(tsWritingSerialiser& out) {
    out.BeginBlock(dbDatabase::c_fileDictionaryHeader.c_str(), nullptr);
    // Goes by m_order because the map is sorted by pointer, an order that could change between
    // runs and put a type ahead of its base.
    for (const dbObject* type : m_order) {
      out.BeginBlock(type->GetTypeName().c_str(), nullptr);
      if (type->GetParent() != nullptr) {
        // The colon marks the base line: a type derived from Prop starts with ":Prop", and its
        // field labels follow.
        qorString base = ":" + type->GetParent()->GetTypeName();
        out.StringData(base);
        out.TextNewLine();
      }
      for (qorString label : m_entries[type]->m_fieldLabels) {
        out.StringData(label);
        out.TextNewLine();
      }
      out.EndBlock(type->GetTypeName().c_str());
    }
    out.EndBlock(dbDatabase::c_fileDictionaryHeader.c_str());
  }

 private:
  std::map<const dbObject*, std::unique_ptr<dbDatabase::FileDictionaryObject>> m_entries;
  // Types in the order their entries were finished; Entry adds to this and to m_entries together,
  // so each type here has an entry.
  std::vector<const dbObject*> m_order;
};

}  // namespace tlDataBinaryImpl

// Only the ending is replaced, so "a/b.tmd" becomes "a/b.bmd". The helper returns an empty string
// for no match, which the loop takes as a cue to try the next form.
std::string tlDataBinary::BinaryName(const std::string& textName) {
  const auto replaced = [&](const std::string& from, const std::string& to) {
    // Wraps round when the name is shorter than the ending, but the size test comes first and `at`
    // is then not used.
    const std::size_t at = textName.size() - from.size();
    return textName.size() >= from.size() && textName.compare(at, from.size(), from) == 0 ? textName.substr(0, at) + to
                                                                                          : std::string();
  };
  const std::pair<std::string, std::string> forms[] = {
      {dbDictionary::c_textFileExtension.c_str(), dbDictionary::c_binaryFileExtension.c_str()},
      {dbDatabase::c_textFileExtension.c_str(), dbDatabase::c_binaryFileExtension.c_str()}};
  for (const auto& [from, to] : forms) {
    const std::string name = replaced(from, to);
    if (!name.empty()) return name;
  }
  return textName;
}

// `binary` is assigned only on success, so a failure leaves the caller's string as it was.
bool tlDataBinary::WriteDictionary(const std::string& textName, std::string& binary, std::string* error) {
  using namespace tlDataBinaryImpl;
  std::vector<std::string> includes;
  if (!ReadIncludes(textName, includes)) return Fail(error, textName + ": cannot be read");
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary(textName.c_str());
  if (dictionary == nullptr) return Fail(error, textName + ": does not load as a dictionary");
  tsWritingSerialiser out(true);
  WriteHead(out, dbDictionary::c_version, includes);
  out.BeginBlock(dbDictionary::c_blockHeader.c_str(), nullptr);
  std::set<dbObject*> written;
  for (dbObject* type = dictionary->GetFirstObject(); type != nullptr; type = dictionary->GetNextObject())
    WriteType(out, *dictionary, type, written);
  out.EndBlock(dbDictionary::c_blockHeader.c_str());
  // Released only after the last type is serialised, since the types are reached through the
  // dictionary.
  dbDictionaryManager::ReleaseDictionary(dictionary);
  binary = out.Bytes();
  return true;
}

// Works in two passes: the first finds each object's type and builds the file dictionary, the
// second writes. A missing type is therefore found before any output exists, and `binary` is left
// alone.
bool tlDataBinary::WriteDatabase(const std::string& textName, std::string& binary, std::string* error) {
  using namespace tlDataBinaryImpl;
  std::vector<std::string> includes;
  if (!ReadIncludes(textName, includes)) return Fail(error, textName + ": cannot be read");
  dbDatabase database;
  if (!database.Open(textName.c_str(), false)) return Fail(error, textName + ": does not load as a database");
  FileDictionary fileDictionary;
  // Pairs each object with its type's entry, so the second pass needs no lookup; both pointers
  // rely on `database` and `fileDictionary` outliving the loop that writes them.
  std::vector<std::pair<dbObject*, dbDatabase::FileDictionaryObject*>> objects;
  for (dbObject* object = database.GetFirstObjectNI(); object != nullptr; object = database.GetNextObjectNI(object)) {
    const dbObject* type = dbDictionaryManager::GetObject(object->GetTypeName());
    if (type == nullptr) return Fail(error, textName + ": an object's type has no dictionary");
    objects.emplace_back(object, fileDictionary.Entry(type));
  }
  tsWritingSerialiser out(true);
  WriteHead(out, dbDatabase::c_version, includes);
  fileDictionary.Write(out);
  out.BeginBlock(dbDatabase::c_instanceHeader.c_str(), nullptr);
  // Each object is written against the entry that describes its type in the file dictionary just
  // written.
  for (auto& [object, entry] : objects) object->SerialiseDatabaseData(out, entry, true, false);
  out.EndBlock(dbDatabase::c_instanceHeader.c_str());
  binary = out.Bytes();
  return true;
}
