// Turns the type names of the UI data into objects: one maker per type name, the last registration of a
// name winning. A system holds one for items and one for screens.
#pragma once
#include "game/ui/framework/FE_FactoryMethod.h"

#include <map>
#include <string>

template <class Base>
class feFactory {
 public:
  feFactory() = default;
  // Deletes every method.
  virtual ~feFactory() {
    for (auto& entry : m_methods) delete entry.second;
  }
  feFactory(const feFactory&) = delete;
  feFactory& operator=(const feFactory&) = delete;

  // A new object of the class registered under the type, or null for an unknown type.
  virtual Base* Create(const std::string& type) {
    feFactoryMethodBase<Base>* method = GetMethod(type);
    return method != nullptr ? method->Create() : nullptr;
  }
  feFactoryMethodBase<Base>* GetMethod(const std::string& type) const {
    const auto at = m_methods.find(type);
    return at != m_methods.end() ? at->second : nullptr;
  }

  // Takes the method; one registered under the same type name before is deleted.
  void Register(feFactoryMethodBase<Base>* method) {
    auto [at, added] = m_methods.emplace(method->GetType(), method);
    if (!added) {
      delete at->second;
      at->second = method;
    }
  }
  // Registers the class under its type name.
  template <class Concrete>
  void Register() {
    Register(new feFactoryMethod<Concrete, Base>);
  }

 private:
  std::map<std::string, feFactoryMethodBase<Base>*> m_methods;
};
