// Makes effects by their type name, for effect-group data and cloning. Each effect class has one static
// factory object whose constructor links it into a program-wide list; lookups take the first match.
#pragma once
#include "foundation/support/QOR_String.h"

class gxxEffectBase;

class gxxEffectFactory {
 public:
  // Links the factory at the front of the list; factories are never unlinked.
  gxxEffectFactory();
  virtual ~gxxEffectFactory();
  gxxEffectFactory(const gxxEffectFactory&) = delete;
  gxxEffectFactory& operator=(const gxxEffectFactory&) = delete;

  // A new effect of the factory's class, owned by the caller.
  virtual gxxEffectBase* CreateInstance() = 0;
  // The type name: the same string the class's GetEffectType returns.
  virtual const qorString& GetEffectName() = 0;

  // The first factory from the front whose name equals `name` exactly, or null.
  static gxxEffectFactory* Find(const char* name);
  // A new effect of the named type, or null when no factory has the name.
  static gxxEffectBase* Create(const char* name);
  static gxxEffectFactory* GetFirstFactory() { return s_firstFactory; }
  gxxEffectFactory* GetNextFactory() const { return m_next; }

 private:
  gxxEffectFactory* m_next;
  static gxxEffectFactory* s_firstFactory;
};

// The factory of effect class T, whose static `typeName` holds its type name:
//   class gxxSpriteFactory : public gxxEffectFactoryTemplate<gxxSprite> {};
template <class T>
class gxxEffectFactoryTemplate : public gxxEffectFactory {
 public:
  gxxEffectBase* CreateInstance() override { return new T; }
  const qorString& GetEffectName() override { return T::typeName; }
};
