// Reading the weather's typed fields from data objects, and blending values by weight.
//   ReadWriteBrindleData(object, value, key, default, direction): the value of the element named by the key,
//       through the getter of the value's type, or the default when the object has no such element. The
//       direction is accepted; every call reads.
//   GetBrindleData(object, value, key, default): the same for the weather's enumerations (the enum getter).
//   Blend(weight, accumulator, value): adds value x weight to the accumulator; an int is summed in floating
//       point and truncated toward zero, a colour component by component.
#pragma once
#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "game/environment/weather/GM_WeatherTypes.h"
#include "graphics/device/GX_Color.h"

#include <type_traits>

namespace gmWeatherBrindleDataImpl {

template <typename T>
struct IsWeatherEnum : std::false_type {};
template <> struct IsWeatherEnum<gmBlurType> : std::true_type {};
template <> struct IsWeatherEnum<gmFogType> : std::true_type {};
template <> struct IsWeatherEnum<gmGroundMistType> : std::true_type {};
template <> struct IsWeatherEnum<gmLensFilterType> : std::true_type {};
template <> struct IsWeatherEnum<gmMistType> : std::true_type {};
template <> struct IsWeatherEnum<gmRainType> : std::true_type {};
template <> struct IsWeatherEnum<gmSkyType> : std::true_type {};
template <> struct IsWeatherEnum<gmSnowType> : std::true_type {};
template <> struct IsWeatherEnum<gmWindType> : std::true_type {};

}  // namespace gmWeatherBrindleDataImpl

template <typename T>
void GetBrindleData(dbObject* object, T& value, const qorString& key, const T& dflt) {
  static_assert(gmWeatherBrindleDataImpl::IsWeatherEnum<T>::value, "GetBrindleData reads the weather's enumerations");
  dbData* data = object != nullptr ? object->GetData(key) : nullptr;
  value = data != nullptr ? static_cast<T>(data->GetDataEnum()) : dflt;
}

template <typename T>
void ReadWriteBrindleData(dbObject* object, T& value, const qorString& key, const T& dflt,
                          ReadOrWriteBrindleDatabase /*direction*/) {
  if constexpr (gmWeatherBrindleDataImpl::IsWeatherEnum<T>::value) {
    GetBrindleData(object, value, key, dflt);
  } else {
    dbData* data = object != nullptr ? object->GetData(key) : nullptr;
    if (data == nullptr) {
      value = dflt;
    } else if constexpr (std::is_same_v<T, int>) {
      value = data->GetDataLong();
    } else if constexpr (std::is_same_v<T, float>) {
      value = data->GetDataFloat();
    } else if constexpr (std::is_same_v<T, bool>) {
      value = data->GetDataBool();
    } else if constexpr (std::is_same_v<T, qorString>) {
      value = data->GetDataString();
    } else if constexpr (std::is_same_v<T, mlVector3D>) {
      value = data->GetDataVector();
    } else if constexpr (std::is_same_v<T, gxColor>) {
      value = data->GetDataColor();
    } else {
      static_assert(!sizeof(T), "no getter for this type");
    }
  }
}

template <typename T>
void Blend(float weight, T& accumulator, T value);

template <>
inline void Blend<float>(float weight, float& accumulator, float value) {
  accumulator += value * weight;
}

// Summed in floating point and truncated toward zero; a sum beyond the range of int stops at its end.
template <>
inline void Blend<int>(float weight, int& accumulator, int value) {
  const float sum = static_cast<float>(accumulator) + static_cast<float>(value) * weight;
  if (!(sum > -2147483648.0f)) {
    accumulator = sum != sum ? 0 : -2147483647 - 1;
  } else if (sum >= 2147483648.0f) {
    accumulator = 2147483647;
  } else {
    accumulator = static_cast<int>(sum);
  }
}

template <>
inline void Blend<gxColor>(float weight, gxColor& accumulator, gxColor value) {
  Blend<float>(weight, accumulator.a, value.a);
  Blend<float>(weight, accumulator.r, value.r);
  Blend<float>(weight, accumulator.g, value.g);
  Blend<float>(weight, accumulator.b, value.b);
}
