#include "foundation/maths/UT_Noise.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "shell/SH_Random.h"
#include "shell/SH_RandomGenerator.h"

float utNoise::m_noiseTable[utNoise::kTableSize];
bool utNoise::m_initialised = false;
void* utNoise::m_scratchPad = nullptr;
utNoise* utNoise::s_instance = nullptr;

void utNoise::Startup() {
  if (shRandom::s_instance == nullptr || qorScratchPad::s_alloc == nullptr) {
    qorFatalErrorMinimal();
  }
  // Each level start runs this again: the instance and the scratchpad bytes are taken once and kept.
  if (s_instance == nullptr) {
    s_instance = new utNoise;
  }
  m_initialised = false;

  shRandomGenerator& generator = *shRandom::s_instance->m_generator;
  for (float& entry : m_noiseTable) {
    generator.m_seed = mlRandomGeneratorRange::NextSeed(generator.m_seed);
    const float draw = static_cast<float>(2u * mlRandomGeneratorRange::Draw(generator.m_seed));
    entry = -1.0f + shRandom::s_reciprocalMax * draw;
  }
  m_initialised = true;
  if (m_scratchPad == nullptr) {
    m_scratchPad = qorScratchPad::s_alloc->Allocate(kScratchPadBytes);
  }
}

void utNoise::Shutdown() {
  if (m_scratchPad != nullptr && qorScratchPad::s_alloc != nullptr) {
    qorScratchPad::s_alloc->Deallocate(m_scratchPad);
  }
  m_scratchPad = nullptr;
  delete s_instance;
  s_instance = nullptr;
  m_initialised = false;
}
