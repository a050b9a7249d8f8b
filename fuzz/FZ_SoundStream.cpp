// Any bytes as a stream file (".ms") that the sound driver opens and plays: looping or not, switching to
// a tune and a part chosen by the input's last bytes, for half a second of mixing.
#include "fuzz/FZ_SoundHarness.h"
#include "platform/iop/IOP_SoundProtocol.h"

namespace {

void fzSoundStream_Run(const std::uint8_t* data, std::size_t size) {
  using namespace platform::iop::sound;
  fz::WriteSoundFile("fuzz.ms", data, size);
  ts::SoundLink& link = fz::FreshSoundLink();
  const int stream = link.Call(kStreamCreate, ts::SoundArgs().Bool(false).Int(8192).Int(1), 4).Int();
  const std::uint8_t last = size > 0 ? data[size - 1] : 0;
  link.Call(kStreamCommand, ts::SoundArgs().Int(stream).Int(kStreamSetLooping).Int(last & 1).Int(0));
  ts::SoundPacket open;
  open.Tag(kTagOpenStream).Int(stream).String("fuzz.ms").Tag(kTagPlayStream).Int(stream);
  if (last & 2) open.Tag(kTagSwitchTune).Int(stream).Int(last & 4 ? 1 : 0).String(last & 8 ? "Theme" : "");
  if (last & 16) open.Tag(kTagSetTunePart).Int(stream).Int(last >> 5);
  link.Frame(open.Finish());
  platform::iop::sound::MixSoundBlocks(100);
  link.Frame(ts::SoundPacket().Tag(kTagStopStream).Int(stream).Tag(kTagCloseStream).Int(stream).Finish());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzSoundStream_Run, data, size);
  return 0;
}
