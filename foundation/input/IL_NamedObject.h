// A name shared by the input library's inputs, peripherals and ports.
#pragma once
#include "foundation/support/QOR_String.h"

class ilNamedObject {
 public:
  explicit ilNamedObject(const qorString& name) : m_name(name) {}
  qorString Name() const { return m_name; }

 protected:
  ~ilNamedObject() = default;

 private:
  qorString m_name;
};
