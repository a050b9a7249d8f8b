/*
 * Takes the blocks that the sound mixer hands to Receive and passes them to a WAV file, to SDL's
 * audio device through a queue, or to nowhere. One shared Output holds the state; its sink is
 * fixed at installation for a file, otherwise by the first block. The file's length follows
 * platform time: the start time is its zero, and ReceiveWav and EndAudioOutput fill gaps with
 * silence. For the device, Receive appends to the queue and FillDevice drains it on SDL's thread.
 * CloseAudioOutput returns everything to the initial state, so an output can be installed again.
 */
#include "platform/host/HOST_Audio.h"

#include "platform/ee/EE_Poll.h"
#include "platform/host/HOST_WavWriter.h"
#include "platform/iop/IOP_SoundMixer.h"
#include "platform/iop/IOP_SoundProtocol.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace platform::host {
namespace {

// Audio queued for SDL's device: a quarter of a second at most; older frames make way for newer.
constexpr std::size_t kQueueSamples = platform::iop::sound::kSampleRate / 4 * 2;
constexpr int kDeviceFrames = 1024;

enum class Sink { kUndecided, kWav, kDevice, kNone };

struct Output {
  Sink sink = Sink::kUndecided;
  WavWriter wav;
  // The file's span of platform time, and the frames written into it.
  bool started = false;
  bool ended = false;
  std::uint64_t startTime = 0;
  std::uint64_t framesWritten = 0;
  SDL_AudioDeviceID device = 0;
  // Guards the queue alone, the one field that FillDevice and Receive share across threads.
  std::mutex lock;
  std::vector<std::int16_t> queue;
};

Output& TheOutput() {
  // Never deleted, so the lock and the queue outlive static destruction while SDL's thread may
  // still call FillDevice.
  static Output* output = new Output();
  return *output;
}

void FillDevice(void*, Uint8* stream, int bytes) {
  Output& out = TheOutput();
  std::lock_guard<std::mutex> hold(out.lock);
  // Counts here are 16-bit samples, not frames: 4096 bytes want 2048 samples, and with 1500 queued
  // the last 548 are zeros.
  const std::size_t wanted = static_cast<std::size_t>(bytes) / 2;
  const std::size_t have = out.queue.size() < wanted ? out.queue.size() : wanted;
  std::memcpy(stream, out.queue.data(), have * 2);
  std::memset(stream + have * 2, 0, (wanted - have) * 2);
  out.queue.erase(out.queue.begin(), out.queue.begin() + static_cast<std::ptrdiff_t>(have));
}

bool OpenDevice(Output& out) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = platform::iop::sound::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = FillDevice;
  // No changes to the format are allowed, so SDL converts for the hardware and FillDevice can rely
  // on 16-bit stereo. The device opens paused and needs the call below to start.
  out.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (out.device == 0) return false;
  SDL_PauseAudioDevice(out.device, 0);
  return true;
}

// The frames of the file up to platform time `time`.
std::uint64_t FramesUntil(const Output& out, std::uint64_t time) {
  if (time <= out.startTime) return 0;
  // Multiplying first keeps the fraction until the end. Counting from the start time, not block by
  // block, keeps rounding from adding up.
  return (time - out.startTime) * platform::iop::sound::kSampleRate / 1000000000u;
}

// Silence into the file until it holds `frames` frames.
void PadWav(Output& out, std::uint64_t frames) {
  static const std::int16_t kSilence[2 * 256] = {};
  while (out.framesWritten < frames) {
    const std::uint64_t left = frames - out.framesWritten;
    const int count = left < 256 ? static_cast<int>(left) : 256;
    // A failed write must leave the loop, since framesWritten would no longer grow.
    if (!out.wav.Append(kSilence, count)) return;
    out.framesWritten += static_cast<std::uint64_t>(count);
  }
}

// A block mixed now covers the frames just before now: silence first where the driver had not mixed yet.
void ReceiveWav(Output& out, const std::int16_t* frames, int frameCount) {
  if (out.ended) return;
  const std::uint64_t now = platform::ee::PlatformTime();
  // Without a display refresh before it, the file starts with the first block.
  if (!out.started) {
    out.started = true;
    const std::uint64_t length =
        static_cast<std::uint64_t>(frameCount) * 1000000000u / platform::iop::sound::kSampleRate;
    // The start is set back by the block's own length, so that this block is due in full; the test
    // keeps the unsigned difference from wrapping.
    out.startTime = now > length ? now - length : 0;
  }
  const std::uint64_t due = FramesUntil(out, now);
  if (due <= static_cast<std::uint64_t>(frameCount) / 2) return;  // mixed mostly before the first refresh
  // With a block of 512 frames and 800 due, silence fills the file up to frame 288 and the block
  // follows. With 257 to 512 due the block goes in whole without padding. PadWav adds nothing if
  // the file already reaches that far.
  if (due > static_cast<std::uint64_t>(frameCount)) PadWav(out, due - static_cast<std::uint64_t>(frameCount));
  if (out.wav.Append(frames, frameCount)) out.framesWritten += static_cast<std::uint64_t>(frameCount);
}

void Receive(void*, const std::int16_t* frames, int frameCount) {
  Output& out = TheOutput();
  // The outcome is kept, so a device that failed to open is not tried again for later blocks.
  if (out.sink == Sink::kUndecided) out.sink = OpenDevice(out) ? Sink::kDevice : Sink::kNone;
  if (out.sink == Sink::kWav) {
    ReceiveWav(out, frames, frameCount);
  } else if (out.sink == Sink::kDevice) {
    std::lock_guard<std::mutex> hold(out.lock);
    out.queue.insert(out.queue.end(), frames, frames + 2 * frameCount);
    // The limit and each block are even numbers of samples, so trimming removes whole frames and
    // left and right stay in step.
    if (out.queue.size() > kQueueSamples)
      out.queue.erase(out.queue.begin(), out.queue.end() - static_cast<std::ptrdiff_t>(kQueueSamples));
  }
}

}  // namespace

bool InstallAudioOutput(const char* wavPath) {
  CloseAudioOutput();
  Output& out = TheOutput();
  if (wavPath != nullptr) {
    // On failure the output stays detached, as CloseAudioOutput left it.
    if (!out.wav.Open(wavPath, platform::iop::sound::kSampleRate)) return false;
    out.sink = Sink::kWav;
  }
  platform::iop::sound::SetSoundOutput(Receive, nullptr);
  return true;
}

void StartAudioOutput(std::uint64_t platformTime) {
  Output& out = TheOutput();
  // If a block came first, ReceiveWav has already set the start, and that one stands.
  if (out.started) return;
  out.started = true;
  out.startTime = platformTime;
}

void EndAudioOutput(std::uint64_t platformTime) {
  Output& out = TheOutput();
  if (!out.started || out.ended) return;
  if (out.sink == Sink::kWav) PadWav(out, FramesUntil(out, platformTime));
  // From here on ReceiveWav drops its blocks, which keeps the file at this length.
  out.ended = true;
}

void CloseAudioOutput() {
  Output& out = TheOutput();
  platform::iop::sound::SetSoundOutput(nullptr, nullptr);
  out.wav.Close();
  // Closing the device waits for a running callback to finish, so the queue can be cleared below
  // without the lock.
  if (out.device != 0) SDL_CloseAudioDevice(out.device);
  out.device = 0;
  out.queue.clear();
  out.sink = Sink::kUndecided;
  out.started = false;
  out.ended = false;
  out.startTime = 0;
  out.framesWritten = 0;
}

}  // namespace platform::host
