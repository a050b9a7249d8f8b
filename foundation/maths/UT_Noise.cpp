/*
 * Fills a static table with random values drawn from a seed that another part of the program owns.
 * SetSeedSource must come before Startup, and the scratchpad allocator must exist by then; Startup
 * may run again without a Shutdown in between.
 */
#include "foundation/maths/UT_Noise.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_ScratchPad.h"

float utNoise::m_noiseTable[utNoise::kTableSize];
bool utNoise::m_initialised = false;
void* utNoise::m_scratchPad = nullptr;
utNoise* utNoise::s_instance = nullptr;
utNoise::SeedSource utNoise::s_seedSource = nullptr;

void utNoise::SetSeedSource(SeedSource source) {
  s_seedSource = source;
}

void utNoise::Startup() {
  std::uint32_t* seed = s_seedSource != nullptr ? s_seedSource() : nullptr;
  if (seed == nullptr || qorScratchPad::s_alloc == nullptr) {
    qorFatalErrorMinimal();
  }
  // Each level start runs this again: the instance and the scratchpad bytes are taken once and kept.
  if (s_instance == nullptr) {
    s_instance = new utNoise;
  }
  // The flag is down while the table is being refilled, and goes up again once all entries are
  // written.
  m_initialised = false;

  for (float& entry : m_noiseTable) {
    // Doubling the draw stretches the scaled value to a width of 2, which the -1 then centres on
    // zero.
    const float draw = static_cast<float>(2u * mlRandomGeneratorRange::Step(*seed));
    entry = -1.0f + mlRandomGeneratorRange::s_reciprocalMax * draw;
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
