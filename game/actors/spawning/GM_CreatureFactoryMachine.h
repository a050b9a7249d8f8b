// The factory entry of one creature class T, built from a data object.
#pragma once
#include "game/actors/spawning/GM_CreatureFactoryMachineBase.h"

template <class T>
class gmCreatureFactoryMachine : public gmCreatureFactoryMachineBase {
 public:
  gmCreatureBase* MakeObject(dbObject* object) const override { return new T(object); }
  const std::type_info& GetType() const override { return typeid(T); }
};
