// An int or float field of a caller's effect parameter block: the value held in one pointer-wide slot, as the
// effect reads it, with the slot's unused bytes kept clear.
#pragma once
#include "game/effects/parameters/GM_ParameterTypes.h"

#include <type_traits>

template <typename T>
class gmValueParameter {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, std::int32_t>, "an int or a float slot");

 public:
  gmValueParameter() : gmValueParameter(T()) {}
  gmValueParameter(T value) { *this = value; }  // NOLINT: a field initialised from its value
  gmValueParameter& operator=(T value) {
    if constexpr (std::is_same_v<T, float>)
      m_slot = gmFloatSlot(value);
    else
      m_slot = gmIntSlot(value);
    return *this;
  }

  T Get() const {
    if constexpr (std::is_same_v<T, float>)
      return m_slot.f;
    else
      return m_slot.i;
  }
  operator T() const { return Get(); }  // NOLINT: reads as its value

 private:
  gmParameterSlot m_slot;
};

using gmFloatParameter = gmValueParameter<float>;
using gmIntParameter = gmValueParameter<std::int32_t>;
