// Lines transformed and clipped through model to clip space.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_LineClip : public gxShader {
 public:
  static constexpr int kContextSize = 4;

  gxShader_LineClip();
  ~gxShader_LineClip() override;

  // Camera 1's view-to-clip times model-to-camera.
  void LoadContext() override;
};
