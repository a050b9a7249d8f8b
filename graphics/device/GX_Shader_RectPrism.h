// Rectangular prisms (the globe's building patches) lit by three fixed directional lights and an ambient
// term, drawn a pair of faces at a time: face mode 0 the +y and -y faces, 1 the +x and -x faces, 2 the -z
// face; both video fields.
#pragma once
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Shader.h"

#include <cstdint>

// Words 0-3 four floats (0-2 the patch's parameters); 4-7 sent as they are; 8 the face mode; 9-11 not sent.
struct gxShader_RectPrism_Parameters {
  float floats[4];
  std::uint32_t words[4];
  std::int32_t faceMode;
  std::uint32_t unused[3];
};

extern gxShader_RectPrism_Parameters g_rectPrism_Parameters;
extern gxShaderContextSource<gxShader_RectPrism_Parameters> g_rectPrismSource_Parameters;

class gxShader_RectPrism : public gxShader {
 public:
  static constexpr int kContextSize = 17;

  // Normalises the light directions.
  gxShader_RectPrism();
  ~gxShader_RectPrism() override;

  // Face mode 0: the light directions in model space again and all 17 quadwords; modes 1 and 2: the two
  // face colours alone (quadwords 10 and 11) from the directions of the last mode 0 load.
  void LoadContext() override;

  // The light directions in model space as the last mode 0 load left them.
  static const mlVector4D* GetModelLightDirections();
};
