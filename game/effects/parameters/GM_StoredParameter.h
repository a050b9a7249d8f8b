// A vector or orientation field of a caller's effect parameter block: one pointer-wide slot that points at the
// field's own 16-byte store, so that the block is laid out as the slots of its actual list and the effect
// reads the value the caller last wrote. Copies copy the value; each field keeps its own store.
#pragma once
#include "game/effects/parameters/GM_ParameterTypes.h"

#include <memory>

template <typename T>
class gmStoredParameter {
 public:
  gmStoredParameter() : m_store(new T()) {}
  gmStoredParameter(const T& value) : m_store(new T(value)) {}  // NOLINT: a field initialised from its value
  gmStoredParameter(const gmStoredParameter& other) : m_store(new T(*other.m_store)) {}
  gmStoredParameter& operator=(const gmStoredParameter& other) {
    *m_store = *other.m_store;
    return *this;
  }
  gmStoredParameter& operator=(const T& value) {
    *m_store = value;
    return *this;
  }
  ~gmStoredParameter() { delete m_store; }

  const T& Get() const { return *m_store; }
  operator const T&() const { return *m_store; }  // NOLINT: reads as its value
  const T* operator->() const { return m_store; }

 private:
  T* m_store;
};
