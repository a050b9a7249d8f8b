// The maker of one concrete UI class, registered under the class's own type name (`Concrete::Type`).
#pragma once
#include "game/ui/framework/FE_FactoryMethodBase.h"

template <class Concrete, class Base>
class feFactoryMethod : public feFactoryMethodBase<Base> {
 public:
  feFactoryMethod() : feFactoryMethodBase<Base>(Concrete::Type) {}
  Base* Create() override { return new Concrete; }
};
