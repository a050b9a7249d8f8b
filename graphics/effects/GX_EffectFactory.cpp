/*
 * Keeps the effect factories in a singly linked list threaded through the objects themselves, so
 * linking one allocates nothing. Creation by name is a linear search.
 */
#include "graphics/effects/GX_EffectFactory.h"

#include "graphics/effects/GX_EffectBase.h"

#include <cstring>

// Zero-initialised before any static factory links itself in.
gxxEffectFactory* gxxEffectFactory::s_firstFactory = nullptr;

gxxEffectFactory::gxxEffectFactory() : m_next(s_firstFactory) {
  // Only the address is stored: the name comes from a virtual function that the derived class has
  // not yet supplied during this constructor.
  s_firstFactory = this;
}

gxxEffectFactory::~gxxEffectFactory() = default;

gxxEffectFactory* gxxEffectFactory::Find(const char* name) {
  if (name == nullptr) return nullptr;
  for (gxxEffectFactory* factory = s_firstFactory; factory != nullptr; factory = factory->m_next) {
    // Of two factories with the same name, the one linked last is found.
    if (std::strcmp(factory->GetEffectName().c_str(), name) == 0) return factory;
  }
  return nullptr;
}

gxxEffectBase* gxxEffectFactory::Create(const char* name) {
  gxxEffectFactory* factory = Find(name);
  return factory != nullptr ? factory->CreateInstance() : nullptr;
}
