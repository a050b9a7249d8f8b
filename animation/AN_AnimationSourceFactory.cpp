/*
 * Keeps the factories in a linked list threaded through the objects themselves, newest first, and
 * finds one by its exact type name.
 */
#include "animation/AN_AnimationSourceFactory.h"

// Constant-initialised, so that factories made by static initialisers in any order find it ready.
constinit anAnimationSourceFactory* anAnimationSourceFactory::s_firstFactory = nullptr;

anAnimationSourceFactory::anAnimationSourceFactory() : m_next(s_firstFactory) {
  s_firstFactory = this;
}

anAnimationSourceFactory::~anAnimationSourceFactory() {
  // Walks the links rather than the factories, so unlinking the head and unlinking a later factory
  // are the same assignment.
  for (anAnimationSourceFactory** link = &s_firstFactory; *link; link = &(*link)->m_next) {
    if (*link == this) {
      *link = m_next;
      return;
    }
  }
}

const anAnimationSourceFactory* anAnimationSourceFactory::Find(const qorString& type) {
  for (const anAnimationSourceFactory* factory = s_firstFactory; factory; factory = factory->m_next) {
    if (factory->GetSourceName() == type) return factory;
  }
  return nullptr;
}
