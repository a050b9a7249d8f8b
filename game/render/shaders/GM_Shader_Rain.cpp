#include "game/render/shaders/GM_Shader_Rain.h"

gmShader_Rain::gmShader_Rain() = default;

gmShader_Rain::~gmShader_Rain() = default;

void gmShader_Rain::LoadContext() {}
