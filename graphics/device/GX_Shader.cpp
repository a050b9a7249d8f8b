/*
 * Gives shaders their base behaviour: context sources report changes through one shared word, and
 * LoadContext does nothing unless overridden.
 */
#include "graphics/device/GX_Shader.h"

#include "graphics/device/GX_ShaderManager.h"

namespace {

const char* const kShaderDefaultName = "<unnamed shader>";

}  // namespace

gxShaderContextSourceBase::~gxShaderContextSourceBase() = default;

void gxShaderContextSourceBase::MarkChanged() const {
  g_shaderSourceChanges |= m_changeBit;
}

gxShader::gxShader() : m_name(kShaderDefaultName) {}

gxShader::~gxShader() = default;

void gxShader::AddContextSource(gxShaderContextSourceBase* source) {
  // Duplicates are not filtered, so a source added twice is listed twice.
  m_contextSources.push_back(source);
}

void gxShader::LoadContext() {}
