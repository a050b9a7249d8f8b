/*
 * Keeps the living channel factories in a singly linked list, which the constructor and destructor
 * edit and Find searches.
 */
#include "animation/AN_AnimationChannelFactory.h"

// Constant-initialised, so that factories made by static initialisers in any order find it ready.
constinit anAnimationChannelFactory* anAnimationChannelFactory::s_firstFactory = nullptr;

anAnimationChannelFactory::anAnimationChannelFactory() : next(s_firstFactory) {
  s_firstFactory = this;
}

anAnimationChannelFactory::~anAnimationChannelFactory() {
  // Walks the links, not the factories, so removing the head takes the same assignment as removing
  // a later entry.
  for (anAnimationChannelFactory** link = &s_firstFactory; *link != nullptr; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      return;
    }
  }
}

const anAnimationChannelFactory* anAnimationChannelFactory::Find(const qorString& type) {
  for (const anAnimationChannelFactory* factory = s_firstFactory; factory != nullptr; factory = factory->next) {
    if (factory->GetChannelName() == type) return factory;
  }
  return nullptr;
}
