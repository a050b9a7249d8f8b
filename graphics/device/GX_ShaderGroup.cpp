/*
 * Stores shader pointers in the order they were added, with one shader block per vertex format.
 * AddShader only appends, so the index FindShader gives for a shader stays the same as the group
 * grows.
 */
#include "graphics/device/GX_ShaderGroup.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

gxShaderGroup* g_shaderGroupForDualTransform = nullptr;
unsigned int g_shadersForTrackPCT = 0;
unsigned int g_shadersForTrackPNT = 0;
unsigned int g_shadersForTrackDualPCT = 0;
unsigned int g_shadersForTrackDualPNT = 0;

gxShaderGroup::gxShaderGroup() : m_shaders{}, m_formatBlocks{} {}

int gxShaderGroup::AddShader(gxShader* shader) {
  if (m_shaderCount == kMaximumShaders) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxShaderGroup::AddShader: more than %d shaders\n", kMaximumShaders));
    qorFatalErrorMinimal();
  }
  m_shaders[m_shaderCount++] = shader;
  // The new shader's own index is one less than this count.
  return m_shaderCount;
}

int gxShaderGroup::FindShader(const gxShader* shader) const {
  for (int i = 0; i < m_shaderCount; ++i) {
    if (m_shaders[i] == shader) return i;
  }
  return m_shaderCount;
}

void gxShaderGroup::SetVertexFormatShaderBlock(gxVertexFormat format, unsigned int block) {
  // The unsigned cast turns a negative format into a large value, so one comparison rejects both
  // ends of the range.
  if (static_cast<unsigned>(format) >= static_cast<unsigned>(kVertexFormatCount)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxShaderGroup::SetVertexFormatShaderBlock: vertex format %d is outside 0..31\n", static_cast<int>(format)));
    qorFatalErrorMinimal();
  }
  m_formatBlocks[format] = block;
}

unsigned int gxShaderGroup::GetVertexFormatShaderBlock(gxVertexFormat format) const {
  // Unlike the setter, a format out of range is not fatal here: it reads as block 0, whose count
  // bits name no active shaders.
  return static_cast<unsigned>(format) < static_cast<unsigned>(kVertexFormatCount) ? m_formatBlocks[format] : 0u;
}
