// Makes an empty channel of one type by the type's name: one program-wide factory per channel type, linked
// at the head of the registry when it is made.
#pragma once
#include "animation/AN_FactoryRegistry.h"

class anAnimationChannel;

class anAnimationChannelFactory : public anFactoryRegistry<anAnimationChannelFactory> {
 public:
  anAnimationChannelFactory() = default;
  // Leaves the registry (factories made for a while, as tests make them).
  virtual ~anAnimationChannelFactory() = default;

  // A new channel with default fields.
  virtual anAnimationChannel* GetInstance() const = 0;
  // The same text as the channel's GetChannelType().
  virtual const qorString& GetChannelName() const = 0;

  // The first factory from the head whose name equals the type exactly; null when none.
  static const anAnimationChannelFactory* Find(const qorString& type) {
    return FindByName(type, &anAnimationChannelFactory::GetChannelName);
  }
};

// The factory of channel class T, whose type name is T::TypeName().
template <class T>
class anAnimationChannelFactoryTemplate : public anAnimationChannelFactory {
 public:
  anAnimationChannel* GetInstance() const override { return new T; }
  const qorString& GetChannelName() const override { return T::TypeName(); }
};
