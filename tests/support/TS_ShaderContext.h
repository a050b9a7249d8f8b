// A shader's context upload caught in a list of the test's own: the data it sent and the VU1 address.
// Header-only.
#pragma once
#include "graphics/device/GX_Shader.h"
#include "tests/support/TS_TaskBuffer.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace ts {

struct SentContext {
  std::vector<float> floats;  // empty when the shader sent nothing
  std::uint32_t address = 0;

  std::uint32_t Word(std::uint32_t qw, int word) const {
    return std::bit_cast<std::uint32_t>(floats[4 * qw + static_cast<std::uint32_t>(word)]);
  }
};

// Gives the shader context slot 60 and loads its context (one transfer packet at most).
inline SentContext LoadShaderContext(gxShader& shader) {
  TaskBuffer buffer;
  shader.SetContextSlot(60);
  shader.LoadContext();
  SentContext sent;
  if (buffer.Used() == 0) return sent;
  sent.address = buffer.words[3] & 0x3FF;
  const auto* data = reinterpret_cast<const float*>(buffer.words + 4);
  sent.floats.assign(data, data + 4 * (buffer.Used() - 1));
  return sent;
}

}  // namespace ts
