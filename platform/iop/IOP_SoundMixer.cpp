#include "platform/iop/IOP_SoundMixer.h"

#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_SoundMixBus.h"
#include "platform/iop/IOP_SoundProtocol.h"

#include <cstring>

namespace platform::iop::sound {
namespace {

SoundOutput g_output = nullptr;
void* g_outputContext = nullptr;

std::int16_t Clamp16(std::int32_t value) {
  return static_cast<std::int16_t>(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

}  // namespace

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
  for (int f = 0; f < kBlockFrames; ++f) {
    frames[2 * f] = Clamp16(bus.dryLeft[f]);
    frames[2 * f + 1] = Clamp16(bus.dryRight[f]);
  }
  ++m_blocks;
  if (g_output) g_output(g_outputContext, frames, kBlockFrames);
}

}  // namespace platform::iop::sound
