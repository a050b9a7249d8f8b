// The registry of data-element factories by dictionary type word. Factories are static objects that enter
// themselves while the program's static initialisers run, so the registry is fixed storage: nothing is
// allocated before the heap starts.
#pragma once
#include "foundation/support/QOR_String.h"

#include <typeinfo>

template <class T>
class dbDataFactory {
 public:
  dbDataFactory();
  virtual ~dbDataFactory();
  dbDataFactory(const dbDataFactory&) = delete;
  dbDataFactory& operator=(const dbDataFactory&) = delete;

  // A new element of the factory's class; null from the base.
  virtual T* MakeObject() const { return nullptr; }

  // The factory registered under a type word (exact, case-sensitive), or null.
  static const dbDataFactory* Find(const char* typeWord, unsigned length);
  static const dbDataFactory* Find(const qorString& typeWord) { return Find(typeWord.data(), typeWord.size()); }
  // A new element for a type word, or null when the word names no type.
  static T* Make(const qorString& typeWord);
  // The type word recorded for a class, or null.
  static const char* GetTypeWord(const std::type_info& type);

  static int RegisteredCount();

  // Live factories.
  static int s_refs;

  struct RegistryEntry {
    char word[32];
    const dbDataFactory* factory;
  };
  struct NameEntry {
    const std::type_info* type;
    const char* word;
  };
  static constexpr int c_registryCapacity = 64;
  struct Registry {
    int count;
    RegistryEntry entries[c_registryCapacity];
  };
  struct NameRegistry {
    int count;
    NameEntry entries[c_registryCapacity];
  };
  // Present while any factory lives.
  static Registry* s_pRegistry;
  static NameRegistry* s_pNameRegistry;

 protected:
  // Enters (word, this); a word already present keeps its earlier factory.
  void Register(const char* typeWord);
  static void RegisterName(const std::type_info& type, const char* typeWord);
};

class dbData;
extern template class dbDataFactory<dbData>;
