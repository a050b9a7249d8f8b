// Skinning: up to 13 bone matrices blended per vertex.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_MeshEnvelope : public gxShader {
 public:
  static constexpr int kContextSize = 52;

  gxShader_MeshEnvelope();
  ~gxShader_MeshEnvelope() override;
};
