// Any bytes as a sound archive ("sounde.zip") that the sound driver opens: its directory is read, then a
// tone library and a stream are looked up in it by name and read from it.
#include "fuzz/FZ_SoundHarness.h"
#include "platform/iop/IOP_SoundProtocol.h"

namespace {

void fzSoundArchive_Run(const std::uint8_t* data, std::size_t size) {
  using namespace platform::iop::sound;
  fz::WriteSoundFile("sounde.zip", data, size);
  ts::SoundLink& link = fz::FreshSoundLink();
  link.Call(kPakkelCommand, ts::SoundArgs().Int(kPakkelOpen).String("sounde.zip").String(""));
  const int library = link.Call(kToneLibraryCreate, ts::SoundArgs(), 4).Int();
  link.Call(kToneLibraryStringCommand,
            ts::SoundArgs().Int(library).Int(kToneLibraryLoad).Bool(false).String("Sounds/Effects.tlb"));
  const int stream = link.Call(kStreamCreate, ts::SoundArgs().Bool(false).Int(8192).Int(1), 4).Int();
  link.Frame(ts::SoundPacket()
                 .Tag(kTagOpenStream)
                 .Int(stream)
                 .String("Music/Title.ms")
                 .Tag(kTagPlayStream)
                 .Int(stream)
                 .Finish());
  platform::iop::sound::MixSoundBlocks(20);
  link.Call(kPakkelCommand, ts::SoundArgs().Int(kPakkelClose).String("sounde.zip").String(""));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzSoundArchive_Run, data, size);
  return 0;
}
