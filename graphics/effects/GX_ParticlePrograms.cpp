/*
 * Gives each program name a block of words whose begin and end addresses the pipelines bind. A
 * static object registers the C++ programs at start-up. The images are made together on the first
 * successful lookup or access by index, and later calls return the same blocks, so a block's
 * address can identify its program.
 */
#include "graphics/effects/GX_ParticlePrograms.h"

#include "platform/vu/VU_ParticlePrograms.h"
#include "platform/vu/VU_ProgramImage.h"

#include <cstring>
#include <string>

namespace {

// The eighteen programs; the two ribbon pipelines share "Ribbon".
constexpr const char* kPrograms[] = {
    "BufferColorTableQuad",
    "CubeEmitterColorSimpleQuadAnimation",
    "CubeEmitterColorTableQuadAnimation",
    "CubeEmitterColorTableSpriteAnimation",
    "PointEmitterColorBlackBodySprite",
    "PointEmitterColorSimpleGraphMotionQuadAnimation",
    "PointEmitterColorSimpleGraphMotionSprite",
    "PointEmitterColorSimpleGraphQuadAnimation",
    "PointEmitterColorSimpleGraphSprite",
    "PointEmitterColorTableQuad",
    "PointEmitterColorTableQuadAnimation",
    "PointEmitterColorTableSprite",
    "PointTailEmitterColorSimpleGraphLineAnimation",
    "PointTailEmitterColorSimpleGraphLineTx",
    "Ribbon",
    "SpiralColorGraphQuad",
    "SpiralColorGraphQuadAnimation",
    "SplinePointEmitterColorSimpleGraphSprite",
};
constexpr int kProgramCount = sizeof kPrograms / sizeof kPrograms[0];
// Quadwords of micro memory each program takes.
constexpr int kProgramQuadwords = 48;

struct Registrations {
  Registrations() { platform::vu::RegisterParticlePrograms(); }
};
const Registrations s_registrations;

// The alignment puts each block on a quadword boundary; 18 programs of 48 quadwords take 3456
// words.
alignas(16) std::uint32_t s_imageWords[kProgramCount * kProgramQuadwords * 4];

const gxxParticleProgramImage* Images() {
  static gxxParticleProgramImage images[kProgramCount];
  static std::string names[kProgramCount];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < kProgramCount; ++i) {
      // The images keep pointers into these strings, so the strings are static too and must not
      // change after this loop.
      names[i] = std::string(platform::vu::kParticleProgramPrefix) + kPrograms[i];
      // Blocks lie end to end: "Ribbon", at index 14, starts at word 2688 and ends before word
      // 2880.
      std::uint32_t* words = s_imageWords + i * kProgramQuadwords * 4;
      platform::vu::MakeProgramImage(words, names[i].c_str(), kProgramQuadwords);
      images[i] = {names[i].c_str(), words, words + kProgramQuadwords * 4};
    }
    made = true;
  }
  return images;
}

}  // namespace

const gxxParticleProgramImage* gxxFindParticleProgram(const char* program) {
  for (int i = 0; i < kProgramCount; ++i) {
    if (std::strcmp(kPrograms[i], program) == 0) return &Images()[i];
  }
  return nullptr;
}

int gxxGetParticleProgramCount() {
  return kProgramCount;
}

// The index must be from 0 to 17.
const gxxParticleProgramImage& gxxGetParticleProgram(int index) {
  return Images()[index];
}
