#include "graphics/effects/GX_DynamicGrid.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_DMATools.h"
#include "graphics/effects/GX_OceanSimulation.h"

#include <algorithm>

namespace {

// Every byte 128: R, G, B and A of 1.0 in GS terms, leaving the texture unmodulated.
constexpr std::uint32_t kUnmodulated = 0x80808080;
// Texture coordinates sample texel centres of the 64-texel tile; the finest grid repeats it 8 times.
constexpr float kTexelCentre = 1.0f / 128.0f;
constexpr int kRepeatedGridQuads = 64;
constexpr float kRepeatedGridScale = 8.0f;

}  // namespace

gxDynamicGrid::gxDynamicGrid(mlVector4D* vertices, int n, int stride) : m_stripVertexCount(2 * n * (n + 1)) {
  const int entries = (n + 1) * stride;
  m_colours = gxxWaterInternal_CreateArrayDMA<std::uint32_t>(entries);
  m_textureCoordinates = gxxWaterInternal_CreateArrayDMA<mlVector2D>(entries);
  // The chain sends whole quadwords, so the columns past n in each row go too: give them defined values.
  std::fill(m_colours, m_colours + entries, kUnmodulated);
  std::fill(m_textureCoordinates, m_textureCoordinates + entries, mlVector2D(0.0f, 0.0f));
  for (int r = 0; r <= n; ++r) {
    for (int c = 0; c <= n; ++c) {
      const int element = r * stride + c;
      const float u = static_cast<float>(c) / static_cast<float>(n);
      const float v = static_cast<float>(r) / static_cast<float>(n);
      vertices[element].x = u;
      vertices[element].y = v;
      vertices[element].z = 0.0f;
      m_textureCoordinates[element] = n == kRepeatedGridQuads
                                          ? mlVector2D(kRepeatedGridScale * u, kRepeatedGridScale * v)
                                          : mlVector2D(u + kTexelCentre, v + kTexelCentre);
    }
  }
  // Built in place: exactly the chain's size.
  m_packetWords = gxDMATools::GetGridChainWords(n + 1, n + 1, true, true);
  m_packet = gxxWaterInternal_CreateArrayDMA<std::uint32_t>(m_packetWords);
  gxDMATools::SendVertexDataToVU1FromGrid(m_packet, m_packetWords, vertices, nullptr, m_colours, m_textureCoordinates,
                                          n + 1, stride, n + 1);
}

gxDynamicGrid::~gxDynamicGrid() {
  gxxWaterInternal_DeleteArrayDMA(m_colours);
  gxxWaterInternal_DeleteArrayDMA(m_textureCoordinates);
  gxxWaterInternal_DeleteArrayDMA(m_packet);
}
