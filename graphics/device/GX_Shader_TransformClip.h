// The transform and clip stage that ends every active list: its fixed context at 13 holds model to device
// clip space, clip to screen and the clip flag that tells the renderer whether to clip this draw.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_TransformClip : public gxShader {
 public:
  // 13-16 model to clip, 17-20 clip to screen, 21 the clip flag.
  static constexpr int kContextSize = 9;

  gxShader_TransformClip();
  ~gxShader_TransformClip() override;

  // The clip context when clipping is on, then the clip flag (clip status, 0, 0, 0) to 21.
  void LoadContext() override;
};
