/*
 * Keeps two fixed tables for an element class: type word to factory, and class to type word. The
 * first live factory attaches and empties both, later ones only raise the count, and the last to
 * go detaches them, after which lookups answer null. Entries are found by linear scan, and a full
 * table or an overlong word ends in a fatal error.
 */
#include "files/data/DB_DataFactory.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_TypeInfoRef.h"
#include "foundation/support/QOR_FatalError.h"

#include <cstring>

namespace dbDataFactoryStorage {

// Function-local so that they exist whichever static initialiser registers first.
template <class R>
R& Storage() {
  // The tables are plain aggregates with no destructor, so they stay usable while static factories
  // are destroyed at exit.
  static R storage;
  return storage;
}

}  // namespace dbDataFactoryStorage

// These three members are constant-initialised, so no static initialiser can reset what an earlier
// factory has set up.
template <class T>
int dbDataFactory<T>::s_refs = 0;
template <class T>
typename dbDataFactory<T>::Registry* dbDataFactory<T>::s_pRegistry = nullptr;
template <class T>
typename dbDataFactory<T>::NameRegistry* dbDataFactory<T>::s_pNameRegistry = nullptr;

template <class T>
dbDataFactory<T>::dbDataFactory() {
  if (s_refs == 0) {
    s_pRegistry = &dbDataFactoryStorage::Storage<Registry>();
    s_pNameRegistry = &dbDataFactoryStorage::Storage<NameRegistry>();
    // Zeroing matters when all factories have gone and a new one arrives: the storage still holds
    // entries of the dead ones.
    s_pRegistry->count = 0;
    s_pNameRegistry->count = 0;
  }
  ++s_refs;
}

template <class T>
dbDataFactory<T>::~dbDataFactory() {
  --s_refs;
  if (s_refs <= 0) {
    s_refs = 0;
    s_pRegistry = nullptr;
    s_pNameRegistry = nullptr;
    return;
  }
  // A factory that goes early takes its entry with it, so the registry never points at a dead factory.
  Registry& registry = *s_pRegistry;
  for (int i = 0; i < registry.count; ++i) {
    if (registry.entries[i].factory == this) {
      // Closing the gap keeps registration order: with count 4 and i 1, entries 2 and 3 move to 1
      // and 2, and count becomes 3.
      for (int j = i + 1; j < registry.count; ++j) {
        registry.entries[j - 1] = registry.entries[j];
      }
      --registry.count;
      break;
    }
  }
}

template <class T>
void dbDataFactory<T>::Register(const char* typeWord) {
  Registry& registry = *s_pRegistry;
  std::size_t length = std::strlen(typeWord);
  // The word needs room for its terminator, so 31 characters fit and 32 do not.
  if (length >= sizeof(RegistryEntry::word)) {
    qorFatalErrorMinimal();
  }
  if (Find(typeWord, static_cast<unsigned>(length)) != nullptr) {
    return;
  }
  if (registry.count >= c_registryCapacity) {
    qorFatalErrorMinimal();
  }
  RegistryEntry& entry = registry.entries[registry.count++];
  std::memcpy(entry.word, typeWord, length + 1);
  entry.factory = this;
}

template <class T>
void dbDataFactory<T>::RegisterName(const std::type_info& type, const char* typeWord) {
  if (s_pNameRegistry == nullptr) {
    return;
  }
  NameRegistry& names = *s_pNameRegistry;
  for (int i = 0; i < names.count; ++i) {
    if (dbTypeInfoRef(*names.entries[i].type) == dbTypeInfoRef(type)) {
      return;  // a class keeps the word it was first entered with
    }
  }
  if (names.count >= c_registryCapacity) {
    qorFatalErrorMinimal();
  }
  // Both pointers are stored as they are, unlike the copied word in Register, so the text must
  // outlive the table.
  names.entries[names.count++] = NameEntry{&type, typeWord};
}

template <class T>
const dbDataFactory<T>* dbDataFactory<T>::Find(const char* typeWord, unsigned length) {
  // The factories are static objects of the data elements' file: a program that looks types up has them.
  dbData::LinkMe();
  if (s_pRegistry == nullptr) {
    return nullptr;
  }
  const Registry& registry = *s_pRegistry;
  for (int i = 0; i < registry.count; ++i) {
    const RegistryEntry& entry = registry.entries[i];
    // The word must also end at length: "Lo" with length 2 fails against "Long" because word[2] is
    // 'n'. The memchr test rejects a query with a 0 byte inside, where strncmp would stop early.
    if (std::strncmp(entry.word, typeWord, length) == 0 && entry.word[length] == '\0' &&
        std::memchr(typeWord, 0, length) == nullptr) {
      return entry.factory;
    }
  }
  return nullptr;
}

template <class T>
T* dbDataFactory<T>::Make(const qorString& typeWord) {
  const dbDataFactory* factory = Find(typeWord);
  return factory != nullptr ? factory->MakeObject() : nullptr;
}

template <class T>
const char* dbDataFactory<T>::GetTypeWord(const std::type_info& type) {
  if (s_pNameRegistry == nullptr) {
    return nullptr;
  }
  const NameRegistry& names = *s_pNameRegistry;
  for (int i = 0; i < names.count; ++i) {
    if (dbTypeInfoRef(*names.entries[i].type) == dbTypeInfoRef(type)) {
      return names.entries[i].word;
    }
  }
  return nullptr;
}

template <class T>
int dbDataFactory<T>::RegisteredCount() {
  return s_pRegistry != nullptr ? s_pRegistry->count : 0;
}

// The member bodies are visible only here, so any other element class needs its own instantiation
// in this place.
template class dbDataFactory<dbData>;
