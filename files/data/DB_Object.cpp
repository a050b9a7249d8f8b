/*
 * Builds, copies and streams records whose values may be inherited through a chain of parents.
 * Reading a dictionary makes a type from its type words, Clone makes an independent copy, and
 * SerialiseDatabaseData streams the values in the field order that the file's dictionary entry
 * gives. Resolve must come after loading, since links are looked up by id in the database. Lookups
 * by label climb the chain nearest first, while lookup by index, the dictionary form and Resolve
 * stay with the object's own elements.
 */
#include "files/data/DB_Object.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_DataFactory.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/support/QOR_FatalError.h"

#include <iterator>
#include <memory>

// The label in front of an instance's id.
static const char* const c_objectIdLabel = "ObjectId:";

dbObject::dbObject() : m_parent(nullptr), m_id(0) {}

dbObject::~dbObject() {
  // The parent's destructor deletes its own parent in turn, so an object owns its whole chain and
  // two objects must not share a parent.
  delete m_parent;
  for (auto& entry : m_data) {
    delete entry.second;
  }
}

dbData* dbObject::GetData(const qorString& label) const {
  for (const dbObject* object = this; object != nullptr; object = object->m_parent) {
    auto it = object->m_data.find(label);
    if (it != object->m_data.end()) {
      return it->second;
    }
  }
  return nullptr;
}

dbData* dbObject::GetData(unsigned int index) const {
  if (index >= m_data.size()) {
    qorFatalErrorMinimal();
  }
  return std::next(m_data.begin(), index)->second;
}

void dbObject::SetParent(dbObject* parent) {
  int count = 0;
  for (const dbObject* object = parent; object != nullptr; object = object->m_parent) {
    // Refuses a loop, in which GetData and IsOfType could run forever, and a chain that is too
    // long: 100 objects from parent upwards pass, the 101st takes count over the limit. A null
    // parent skips the loop and clears the link.
    if (object == this || ++count > c_maxParentChain) {
      return;
    }
  }
  m_parent = parent;
}

bool dbObject::IsOfType(const qorString& name) const {
  for (const dbObject* object = this; object != nullptr; object = object->m_parent) {
    if (object->GetTypeName() == name) {
      return true;
    }
  }
  return false;
}

void dbObject::Store(DataMap& map, dbData* data) {
  auto [it, inserted] = map.emplace(data->GetLabel_Lexicon(), data);
  // The label is taken: the old element is deleted and the new one put in its place, so the map
  // owns what it is given.
  if (!inserted) {
    delete it->second;
    it->second = data;
  }
}

void dbObject::AddData(dbData* data) {
  Store(m_data, data);
}

dbObject* dbObject::Clone(unsigned int flags) const {
  const bool deepInfo = (flags & c_cloneDeepInfo) != 0;
  dbObject* clone = new dbObject;
  if (m_parent != nullptr) {
    if (flags & c_cloneFlatten) {
      // Ancestors nearer the root are copied later, so for a label on several of them the root-most wins.
      for (const dbObject* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
        for (const auto& entry : ancestor->m_data) {
          if (dbData* copy = entry.second->Clone(deepInfo)) {
            Store(clone->m_data, copy);
          }
        }
      }
    } else if (!(flags & c_cloneNoParent)) {
      dbObject* parent = m_parent->Clone(flags);
      clone->SetParent(parent);
      // SetParent refuses silently; the copied parent then has no owner and is deleted here.
      if (clone->m_parent != parent) {
        delete parent;
      }
    }
  }
  clone->m_id = m_id;
  clone->m_typeName = m_typeName;
  // Own elements go in last so that Store lets them replace flattened copies of the same label.
  for (const auto& entry : m_data) {
    if (dbData* copy = entry.second->Clone(deepInfo)) {
      Store(clone->m_data, copy);
    }
  }
  return clone;
}

