// Grass blades scattered around each vertex, thinning with distance.
// The shader's name, context size and sources; its context upload comes with the program that reads it.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_Grass : public gxShader {
 public:
  static constexpr int kContextSize = 56;

  gxShader_Grass();
  ~gxShader_Grass() override;
};
