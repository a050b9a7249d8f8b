#include "graphics/device/GX_Shader_MeshVertexTween.h"

gxShader_MeshVertexTween::gxShader_MeshVertexTween() {
  SetName("MeshVertexTween");
  SetContextSize(kContextSize);
}

gxShader_MeshVertexTween::~gxShader_MeshVertexTween() = default;
