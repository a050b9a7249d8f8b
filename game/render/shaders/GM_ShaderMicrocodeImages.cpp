/*
 * Keeps a fixed table of program names and sizes and turns it, on first use, into image records
 * that share one static word buffer. Lookups by index or by name both go through the same lazily
 * built array, while the host programs are registered separately during static initialisation.
 */
#include "game/render/shaders/GM_ShaderMicrocodeImages.h"

#include "platform/vu/VU_GamePrograms.h"

#include <cstring>

namespace gmShaderMicrocodeImagesImpl {

// The game's programs and their sizes in quadwords.
constexpr gxPS2_MicrocodeProgramSize kPrograms[] = {
    {"gmShaderMicrocode_HardDiffuse", 24},
    {"gmShaderMicrocode_FirstPassReflection", 52},
    {"gmShaderMicrocode_MonochromeSpecular", 44},
    {"gmShaderMicrocode_ElectricShock", 26},
    {"gmShaderMicrocode_Crystal", 40},
    {"gmShaderMicrocode_MotionBlur", 28},
    {"gmShaderMicrocode_FastDualTransform", 60},
    {"gmShaderMicrocode_FastDualTextureTransform", 72},
    {"gmShaderMicrocode_Chrome", 36},
    {"gmShaderMicrocode_EcoShadow", 20},
    {"gmShaderMicrocode_BetwixtProjectedShadow", 34},
    {"gmShaderMicrocode_FlowingWater", 48},
    {"gmShaderMicrocode_OceanWater", 52},
    {"gmShaderMicrocode_TranslucentWater", 46},
    {"gmShaderMicrocode_Ice", 50},
    {"gmShaderMicrocode_Glass", 40},
    {"gmShaderMicrocode_HeatHaze", 44},
    {"gmShaderMicrocode_Rain", 36},
    {"gmShaderMicrocode_Membrane", 24},
    {"gmShaderMicrocode_ShieldImpact", 26},
    {"gmShaderMicrocode_ShieldWobble", 42},
    {"gmShaderMicrocode_ColorTransform", 20},
    {"gmShaderMicrocode_WarpGate", 46},
};
constexpr int kProgramCount = sizeof kPrograms / sizeof kPrograms[0];

struct Registrations {
  Registrations() { platform::vu::RegisterGamePrograms(); }
};
// Exists only for its constructor, which registers the host programs before main runs; nothing
// reads the object.
const Registrations s_registrations;

// Four 32-bit words make one quadword, so a 24-quadword program takes 96 words; the alignment
// matches the 16-byte quadword.
alignas(16) std::uint32_t s_imageWords[gxPS2_MicrocodeTotalQuadwords(kPrograms) * 4];

const gxPS2_MicrocodeImage* Images() {
  static gxPS2_MicrocodeImage images[kProgramCount];
  static bool made = false;
  if (!made) {
    // Runs once, so the records and the references handed out keep their addresses.
    gxPS2_LayOutMicrocodeImages(kPrograms, kProgramCount, s_imageWords, images);
    made = true;
  }
  return images;
}

}  // namespace gmShaderMicrocodeImagesImpl

using namespace gmShaderMicrocodeImagesImpl;

int gmShaderMicrocode_GetImageCount() {
  return kProgramCount;
}

// The index must lie from 0 to the image count minus one; it is not checked here.
const gxPS2_MicrocodeImage& gmShaderMicrocode_GetImage(int index) {
  return Images()[index];
}

const gxPS2_MicrocodeImage* gmShaderMicrocode_FindImage(const char* name) {
  for (int i = 0; i < kProgramCount; ++i) {
    if (std::strcmp(Images()[i].name, name) == 0) return &Images()[i];
  }
  // Reached only when no game program matches, so a game name wins over an equal engine name.
  return gxPS2_FindMicrocodeImage(name);
}
