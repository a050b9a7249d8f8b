#include "game/render/shaders/GM_Shader_ColorTransform.h"

gmShader_ColorTransform::gmShader_ColorTransform() = default;

gmShader_ColorTransform::~gmShader_ColorTransform() = default;

void gmShader_ColorTransform::LoadContext() {}
