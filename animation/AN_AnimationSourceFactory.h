// Makes an empty source of one class by the class's type name: each source class has one factory, a
// program-wide object that puts itself at the head of the registry when it is made.
#pragma once
#include "animation/AN_FactoryRegistry.h"

class anAnimationSource;

class anAnimationSourceFactory : public anFactoryRegistry<anAnimationSourceFactory> {
 public:
  anAnimationSourceFactory() = default;
  // Leaves the registry (factories made for a while, as tests make them).
  virtual ~anAnimationSourceFactory() = default;

  virtual anAnimationSource* GetInstance() const = 0;
  // The same text as the class's GetSourceType().
  virtual const qorString& GetSourceName() const = 0;

  // The first factory from the head (the one made last) whose name equals the type exactly; null when none.
  static const anAnimationSourceFactory* Find(const qorString& type) {
    return FindByName(type, &anAnimationSourceFactory::GetSourceName);
  }
};

// The factory of source class T, whose type name is T::TypeName().
template <class T>
class anAnimationSourceFactoryTemplate : public anAnimationSourceFactory {
 public:
  anAnimationSource* GetInstance() const override { return new T; }
  const qorString& GetSourceName() const override { return T::TypeName(); }
};
