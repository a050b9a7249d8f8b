// One effect's data block in memory, as an effect group writes and reads it: opened with the effect's type
// name, the effect's data, closed. Header-only.
#pragma once
#include "files/PK_Serialiser.h"
#include "graphics/effects/GX_EffectBase.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <string>

namespace ts {

inline std::string WriteEffectBlock(gxxEffectBase& effect, bool binary) {
  tsWritingSerialiser s(binary);
  s.BeginBlock(effect.GetEffectType(), nullptr);
  effect.SerialiseData(s);
  s.EndBlock(pkSerialiser::c_defaultComment);
  return s.Bytes();
}

// False when the serialiser went bad on the way.
inline bool ReadEffectBlock(const std::string& bytes, bool binary, gxxEffectBase& effect) {
  SerialiserReader s(bytes, binary);
  s->BeginBlock(effect.GetEffectType(), nullptr);
  effect.SerialiseData(*s);
  s->EndBlock(pkSerialiser::c_defaultComment);
  return s->Good();
}

}  // namespace ts
