#include "platform/iop/IOP_SoundMixer.h"

#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_SoundFault.h"
#include "platform/iop/IOP_SoundMixBus.h"
#include "platform/iop/IOP_SoundProtocol.h"

#include <algorithm>
#include <cstring>

namespace platform::iop::sound {
namespace {

SoundOutput g_output = nullptr;
void* g_outputContext = nullptr;

// The mix passes unchanged up to the knee (three quarters of full scale). Above it the excess e is bent to
// knee + room·e/(e + room), room being full scale less the knee: the slope is 1 at the knee and the curve
// approaches full scale without reaching it, so a passage that is too loud is squeezed instead of being cut
// flat at the rails. Integer arithmetic, so every host mixes the same bits.
constexpr std::int32_t kFullScale = 32767;
constexpr std::int32_t kKnee = 24576;
constexpr std::int64_t kRoom = kFullScale - kKnee;

}  // namespace

std::int16_t SoftClip16(std::int32_t value) {
  const std::int64_t magnitude = value < 0 ? -std::int64_t{value} : std::int64_t{value};
  if (magnitude <= kKnee) return static_cast<std::int16_t>(value);
  const std::int64_t excess = magnitude - kKnee;
  const std::int64_t bent = kKnee + kRoom * excess / (excess + kRoom);
  return static_cast<std::int16_t>(value < 0 ? -bent : bent);
}

SoundOutput SetSoundOutput(SoundOutput output, void* context) {
  SoundOutput before = g_output;
  g_output = output;
  g_outputContext = context;
  return before;
}

void SoundMixer::Start(BlockSource source, void* context) {
  Stop();
  m_source = source;
  m_context = context;
  m_running = true;
  m_blocks = 0;
  m_saturationReported = false;
  m_due = platform::ee::PlatformTime() + kBlockNanoseconds;
  platform::ee::ScheduleEvent(kBlockNanoseconds, Tick, this, &m_generation, sizeof m_generation);
}

void SoundMixer::Stop() {
  m_running = false;
  ++m_generation;
}

void SoundMixer::Tick(void* context, const void* payload, std::size_t) {
  auto* mixer = static_cast<SoundMixer*>(context);
  std::uint32_t generation;
  std::memcpy(&generation, payload, sizeof generation);
  if (!mixer->m_running || generation != mixer->m_generation) return;
  // Blocks keep to a 5 ms grid from the start, however late one of them ran.
  mixer->m_due += kBlockNanoseconds;
  const std::uint64_t now = platform::ee::PlatformTime();
  platform::ee::ScheduleEvent(mixer->m_due > now ? mixer->m_due - now : 1, Tick, mixer, &mixer->m_generation,
                              sizeof mixer->m_generation);
  mixer->MixBlock();
}

void SoundMixer::MixBlock() {
  static MixBus bus;
  bus.Clear();
  if (m_source) m_source(m_context, bus);
  std::int16_t frames[2 * kBlockFrames];
  std::int64_t peak = 0;
  for (int f = 0; f < kBlockFrames; ++f) {
    for (const std::int64_t sum : {std::int64_t{bus.dryLeft[f]}, std::int64_t{bus.dryRight[f]}})
      peak = std::max(peak, sum < 0 ? -sum : sum);
    frames[2 * f] = SoftClip16(bus.dryLeft[f]);
    frames[2 * f + 1] = SoftClip16(bus.dryRight[f]);
  }
  if (peak > kFullScale && !m_saturationReported) {
    m_saturationReported = true;
    DebugLine("the mix passed full scale (%lld) %.3f s after it started; it is clipped softly",
              static_cast<long long>(peak), static_cast<double>(m_blocks) * kBlockNanoseconds / 1e9);
  }
  ++m_blocks;
  if (g_output) g_output(g_outputContext, frames, kBlockFrames);
}

}  // namespace platform::iop::sound
