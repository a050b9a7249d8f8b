// What the UI's screen and item factories hold per type name: a maker of one class, by its base.
#pragma once
#include <string>

template <class Base>
class feFactoryMethodBase {
 public:
  explicit feFactoryMethodBase(std::string type) : m_type(std::move(type)) {}
  virtual ~feFactoryMethodBase() = default;
  virtual Base* Create() = 0;
  const std::string& GetType() const { return m_type; }

 private:
  std::string m_type;
};

// Made under the class's own type name.
template <class Concrete, class Base>
class feFactoryMethod : public feFactoryMethodBase<Base> {
 public:
  feFactoryMethod() : feFactoryMethodBase<Base>(Concrete::Type) {}
  Base* Create() override { return new Concrete; }
};