void dbObject::SerialiseDatabaseData(pkSerialiser& serialiser, dbDatabase::FileDictionaryObject* entry, bool withBlock,
                                     bool flatten) {
  if (withBlock) {
    serialiser.BeginBlock(GetTypeName().c_str(), nullptr);
    serialiser.TextLabel(c_objectIdLabel);
    serialiser.Serialise(m_id);
    serialiser.TextNewLine();
  }
  if (entry != nullptr) {
    // The base type's fields precede this type's own in the stream. With a parent they go into it;
    // a flattened object has none and takes them itself. Neither call repeats the block or the id.
    if (m_parent != nullptr && entry->m_base != nullptr) {
      m_parent->SerialiseDatabaseData(serialiser, entry->m_base, false, false);
    } else if (flatten && entry->m_base != nullptr) {
      SerialiseDatabaseData(serialiser, entry->m_base, false, true);
    }
    for (const qorString& label : entry->m_fieldLabels) {
      if (!serialiser.Good()) {
        break;
      }
      if (dbData* data = GetData(label)) {
        data->SerialiseDatabaseData(serialiser);
      } else if (serialiser.Input()) {
        // Binary data has no line end to skip to, so the fields that follow could not be read in
        // step.
        if (serialiser.Binary()) {
          qorFatalBadData(serialiser.FileName().c_str(), serialiser.Tell(), "field the type does not have");
        }
        // A field the type no longer has: its line is skipped.
        char c = 0;
        do {
          serialiser.SerialiseData(&c, 1);
        } while (serialiser.Good() && c != '\n');
      }
    }
  }
  if (withBlock) {
    serialiser.EndBlock(GetTypeName().c_str());
  }
}

void dbObject::SerialiseDictionaryData(pkSerialiser& serialiser, dbDictionary* dictionary) {
  if (serialiser.Input()) {
    qorString typeName = serialiser.PeekBlockType();
    m_typeName.SetString(typeName);
    serialiser.BeginBlock(typeName.c_str(), nullptr);
    // An optional ":Base" word; anything else is the first field's type word and is read again.
    if (!serialiser.BlockEnded()) {
      int position = serialiser.Tell();
      qorString word;
      serialiser.Word(word);
      if (!word.empty() && word[0] == ':') {
        qorString baseName = word.substr(1);
        // This dictionary is searched first, so a type of that name here wins over one from
        // another dictionary.
        dbObject* base = dictionary != nullptr ? dictionary->GetObject(baseName) : nullptr;
        if (base == nullptr) {
          dbDictionary* owner = nullptr;
          base = dbDictionaryManager::GetObject(baseName, &owner);
          if (base != nullptr && dictionary != nullptr) {
            // Keep the base's dictionary loaded for as long as this type may be cloned.
            dictionary->ReferenceBaseDictionary(owner);
          }
        }
        SetParent(base);
      } else {
        serialiser.Seek(position);
      }
    }
    while (serialiser.Good() && !serialiser.BlockEnded()) {
      qorString typeWord;
      serialiser.Word(typeWord);
      // Owned here until stored: a fatal error in its data must not leave it behind.
      std::unique_ptr<dbData> data(dbDataFactory<dbData>::Make(typeWord));
      // An unknown type word adds no element; reading goes on with the next word.
      if (data == nullptr) {
        continue;
      }
      data->SerialiseDictionaryData(serialiser);
      Store(m_data, data.release());
    }
    serialiser.EndBlock(typeName.c_str());
    return;
  }

  serialiser.BeginBlock(GetTypeName().c_str(), nullptr);
  // Names the parent in the form the reading branch expects, a colon and the type name. Inherited
  // elements are left out, as the reader gets them back through the parent.
  if (m_parent != nullptr) {
    qorString base = ":" + m_parent->GetTypeName();
    serialiser.Word(base);
    serialiser.TextNewLine();
  }
  for (const auto& entry : m_data) {
    entry.second->SerialiseDictionaryData(serialiser);
  }
  serialiser.EndBlock(GetTypeName().c_str());
}

void dbObject::Resolve(const dbDatabase& database) {
  for (const auto& entry : m_data) {
    entry.second->Resolve(database);
  }
}
