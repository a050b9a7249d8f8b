// the weather effects' rain shader (its rows come with the weather effects; until then it uploads none).
#pragma once
#include "graphics/device/GX_Shader.h"

class gmShader_Rain : public gxShader {
 public:
  gmShader_Rain();
  ~gmShader_Rain() override;

  void LoadContext() override;
};
