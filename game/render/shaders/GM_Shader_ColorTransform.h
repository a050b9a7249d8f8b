// the data-driven effects' colour-transform shader (its rows come with the effects; until then it uploads none).
#pragma once
#include "graphics/device/GX_Shader.h"

class gmShader_ColorTransform : public gxShader {
 public:
  gmShader_ColorTransform();
  ~gmShader_ColorTransform() override;

  void LoadContext() override;
};
