// What a UI factory holds per type name: a maker of one class, by the base class it is made as (items or
// screens).
#pragma once
#include <string>

template <class Base>
class feFactoryMethodBase {
 public:
  explicit feFactoryMethodBase(std::string type) : m_type(std::move(type)) {}
  virtual ~feFactoryMethodBase() = default;
  feFactoryMethodBase(const feFactoryMethodBase&) = delete;
  feFactoryMethodBase& operator=(const feFactoryMethodBase&) = delete;

  // A new object of the class.
  virtual Base* Create() = 0;
  const std::string& GetType() const { return m_type; }

 private:
  std::string m_type;
};
