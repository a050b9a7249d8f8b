// The dual-field stage of the game's two-texture geometry: the second field through camera 2, with the
// dual-transform context.
#pragma once
#include "graphics/device/GX_Shader.h"

class gxShader_DualTextureSplitTransform : public gxShader {
 public:
  static constexpr int kContextSize = 16;

  gxShader_DualTextureSplitTransform();
  ~gxShader_DualTextureSplitTransform() override;

  void LoadContext() override;
};
