#include "graphics/device/GX_MicrocodeImages.h"

#include "platform/vu/VU_EnginePrograms.h"
#include "platform/vu/VU_ProgramImage.h"

#include <cstring>

namespace {

struct ProgramSize {
  const char* name;
  int sizeQW;
};

// The engine's VU1 programs and their sizes in quadwords.
constexpr ProgramSize kPrograms[] = {
    {"gxShaderAssembly_ShaderManager", 69},
    {"gxShaderAssembly_TransformClip_PCT", 243},
    {"gxShaderAssembly_TransformClip_PCT_LoadContext", 3},
    {"gxShaderAssembly_LightDiffuse", 24},
    {"gxShaderAssembly_LightQuadric", 24},
    {"gxShaderAssembly_MaterialAndVertex", 21},
    {"gxShaderAssembly_InstanceGroup", 37},
    {"gxShaderAssembly_TransformSprite", 151},
    {"gxShaderAssembly_DualTransformSprite", 107},
    {"gxShaderAssembly_ParticlePhysics", 20},
    {"gxShaderAssembly_ConstantMaterial", 6},
    {"gxShaderAssembly_MeshEnvelope", 52},
    {"gxShaderAssembly_MeshVertexTween", 12},
    {"gxShaderAssembly_TextureTransform", 22},
    {"gxShaderAssembly_AlphaFog", 28},
    {"gxShaderAssembly_DualTexture", 79},
    {"gxShaderAssembly_LineClip", 44},
    {"gxShaderAssembly_DualTransform", 107},
    {"gxShaderAssembly_DualTextureDualTransform", 201},
    {"gxShaderAssembly_Grass", 242},
    {"gxShaderAssembly_Drift", 240},
    {"gxShaderAssembly_DualTextureSplitTransform", 121},
    {"gxShaderAssembly_RectPrism", 330},
};
constexpr int kProgramCount = sizeof kPrograms / sizeof kPrograms[0];

constexpr int TotalQuadwords() {
  int total = 0;
  for (const ProgramSize& p : kPrograms) total += p.sizeQW;
  return total;
}

// The programs' host functions, registered by name with the images that name them.
struct Registrations {
  Registrations() { platform::vu::RegisterEnginePrograms(); }
};
const Registrations s_registrations;

alignas(16) std::uint32_t s_imageWords[TotalQuadwords() * 4];

const gxPS2_MicrocodeImage* Images() {
  static gxPS2_MicrocodeImage images[kProgramCount];
  static bool made = false;
  if (!made) {
    std::uint32_t* words = s_imageWords;
    for (int i = 0; i < kProgramCount; ++i) {
      platform::vu::MakeProgramImage(words, kPrograms[i].name, static_cast<std::uint32_t>(kPrograms[i].sizeQW));
      images[i] = {kPrograms[i].name, kPrograms[i].sizeQW, words};
      words += kPrograms[i].sizeQW * 4;
    }
    made = true;
  }
  return images;
}

}  // namespace

int gxPS2_GetMicrocodeImageCount() {
  return kProgramCount;
}

const gxPS2_MicrocodeImage& gxPS2_GetMicrocodeImage(int index) {
  return Images()[index];
}

const gxPS2_MicrocodeImage* gxPS2_FindMicrocodeImage(const char* name) {
  for (int i = 0; i < kProgramCount; ++i) {
    if (std::strcmp(Images()[i].name, name) == 0) return &Images()[i];
  }
  return nullptr;
}
