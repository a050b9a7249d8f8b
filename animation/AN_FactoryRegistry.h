// The registry that a kind of factory (sources, channels) keeps of itself: every factory links itself at the
// head of one list when it is made (static initialisers, in any order) and leaves it when it goes.
#pragma once
#include "foundation/support/QOR_String.h"

template <class Factory>
class anFactoryRegistry {
 public:
  anFactoryRegistry(const anFactoryRegistry&) = delete;
  anFactoryRegistry& operator=(const anFactoryRegistry&) = delete;

  static const Factory* GetFirst() { return static_cast<const Factory*>(s_firstFactory); }
  const Factory* GetNext() const { return static_cast<const Factory*>(m_next); }

 protected:
  anFactoryRegistry() : m_next(s_firstFactory) { s_firstFactory = this; }
  ~anFactoryRegistry() {
    for (anFactoryRegistry** link = &s_firstFactory; *link != nullptr; link = &(*link)->m_next) {
      if (*link == this) {
        *link = m_next;
        return;
      }
    }
  }

  // The first factory from the head (the one made last) whose name equals the type exactly; null when none.
  template <class Name>
  static const Factory* FindByName(const qorString& type, Name name) {
    for (const anFactoryRegistry* entry = s_firstFactory; entry != nullptr; entry = entry->m_next) {
      const auto* factory = static_cast<const Factory*>(entry);
      if ((factory->*name)() == type) return factory;
    }
    return nullptr;
  }

 private:
  anFactoryRegistry* m_next;
  // Constant-initialised, so that factories made by static initialisers in any order find it ready.
  static inline constinit anFactoryRegistry* s_firstFactory = nullptr;
};
