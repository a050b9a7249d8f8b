// The creator of one concrete port class under a fixed name. Creators are static objects: the name is kept
// as a C string so that constructing one allocates nothing.
#pragma once
#include "foundation/input/IL_PortCreatorBase.h"
#include "foundation/support/QOR_String.h"

template <typename PortClass>
class ilPortCreator : public ilPortCreatorBase {
 public:
  explicit ilPortCreator(const char* name) : m_name(name) {}
  ilPort* Create(ilPortID id, ilPeripheralType type) const override {
    return new PortClass(id, qorString(m_name), type);
  }

 private:
  const char* m_name;
};
