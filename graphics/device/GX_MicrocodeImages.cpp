/*
 * Lays the VU1 programs of a fixed table end to end in one static word array and hands out their
 * descriptors by index or by name. Both lookups go through Images(), which makes the blocks and
 * the descriptors on its first call, so the array holds zeros until then. The host functions are
 * registered separately, when this unit's static objects are initialised.
 */
#include "graphics/device/GX_MicrocodeImages.h"

#include "platform/vu/VU_EnginePrograms.h"
#include "platform/vu/VU_ProgramImage.h"

#include <cstring>

namespace {

// The engine's VU1 programs and their sizes in quadwords.
constexpr gxPS2_MicrocodeProgramSize kPrograms[] = {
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

// The programs' host functions, registered by name with the images that name them.
struct Registrations {
  Registrations() { platform::vu::RegisterEnginePrograms(); }
};
const Registrations s_registrations;

// Four words to a quadword, sized at compile time from the table: its 2183 quadwords make 8732
// words, and a new row enlarges the array by itself.
alignas(16) std::uint32_t s_imageWords[gxPS2_MicrocodeTotalQuadwords(kPrograms) * 4];

const gxPS2_MicrocodeImage* Images() {
  static gxPS2_MicrocodeImage images[kProgramCount];
  static bool made = false;
  if (!made) {
    gxPS2_LayOutMicrocodeImages(kPrograms, kProgramCount, s_imageWords, images);
    made = true;
  }
  return images;
}

}  // namespace

int gxPS2_GetMicrocodeImageCount() {
  return kProgramCount;
}

// The index goes unchecked and must lie in 0 .. kProgramCount - 1.
const gxPS2_MicrocodeImage& gxPS2_GetMicrocodeImage(int index) {
  return Images()[index];
}

const gxPS2_MicrocodeImage* gxPS2_FindMicrocodeImage(const char* name) {
  for (int i = 0; i < kProgramCount; ++i) {
    if (std::strcmp(Images()[i].name, name) == 0) return &Images()[i];
  }
  return nullptr;
}

// With the engine's table the second program begins at word 276 (69 * 4) and the third at 1248.
// The descriptors keep the name pointers, so the strings must outlive them.
void gxPS2_LayOutMicrocodeImages(const gxPS2_MicrocodeProgramSize* programs, int count, std::uint32_t* words,
                                 gxPS2_MicrocodeImage* images) {
  for (int i = 0; i < count; ++i) {
    platform::vu::MakeProgramImage(words, programs[i].name, static_cast<std::uint32_t>(programs[i].sizeQW));
    images[i] = {programs[i].name, programs[i].sizeQW, words};
    words += programs[i].sizeQW * 4;
  }
}
