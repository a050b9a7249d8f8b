/*
 * Runs the sound driver: a single Driver object answers the EE's RPC commands and fills each block
 * the mixer asks for. Serve handles one command per call; the frame packet is the command that
 * carries many small records, and FramePacket applies them in order and then rewrites the status
 * block at the start of the heap. Voices and streams draw slots from the same `hardware` table, so
 * that table, each voice's `hardware` index and `streamVoices` have to agree. The module start
 * must succeed before the server is registered, and Sys_Startup must follow before a fatal error
 * can reach the EE. A SoundFault ends only the request or block that raised it.
 */
#include "platform/iop/IOP_SoundDriver.h"

#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Process.h"
#include "platform/iop/IOP_BlockAllocator.h"
#include "platform/iop/IOP_ByteReader.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_SifRpc.h"
#include "platform/iop/IOP_SoundBank.h"
#include "platform/iop/IOP_SoundDriver_Testing.h"
#include "platform/iop/IOP_SoundFault.h"
#include "platform/iop/IOP_SoundFiles.h"
#include "platform/iop/IOP_SoundMemory.h"
#include "platform/iop/IOP_SoundMixBus.h"
#include "platform/iop/IOP_SoundMixer.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "platform/iop/IOP_SoundReverb.h"
#include "platform/iop/IOP_SoundStream.h"
#include "platform/iop/IOP_SoundVoice.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::iop::sound {
namespace {

// Used when the module's arguments carry no HEAPSIZE.
constexpr int kDefaultHeapKiB = 570;
constexpr int kMaxVoices = 4096;
constexpr int kMaxLibraries = 64;
constexpr int kMaxStreams = 16;
// Stream handles count up from here, each taking the lowest number not in use.
constexpr int kFirstStreamHandle = 0x2000;
constexpr int kMaxStatusPairs = 16;

// The RPC arguments as the sound library encodes them: 4-byte values aligned to 4, bools as one byte,
// unsigned shorts aligned to 2, strings as a length and their characters.
class Arguments {
 public:
  // Reads happen strictly in the order the command encodes them, so Serve must read even the
  // values it has no use for when a later one is needed.
  Arguments(int command, const std::uint8_t* data, int size)
      : m_command(command), m_in(data, static_cast<std::size_t>(size)) {}
  int Int() {
    m_in.Align(4);
    return Check(m_in.I32());
  }
  std::uint32_t UInt() {
    m_in.Align(4);
    return Check(m_in.U32());
  }
  float Float() {
    m_in.Align(4);
    return Check(m_in.F32());
  }
  bool Bool() { return Check(m_in.U8()) != 0; }
  std::string String() {
    // The length is an aligned 16-bit count and the characters follow directly. The next 4-byte
    // read aligns itself again, so no padding is skipped here.
    m_in.Align(2);
    const std::uint16_t length = Check(m_in.U16());
    return Check(m_in.Text(length));
  }

 private:
  template <typename T>
  T Check(T value) {
    // Checked after each value, so a short argument block faults before the value is used. The
    // name lookup relies on Serve having already range-checked the command.
    if (!m_in.Ok())
      Fault("command %d (%s): arguments end at offset %zu", m_command, kCommandNames[m_command], m_in.Size());
    return value;
  }
  int m_command;
  ByteReader m_in;
};

class Results {
 public:
  // Writes results at a moving position `m_at`, checking the room before every store, so a reply
  // that does not fit faults instead of running past the EE's buffer.
  Results(int command, std::uint8_t* data, int size) : m_command(command), m_data(data), m_size(size) {}
  void Int(std::int32_t value) { Put(4, 4, static_cast<std::uint32_t>(value)); }
  void UInt(std::uint32_t value) { Put(4, 4, value); }
  // The characters take a field of fixed size whatever their number: longer text is cut, shorter
  // text is filled with zeros, and the position moves on by the whole field.
  void String(const std::string& text) {
    const std::size_t length = text.size() < kResultStringField ? text.size() : kResultStringField;
    Put(2, 2, static_cast<std::uint32_t>(length));
    Room(kResultStringField);
    std::memset(m_data + m_at, 0, kResultStringField);
    std::memcpy(m_data + m_at, text.data(), length);
    m_at += kResultStringField;
  }

 private:
  void Room(int bytes) {
    if (m_at + bytes > m_size)
      Fault("command %d (%s): results need more than the %d bytes given", m_command, kCommandNames[m_command], m_size);
  }
  void Put(int bytes, int alignment, std::uint32_t value) {
    // Rounds the position up to the alignment: at 5 with alignment 4, (5 + 3) / 4 * 4 gives 8. The
    // skipped bytes keep what they held.
    m_at = (m_at + alignment - 1) / alignment * alignment;
    Room(bytes);
    // Low byte first, so the layout does not depend on the host's byte order.
    for (int i = 0; i < bytes; ++i) m_data[m_at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    m_at += bytes;
  }
  int m_command;
  std::uint8_t* m_data;
  int m_size;
  int m_at = 0;
};

// The frame packet's records: 4-byte words from 4-byte boundaries, strings as a length byte, the
// characters and padding to a multiple of 4.
class Records {
 public:
  // Unlike Arguments, the reads do not align themselves, apart from the end of String. FramePacket
  // aligns before each tag.
  Records(const std::uint8_t* data, int size) : m_in(data, static_cast<std::size_t>(size)) {}
  std::size_t Offset() const { return m_in.Offset(); }
  std::uint32_t Word() { return Check(m_in.U32()); }
  std::int32_t Int() { return static_cast<std::int32_t>(Word()); }
  float Float() { return Check(m_in.F32()); }
  // Two halves in a row fill one word, so a lone half would leave the following word unaligned.
  std::uint16_t Half() { return Check(m_in.U16()); }
  std::string String() {
    // The length byte counts toward the padding: from a 4-byte boundary, 5 characters use 6 bytes
    // and the next record word starts at 8.
    const std::uint8_t length = Check(m_in.U8());
    std::string text = Check(m_in.Text(length));
    m_in.Align(4);
    // Checked a second time because the padding, too, may run past the end of the packet.
    return Check(text);
  }
  void Align() { m_in.Align(4); }

 private:
  template <typename T>
  T Check(T value) {
    if (!m_in.Ok()) Fault("frame packet: offset %zu: record past the packet's end", m_in.Size());
    return value;
  }
  ByteReader m_in;
};

// `owner` holds a voice handle, kOwnerNone for a free slot or kOwnerStream for a slot held by a
// stream. Which stream holds it is known only from `streamVoices`.
struct HardwareVoice {
  std::uint32_t owner = kOwnerNone;
};

// All state of the driver, reached through TheDriver. Stop returns it to the unstarted state,
// while ClearPlayState drops only what the EE has created.
class Driver {
 public:
  // Module state.
  bool running = false;
  int heapKiB = 0;
  std::uint32_t heap = 0;
  // IOP address of the status block, which is the heap's first kStatusBytes; 0 while there is no
  // heap, and WriteStatus then does nothing.
  std::uint32_t statusAddress = 0;
  BlockAllocator heapBlocks;
  // Free space measured once in Start, before any stream buffer is taken, for the startup memory
  // query.
  std::uint32_t startupFree = 0;
  std::uint32_t startupLargest = 0;

  // What the EE told it.
  bool started = false;
  bool finalMedia = false;
  std::uint32_t fatalBuffer = 0;
  int fatalBufferBytes = 0;
  std::uint32_t traceMask = 0;
  bool mono = false;

  // Keyed by the handle the EE chose. A voice exists here whether or not it has a hardware slot.
  std::map<int, SoundVoice> voices;
  // Copies of sounds that lost their slot or were restarted. They hold no slot, so they never
  // stand in the way of a new play, and MixBlock drops each once its fade is done.
  std::vector<SoundVoice> fading;
  HardwareVoice hardware[kHardwareVoices];
  // Ordered by handle, which makes StartSound search the libraries in the order they were created.
  // Handle 0 belongs to the test loader.
  std::map<int, SoundBank> libraries;
  int nextLibrary = 1;
  std::map<int, std::unique_ptr<SoundStream>> streams;
  std::map<int, std::vector<int>> streamVoices;  // hardware voices a stream holds
  // While true, ReleaseStreamVoices leaves the stream's slots alone, so a reservation outlasts
  // stops and closes.
  std::map<int, bool> streamReserved;
  std::unique_ptr<SoundMemory> memory;
  SoundFiles files;
  SoundReverb reverb;
  NoiseClocks clocks;
  SoundMixer mixer;
  std::uint32_t counters[kStatusCounterCount] = {};
  // Test switches, one per command. Only the commands that create libraries and streams and
  // allocate a DMA buffer look at them.
  bool refuse[kCommandCount] = {};

  void Start(int heapKiBArgument);
  void Stop();
  void ClearPlayState();

  void Serve(int function, const std::uint8_t* arguments, int argumentSize, std::uint8_t* results, int resultSize);
  void FramePacket(const std::uint8_t* data, int size);
  void WriteStatus(std::uint64_t begin);

  SoundVoice& Voice(int handle, std::size_t offset);
  SoundStream& Stream(int handle, const char* where);
  SoundBank& Library(int handle, int command);
  void PlayVoice(SoundVoice& voice);
  void StartSound(SoundVoice& voice);
  void ReleaseVoice(SoundVoice& voice);
  void ClaimStreamVoices(int handle, int count);
  void ReleaseStreamVoices(int handle);
  void MixBlock(MixBus& bus);
};

// Made on first use and never destroyed, so the `this` handed to the RPC server and the mixer
// stays valid until the process ends.
Driver& TheDriver() {
  static Driver* driver = new Driver();
  return *driver;
}

// Hands the message to the EE: the text goes into the buffer given at Sys_Startup, cut to its size
// with a terminator, and only then is the command sent, so the EE finds the text in place. Without
// that buffer there is nobody to tell, and the process fails instead.
void ReportFatal(const char* message) {
  Driver& d = TheDriver();
  if (!d.started || d.fatalBuffer == 0 || d.fatalBufferBytes <= 0)
    platform::ee::Fail("warblix3: a fatal error before Sys_Startup gave its buffer: %s", message);
  auto* buffer = static_cast<char*>(platform::ee::FromBus(d.fatalBuffer));
  std::snprintf(buffer, static_cast<std::size_t>(d.fatalBufferBytes), "%s", message);
  SifCommandHeader packet{};
  SendCommandToEE(kSifFatalError, &packet, sizeof packet, d.fatalBuffer);
}

// RPC entry point. Exceptions must not leave it, so a faulted command simply stops here: state
// changed before the fault stays changed, and results not yet written stay unwritten.
void Server(void*, int function, const std::uint8_t* arguments, int argumentSize, std::uint8_t* results,
            int resultSize) {
  try {
    TheDriver().Serve(function, arguments, argumentSize, results, resultSize);
  } catch (const SoundFault&) {
    // Reported already; the request ends here.
  }
}

// Mixer entry point, with the same rule as Server: a fault cuts short this block only, and the
// mixer can ask for the next one.
void MixSource(void* context, MixBus& bus) {
  try {
    static_cast<Driver*>(context)->MixBlock(bus);
  } catch (const SoundFault&) {
  }
}

// Finds HEAPSIZE= anywhere in the argument block. The string is built with an explicit length, so
// zero bytes between arguments do not end the search. "HEAPSIZE=600" gives 600, a missing key
// gives 570, and a value that is not a number gives 0, which Start rejects.
int ParseHeapKiB(int argLength, const char* args) {
  std::string text(args ? args : "", args ? static_cast<std::size_t>(argLength) : 0);
  const std::string key = "HEAPSIZE=";
  std::size_t at = text.find(key);
  if (at == std::string::npos) return kDefaultHeapKiB;
  return std::atoi(text.c_str() + at + key.size());
}

// Starts over from the stopped state, so it may be called again. `running` becomes true only once
// heap and memory are ready; an early return leaves it false, and that is how the module start
// learns of the failure.
void Driver::Start(int heapKiBArgument) {
  Stop();
  if (heapKiBArgument < 1 || heapKiBArgument > static_cast<int>(kIopMemorySize / 1024)) {
    DebugLine("HEAPSIZE=%d is not a heap size in KiB", heapKiBArgument);
    return;
  }
  heapKiB = heapKiBArgument;
  heap = sceSifAllocSysMemory(kSifAllocLow, heapKiB * 1024, 0);
  if (heap == 0) {
    DebugLine("no room for a heap of %d KiB", heapKiB);
    return;
  }
  statusAddress = heap;
  // The status block is cut off the front, so stream buffers can never be placed over it.
  heapBlocks.SetRange(heap + kStatusBytes, static_cast<std::uint32_t>(heapKiB) * 1024 - kStatusBytes);
  startupFree = heapBlocks.FreeBytes();
  startupLargest = heapBlocks.LargestFree();
  if (!memory) memory = std::make_unique<SoundMemory>();
  memory->Reset();
  running = true;
  RegisterRpcServer(kServerId, Server, this);
  SetFaultReporter(ReportFatal);
  mixer.Start(MixSource, this);
  // Writes a first status block, so the EE finds a complete one even before it has sent a frame
  // packet.
  WriteStatus(platform::ee::PlatformTime());
}

// Drops everything the EE created but keeps the heap, the status address and the counters, so the
// module can serve a new Sys_Startup. Libraries are cleared without Unload because sound memory is
// reset as a whole.
void Driver::ClearPlayState() {
  voices.clear();
  fading.clear();
  for (HardwareVoice& h : hardware) h = HardwareVoice();
  libraries.clear();
  nextLibrary = 1;
  streams.clear();
  streamVoices.clear();
  streamReserved.clear();
  if (memory) memory->Reset();
  files.Reset();
  reverb.Clear();
  clocks = NoiseClocks();
  mono = false;
}

void Driver::Stop() {
  // The mixer stops first, since its source reads the voices and streams cleared next.
  mixer.Stop();
  ClearPlayState();
  running = started = finalMedia = false;
  heap = statusAddress = fatalBuffer = 0;
  fatalBufferBytes = 0;
  traceMask = 0;
  std::memset(counters, 0, sizeof counters);
  std::memset(refuse, 0, sizeof refuse);
}

// Lookup for frame records; `offset` is the record's position and serves only the fault message.
// The reference stays valid until the voice is destroyed, as map entries do not move.
SoundVoice& Driver::Voice(int handle, std::size_t offset) {
  auto it = voices.find(handle);
  if (it == voices.end()) Fault("frame packet: offset %zu: unknown voice handle %d", offset, handle);
  return it->second;
}

SoundStream& Driver::Stream(int handle, const char* where) {
  auto it = streams.find(handle);
  if (it == streams.end()) Fault("%s: unknown stream handle %d", where, handle);
  return *it->second;
}

SoundBank& Driver::Library(int handle, int command) {
  auto it = libraries.find(handle);
  if (it == libraries.end())
    Fault("command %d (%s): unknown tone-library handle %d", command, kCommandNames[command], handle);
  return it->second;
}

// Resolves the voice's tone name at play time. Tones of every library are tried before any
// sequence, so a tone in a later library wins over a sequence of the same name in an earlier one.
void Driver::StartSound(SoundVoice& voice) {
  for (const auto& [handle, library] : libraries)
    if (const Tone* tone = library.FindTone(voice.ToneName())) {
      voice.PlayTone(tone);
      return;
    }
  for (const auto& [handle, library] : libraries)
    if (const Sequence* sequence = library.FindSequence(voice.ToneName())) {
      voice.PlaySequence(*sequence, library.Tones());
      return;
    }
  DebugLine("voice %d: no loaded tone library has \"%s\"; it plays silence", voice.Handle(), voice.ToneName().c_str());
  ++counters[kCounterUnknownTones];
  // The voice is still started, with no tone, so the play is handled like any other and only the
  // counter and the debug line show the miss.
  voice.PlayTone(nullptr);
}

// Gives up the slot but not the voice, which can be played again. The fading copy is taken first,
// while the voice still has its slot; a voice without one is left as it is, so stopping twice does
// nothing.
void Driver::ReleaseVoice(SoundVoice& voice) {
  if (voice.hardware < 0) return;
  fading.push_back(voice.FadingCopy());
  hardware[voice.hardware].owner = kOwnerNone;
  voice.hardware = -1;
}

// A play takes a free hardware voice; with none free it takes the one whose key is largest and above its
// own (the least important voice), which fades out; otherwise it does not start.
void Driver::PlayVoice(SoundVoice& voice) {
  // A voice that already has a slot keeps it: the old sound fades as a copy while the new one
  // starts. No slot is searched for, and the started counter does not move.
  if (voice.hardware >= 0) {
    fading.push_back(voice.FadingCopy());
    StartSound(voice);
    return;
  }
  int slot = -1;
  for (int i = 0; i < kHardwareVoices && slot < 0; ++i)
    if (hardware[i].owner == kOwnerNone) slot = i;
  if (slot < 0) {
    // Starting from the voice's own key, only a strictly larger one can be the victim. For a play
    // with key 50 against 40, 70 and 90, the slot with 90 is taken; against 40 and 50 the play is
    // refused. Among equal largest keys the lowest slot goes.
    int victimKey = voice.Key();
    for (int i = 0; i < kHardwareVoices; ++i) {
      // Slots held by streams are never taken for a voice.
      if (hardware[i].owner == kOwnerStream) continue;
      auto it = voices.find(static_cast<int>(hardware[i].owner));
      if (it != voices.end() && it->second.Key() > victimKey) {
        victimKey = it->second.Key();
        slot = i;
      }
    }
    if (slot < 0) {
      ++counters[kCounterPlaysRefused];
      return;
    }
    // The owner was found in `voices` when the slot was chosen, so this lookup cannot miss.
    // Releasing also frees the slot before the new owner is written.
    ReleaseVoice(voices.find(static_cast<int>(hardware[slot].owner))->second);
    ++counters[kCounterVoicesStolen];
  }
  // Owner and index are set together; ReleaseVoice and MixBlock undo both in the same way.
  hardware[slot].owner = static_cast<std::uint32_t>(voice.Handle());
  voice.hardware = slot;
  ++counters[kCounterVoicesStarted];
  StartSound(voice);
}

// Tops up the stream's slots to `count`, lowest free slots first. It never takes one from a voice,
// so the stream may end up holding fewer than asked.
void Driver::ClaimStreamVoices(int handle, int count) {
  std::vector<int>& held = streamVoices[handle];
  for (int i = 0; i < kHardwareVoices && static_cast<int>(held.size()) < count; ++i)
    if (hardware[i].owner == kOwnerNone) {
      hardware[i].owner = kOwnerStream;
      held.push_back(i);
    }
}

void Driver::ReleaseStreamVoices(int handle) {
  // A reserved stream keeps its slots; callers that really want them back clear the flag first.
  if (streamReserved[handle]) return;
  for (int slot : streamVoices[handle]) hardware[slot].owner = kOwnerNone;
  streamVoices.erase(handle);
}

void Driver::Serve(int function, const std::uint8_t* argumentData, int argumentSize, std::uint8_t* resultData,
                   int resultSize) {
  // Everything after this indexes kCommandNames or `refuse` with the number, so it has to be in
  // range first.
  if (function < 0 || function >= kCommandCount) Fault("RPC function %d is not a command", function);
  Arguments in(function, argumentData, argumentSize);
  Results out(function, resultData, resultSize);
  switch (function) {
    case kSysVersionQuery:
      out.UInt(kDriverVersion);
      return;
    case kSysStartup: {
      finalMedia = in.Bool();
      const std::uint32_t buffer = in.UInt();
      const int bytes = in.Int();
      // Checked before the values are stored, so a buffer without an address or size is never
      // recorded as the place for fatal messages.
      if (buffer == 0 || bytes < 1 || bytes > 4096)
        Fault("command 2 (Sys_Startup): fatal-error buffer 0x%08x of %d bytes", buffer, bytes);
      fatalBuffer = buffer;
      fatalBufferBytes = bytes;
      started = true;
      files.SetFinalMedia(finalMedia);
      return;
    }
    // Only the EE's side ends: the module keeps running with its heap and status block, and with
    // `started` false no fatal message goes to the old buffer.
    case kSysShutdown:
      ClearPlayState();
      started = false;
      return;
    case kSysFramePacket:
      FramePacket(argumentData, argumentSize);
      return;
    case kSysSetOptions:
      traceMask = in.UInt();
      files.SetRoot(in.String());
      return;
    case kSysQueryStatus:
      out.UInt(statusAddress);
      out.Int(kStatusBytes);
      return;
    // These figures cover the memory of the whole IOP; the local query below covers only the
    // driver's own heap.
    case kSysQueryIopMemory:
      out.Int(static_cast<int>(kIopMemorySize));
      out.Int(static_cast<int>(HeapFreeBytes()));
      out.Int(static_cast<int>(HeapLargestFree()));
      return;
    case kSysQuerySpuMemory:
      out.Int(static_cast<int>(SoundMemory::kSize));
      out.Int(static_cast<int>(memory->FreeBytes()));
      out.Int(static_cast<int>(memory->LargestFree()));
      return;
    case kSysQueryIopLocalMemory:
      out.Int(heapKiB * 1024);
      out.Int(static_cast<int>(heapBlocks.FreeBytes()));
      out.Int(static_cast<int>(heapBlocks.LargestFree()));
      return;
    case kSysQueryIopStartupMemory:
      out.Int(heapKiB * 1024);
      out.Int(static_cast<int>(startupFree));
      out.Int(static_cast<int>(startupLargest));
      return;
    case kMasterSilenceVoices:
      // Each sounding voice fades out as if stopped by a record. Streams are not touched.
      for (auto& entry : voices) ReleaseVoice(entry.second);
      return;
    case kMasterSetOptions:
      mono = in.Bool();
      in.Bool();  // the new pitch formula: pitches are rate factors either way
      return;
    case kVoiceCreate: {
      const int handle = in.Int();
      in.Bool();
      // Handles are stored as slot owners, so the two marker values cannot be used as handles.
      if (static_cast<std::uint32_t>(handle) == kOwnerNone || static_cast<std::uint32_t>(handle) == kOwnerStream)
        Fault("command 14 (VoiceImmediate_Create): handle %d is reserved", handle);
      if (voices.count(handle)) Fault("command 14 (VoiceImmediate_Create): voice handle %d exists", handle);
      if (static_cast<int>(voices.size()) >= kMaxVoices)
        Fault("command 14 (VoiceImmediate_Create): more than %d voices", kMaxVoices);
      voices.emplace(handle, SoundVoice(handle));
      return;
    }
    case kVoiceDestroy: {
      const int handle = in.Int();
      auto it = voices.find(handle);
      if (it == voices.end()) Fault("command 15 (VoiceImmediate_Destroy): unknown voice handle %d", handle);
      // The release must come before the erase: it frees the slot and leaves a copy to fade after
      // the voice itself is gone.
      ReleaseVoice(it->second);
      voices.erase(it);
      return;
    }
    case kVoiceSetTone: {
      const int handle = in.Int();
      auto it = voices.find(handle);
      if (it == voices.end()) Fault("command 17 (VoiceImmediate_SetTone): unknown voice handle %d", handle);
      // The name is not looked up here. StartSound does that at the next play, so the library may
      // be loaded afterwards.
      it->second.SetToneName(in.String());
      return;
    }
    case kVoiceConnectMidiChannelSlave: {
      const int master = in.Int();
      in.Int();
      const int slave = in.Int();
      if (!voices.count(master) || !voices.count(slave))
        Fault("command 21 (VoiceImmediate_ConnectMIDIChannelSlave): unknown voice handle %d or %d", master, slave);
      return;
    }
    case kToneLibraryCreate:
      // Running out is an ordinary answer, -1, rather than a fault.
      if (refuse[function] || static_cast<int>(libraries.size()) >= kMaxLibraries) {
        out.Int(-1);
        return;
      }
      // The subscript creates an empty library under the new handle. Handles are not reused until
      // ClearPlayState starts again from 1.
      libraries[nextLibrary];
      out.Int(nextLibrary++);
      return;
    case kToneLibraryDestroy: {
      const int handle = in.Int();
      Library(handle, function).Unload(*memory);
      libraries.erase(handle);
      return;
    }
    case kToneLibraryStringCommand: {
      const int handle = in.Int();
      const int operation = in.Int();
      in.Bool();
      const std::string name = in.String();
      SoundBank& library = Library(handle, function);
      if (operation == kToneLibraryUnload) {
        library.Unload(*memory);
        return;
      }
      if (operation != kToneLibraryLoad) Fault("command 25 (ToneLibrary_StringCommand): operation %d", operation);
      std::unique_ptr<SoundFile> file = files.Open(name);
      if (!file) {
        DebugLine("tone library \"%s\" is not there", name.c_str());
        // A missing file leaves the library empty rather than with its former tones, so the old
        // names no longer resolve through it.
        library.Unload(*memory);
        return;
      }
      std::vector<std::uint8_t> bytes = file->ReadAll();
      // A short read faults before Load is called, which leaves the library's earlier contents in
      // place.
      if (bytes.size() != file->Size()) Fault("bank \"%s\": offset 0: read failed", name.c_str());
      library.Load(name, bytes.data(), bytes.size(), *memory);
      ++counters[kCounterBanksLoaded];
      return;
    }
    case kToneLibraryQuery: {
      const int handle = in.Int();
      const int query = in.Int();
      const int category = in.Int();
      const int index = in.Int();
      const SoundBank& library = Library(handle, function);
      if (category != kToneLibraryTones && category != kToneLibrarySequences)
        Fault("command 26 (ToneLibrary_Query): category %d", category);
      const int count = category == kToneLibraryTones ? static_cast<int>(library.Tones().size())
                                                      : static_cast<int>(library.Sequences().size());
      if (query == kToneLibraryQueryCount) {
        out.Int(count);
      } else if (query == kToneLibraryQueryName) {
        // The index is checked only for a name query; a count query ignores it.
        if (index < 0 || index >= count) Fault("command 26 (ToneLibrary_Query): index %d of %d", index, count);
        out.String(category == kToneLibraryTones ? library.Tones()[index].name : library.Sequences()[index].name);
      } else {
        Fault("command 26 (ToneLibrary_Query): query %d", query);
      }
      return;
    }
    case kDigitalFxStringCommand:
      in.Int();
      // Only this one string has an effect; others are read and dropped.
      if (in.String() == "~dtor") reverb.Clear();
      return;
    case kStreamCreate: {
      const bool fed = in.Bool();
      in.Int();
      in.Int();
      if (refuse[function] || static_cast<int>(streams.size()) >= kMaxStreams) {
        out.Int(-1);
        return;
      }
      // Takes the lowest unused number: with 0x2000 and 0x2001 in use the new stream gets 0x2002,
      // and once 0x2000 is destroyed that number is given out again.
      int handle = kFirstStreamHandle;
      while (streams.count(handle)) ++handle;
      streams[handle] = std::make_unique<SoundStream>(handle, fed);
      out.Int(handle);
      return;
    }
    case kStreamDestroy: {
      const int handle = in.Int();
      SoundStream& stream = Stream(handle, "command 30 (SoundStream_Destroy)");
      if (stream.buffer) heapBlocks.Free(stream.buffer);
      // The reservation goes first, or ReleaseStreamVoices would keep the slots marked as taken by
      // a stream that no longer exists.
      streamReserved.erase(handle);
      ReleaseStreamVoices(handle);
      streams.erase(handle);
      return;
    }
    case kStreamAllocateDmaBuffer: {
      const int handle = in.Int();
      const int bytes = in.Int();
      SoundStream& stream = Stream(handle, "command 31 (SoundStream_AllocateDMABuffer)");
      // A refusal answers 0 and leaves the stream's present buffer as it was.
      if (refuse[function] || bytes < 1) {
        out.UInt(0);
        return;
      }
      // The old buffer is freed before the new one is allocated, so its space can be used again.
      // If the allocation fails the stream has no buffer at all, and address and size both become
      // 0.
      if (stream.buffer) heapBlocks.Free(stream.buffer);
      const std::uint32_t address = heapBlocks.Allocate(static_cast<std::uint32_t>(bytes));
      stream.buffer = address == BlockAllocator::kNone ? 0 : address;
      stream.bufferBytes = stream.buffer ? static_cast<std::uint32_t>(bytes) : 0;
      out.UInt(stream.buffer);
      return;
    }
    case kStreamCommand: {
      const int handle = in.Int();
      const int operation = in.Int();
      SoundStream& stream = Stream(handle, "command 32 (SoundStream_Command)");
      switch (operation) {
        case kStreamStopFed:
          in.Int();
          in.Int();
          // Stopping and releasing go together, so that the slots become free for voices at once.
          stream.Stop();
          ReleaseStreamVoices(handle);
          return;
        case kStreamSetPitchAndLoudness: {
          // Held in a variable because C++ does not fix the order in which arguments are
          // evaluated; two reads inside one call could come out swapped. The frame records do the
          // same.
          const float pitch = in.Float();
          stream.SetPitchAndLoudness(pitch, in.Float());
          return;
        }
        case kStreamSetLooping:
          stream.SetLooping(in.Int() != 0);
          in.Int();
          return;
        case kStreamSetBufferOptions:
        case kStreamSynchronise:
          in.Int();
          in.Int();
          return;
        default:
          Fault("command 32 (SoundStream_Command): operation %d", operation);
      }
    }
    case kStreamReserveBufferSpace:
      // Checks the handle and takes the two values; no space is set aside.
      Stream(in.Int(), "command 36 (SoundStream_ReserveBufferSpace)");
      in.Int();
      in.Int();
      return;
    case kStreamReserveChannels: {
      const int handle = in.Int();
      const int count = in.Int();
      Stream(handle, "command 37 (SoundStream_ReserveChannels)");
      if (count < 0 || count > 8) Fault("command 37 (SoundStream_ReserveChannels): %d channels", count);
      // The flag is lowered so the slots held so far can be released, then the new number is
      // claimed from the free ones, and the flag is raised again only for a count above 0.
      // Reserving 0 channels therefore ends a reservation.
      streamReserved[handle] = false;
      ReleaseStreamVoices(handle);
      ClaimStreamVoices(handle, count);
      streamReserved[handle] = count > 0;
      return;
    }
    case kDebugShowSpuFragmentationReport:
      DebugLine("sound memory: %u bytes used, %u free, largest free %u", memory->UsedBytes(), memory->FreeBytes(),
                memory->LargestFree());
      return;
    case kPakkelCommand: {
      const int operation = in.Int();
      const std::string name = in.String();
      // A second string belongs to the command and is read without being used.
      in.String();
      if (operation == kPakkelOpen)
        files.OpenArchive(name);
      else if (operation == kPakkelClose)
        files.CloseArchive(name);
      else
        Fault("command 40 (QOR_Pakkel_Command): operation %d", operation);
      return;
    }
    default:
      Fault("command %d (%s) is not served", function, kCommandNames[function]);
  }
}

// Applies records one after another until the end tag. A fault in the middle abandons the rest:
// records before it stay applied, and neither the packet counter nor the status block is updated.
void Driver::FramePacket(const std::uint8_t* data, int size) {
  const std::uint64_t begin = platform::ee::PlatformTime();
  Records in(data, size);
  std::uint32_t records = 0;
  for (;;) {
    // A record may end off a word boundary, and the tag always starts on one.
    in.Align();
    const std::size_t at = in.Offset();
    const std::uint32_t tag = in.Word();
    // The end tag is counted too, so a packet of two records and its end reports 3. The counter
    // holds the latest packet's figure, not a sum.
    ++records;
    switch (tag) {
      case kTagEnd:
        counters[kCounterRecords] = records;
        ++counters[kCounterPackets];
        // Written last, so the status shows the effect of every record in the packet.
        WriteStatus(begin);
        return;
      case kTagNoiseClocks:
        clocks.clock[0] = in.Word();
        clocks.clock[1] = in.Word();
        break;
      case kTagPlayVoice:
        PlayVoice(Voice(in.Int(), at));
        break;
      case kTagStopVoice:
        ReleaseVoice(Voice(in.Int(), at));
        break;
      case kTagVoiceUpdate: {
        SoundVoice& voice = Voice(in.Int(), at);
        const std::uint16_t left = in.Half();
        const std::uint16_t right = in.Half();
        const float pitch = in.Float();
        const int key = in.Int();
        const float send = in.Float();
        voice.Update(left, right, pitch, key, send, in.Float());
        break;
      }
      case kTagSetVoiceTone: {
        SoundVoice& voice = Voice(in.Int(), at);
        voice.SetToneName(in.String());
        break;
      }
      case kTagRewindVoice: {
        SoundVoice& voice = Voice(in.Int(), at);
        // Without a slot the voice is not being mixed, so there is nothing to rewind.
        if (voice.hardware >= 0) voice.Rewind();
        break;
      }
      case kTagEndOfVoices:
        break;
      case kTagEffectsReturnLevel:
        reverb.SetReturnLevel(in.Float());
        break;
      case kTagSelectEffect: {
        const std::string name = in.String();
        if (!reverb.Select(name)) DebugLine("no effect \"%s\"", name.c_str());
        break;
      }
      case kTagEffectsDelay:
        reverb.SetDelay(in.Float());
        break;
      case kTagEffectsFeedback:
        reverb.SetFeedback(in.Float());
        break;
      case kTagStreamLoudness: {
        SoundStream& stream = Stream(in.Int(), "frame packet");
        stream.SetVolume(in.Int());
        break;
      }
      case kTagOpenStream: {
        SoundStream& stream = Stream(in.Int(), "frame packet");
        const std::string name = in.String();
        std::unique_ptr<SoundFile> file = files.Open(name);
        if (!file) {
          DebugLine("stream \"%s\" is not there", name.c_str());
          // A file that cannot be opened still closes the stream, so it does not go on with the
          // earlier tune.
          stream.Close();
        } else {
          // The stream takes ownership of the file.
          stream.Open(std::move(file));
        }
        break;
      }
      case kTagCloseStream: {
        const int handle = in.Int();
        Stream(handle, "frame packet").Close();
        ReleaseStreamVoices(handle);
        break;
      }
      case kTagPlayStream: {
        const int handle = in.Int();
        SoundStream& stream = Stream(handle, "frame packet");
        stream.Play();
        // Slots are claimed only if the stream really began and has no entry yet, so a repeated
        // play or an earlier reservation does not claim a second set.
        if (stream.Playing() && !streamVoices.count(handle)) ClaimStreamVoices(handle, stream.Channels());
        break;
      }
      case kTagStopStream: {
        const int handle = in.Int();
        Stream(handle, "frame packet").Stop();
        ReleaseStreamVoices(handle);
        break;
      }
      case kTagSwitchTune: {
        SoundStream& stream = Stream(in.Int(), "frame packet");
        // The flag comes before the name in the record, though the call takes them the other way
        // round.
        const bool now = in.Int() != 0;
        stream.SwitchTune(in.String(), now);
        break;
      }
      case kTagStreamDataArrived: {
        SoundStream& stream = Stream(in.Int(), "frame packet");
        // Only a fed stream with an allocated buffer can take data; otherwise there would be no
        // address to read from.
        if (!stream.Fed() || stream.buffer == 0)
          Fault("frame packet: offset %zu: stream %d has no DMA buffer", at, stream.Handle());
        stream.DataArrived(IopMemory(stream.buffer, stream.bufferBytes), stream.bufferBytes);
        break;
      }
      case kTagStreamDataEnd:
        Stream(in.Int(), "frame packet").DataEnd();
        break;
      case kTagSetTunePart: {
        SoundStream& stream = Stream(in.Int(), "frame packet");
        stream.SetNextPart(in.Int());
        break;
      }
      case kTagStreamChannelLoudness: {
        SoundStream& stream = Stream(in.Int(), "frame packet");
        const int channel = in.Int();
        const int left = in.Int();
        stream.SetChannelVolumes(channel, left, in.Int());
        break;
      }
      default:
        Fault("frame packet: offset %zu: unknown tag %u", at, tag);
    }
  }
}

// Builds the whole block as words and then stores it at the heap's start. The parts before the
// pair count have fixed positions; from there on a reader must follow the counts to find the next
// part.
void Driver::WriteStatus(std::uint64_t begin) {
  if (statusAddress == 0) return;
  const std::uint64_t end = platform::ee::PlatformTime();
  constexpr int kWords = kStatusBytes / 4;
  std::vector<std::uint32_t> words;
  words.reserve(kWords);
  words.push_back(static_cast<std::uint32_t>(begin / 1000));
  words.push_back(static_cast<std::uint32_t>(end / 1000));
  // Divided after subtracting, so it can differ from the difference of the two words before it:
  // begin 1999 and end 3000 give 1 and 3, but a duration of 1.
  words.push_back(static_cast<std::uint32_t>((end - begin) / 1000));
  int playing = 0;
  for (const HardwareVoice& h : hardware) playing += h.owner != kOwnerNone && h.owner != kOwnerStream;
  int streamsPlaying = 0;
  for (const auto& entry : streams) streamsPlaying += entry.second->InStatus();
  // These values are worked out afresh for each status, unlike the counters that add up events as
  // they happen.
  counters[kCounterVoicesPlaying] = static_cast<std::uint32_t>(playing);
  counters[kCounterStreamsPlaying] = static_cast<std::uint32_t>(streamsPlaying);
  counters[kCounterMixBlocks] = static_cast<std::uint32_t>(mixer.Blocks());
  counters[kCounterSoundMemoryKiB] = memory ? memory->UsedBytes() / 1024 : 0;
  for (std::uint32_t counter : counters) words.push_back(counter);
  words.push_back(0);  // tone-library loads finish inside their command
  words.push_back(kHardwareVoices);
  for (const HardwareVoice& h : hardware) words.push_back(h.owner);

  // Pairs and sequencer handles fill what room is left, keeping space for the last three counts and the
  // end marker.
  std::vector<std::pair<int, int>> pairs;
  // Goes by ascending handle and stops adding at kMaxStatusPairs.
  for (const auto& [handle, stream] : streams)
    if (stream->InStatus() && static_cast<int>(pairs.size()) < kMaxStatusPairs)
      pairs.emplace_back(handle, stream->NextPart());
  words.push_back(static_cast<std::uint32_t>(pairs.size()));
  for (const auto& [handle, next] : pairs) {
    words.push_back(static_cast<std::uint32_t>(handle));
    words.push_back(static_cast<std::uint32_t>(next));
  }
  std::vector<std::uint32_t> sequencers;
  // The 4 words held back are the sequencer count, the two priority counts and the end marker.
  // With room for 5, the test below admits handles while size + 1 is under 5, so at most 4 are
  // listed.
  const std::size_t room = kWords - words.size() - 4;
  for (const HardwareVoice& h : hardware) {
    if (h.owner == kOwnerNone || h.owner == kOwnerStream) continue;
    auto it = voices.find(static_cast<int>(h.owner));
    if (it != voices.end() && it->second.PlaysSequence() && !it->second.Finished() && sequencers.size() + 1 < room)
      sequencers.push_back(h.owner);
  }
  words.push_back(static_cast<std::uint32_t>(sequencers.size()));
  words.insert(words.end(), sequencers.begin(), sequencers.end());
  words.push_back(0);  // no managed priority decisions
  words.push_back(0);  // no stealable priority decisions
  words.push_back(kStatusEndMarker);
  std::uint8_t* out = IopMemory(statusAddress, kStatusBytes);
  // Clears the tail first, so nothing from a longer earlier status is left behind the end marker.
  std::memset(out, 0, kStatusBytes);
  for (std::size_t i = 0; i < words.size(); ++i)
    for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
}

// Adds voices, fading copies and streams into the bus, then runs the reverb. Slots of sounds that
// reached their end during this block are freed here, so a later play can have them.
void Driver::MixBlock(MixBus& bus) {
  for (HardwareVoice& h : hardware) {
    if (h.owner == kOwnerNone || h.owner == kOwnerStream) continue;
    auto it = voices.find(static_cast<int>(h.owner));
    if (it == voices.end()) continue;
    SoundVoice& voice = it->second;
    voice.Mix(*memory, clocks, mono, bus, kBlockFrames);
    // A voice that ended by itself gives up its slot without a fading copy, as no sound is left to
    // fade. It stays in `voices` for another play.
    if (voice.Finished()) {
      h.owner = kOwnerNone;
      voice.hardware = -1;
      ++counters[kCounterVoicesEnded];
    }
  }
  for (SoundVoice& voice : fading) voice.Mix(*memory, clocks, mono, bus, kBlockFrames);
  // Removed only after mixing, so the last part of a fade is still heard.
  std::erase_if(fading, [](const SoundVoice& voice) { return voice.FadeDone(); });
  for (auto& [handle, stream] : streams) {
    const bool was = stream->Playing();
    stream->Mix(bus, kBlockFrames);
    // Catches a stream that stopped during this very block; one that was already stopped gave up
    // its slots earlier. The call does not touch `streams`, so the loop may go on.
    if (was && !stream->Playing()) ReleaseStreamVoices(handle);
  }
  // Has to be last, when the wet sums of the block are complete.
  reverb.Process(bus.wetLeft, bus.wetRight, bus.dryLeft, bus.dryRight, kBlockFrames);
}

}  // namespace
}  // namespace platform::iop::sound

namespace platform::iop {

// Has nothing to set up; its start matters because SoundDriverModuleStart demands that this module
// was started before.
int SoundLibraryModuleStart(int, const char*) {
  return kIopModuleResident;
}

int MidiModuleStart(int, const char*) {
  return kIopModuleResident;
}

int SoundDriverModuleStart(int argLength, const char* args) {
  using namespace platform::iop::sound;
  // Both modules must have been started at least once; otherwise the driver refuses before
  // touching any state.
  if (ModuleStartCount(kSoundLibraryModule) == 0 || ModuleStartCount(kMidiModule) == 0) {
    DebugLine("needs \"%s\" and \"%s\" loaded first", kSoundLibraryModule, kMidiModule);
    return kIopModuleNoResident;
  }
  Driver& driver = TheDriver();
  driver.Start(ParseHeapKiB(argLength, args));
  return driver.running ? kIopModuleResident : kIopModuleNoResident;
}

// Stops the driver first, then takes away the fault reporter that Start installed.
void ResetSoundDriver() {
  using namespace platform::iop::sound;
  TheDriver().Stop();
  SetFaultReporter(nullptr);
}

}  // namespace platform::iop

namespace platform::iop::sound {

// Numbers outside the command range are ignored. Stop clears the switches, so they have to be set
// after the module starts.
void RefuseSoundDriverCommand(int command, bool refuse) {
  if (command >= 0 && command < kCommandCount) TheDriver().refuse[command] = refuse;
}

// A held call stays in flight, so an EE that waits for its completion sees it pending until the
// hold is lifted.
void HoldSoundDriverCalls(bool held) {
  HoldRpcServer(kServerId, held);
}

void SendSoundDriverTrayState(bool open) {
  SifCommandHeader packet{};
  packet.option = open ? 1 : 0;
  SendCommandToEE(kSifDiscTray, &packet, sizeof packet);
}

// Takes the same path as a real fault's report, including the need for an earlier Sys_Startup, but
// throws nothing.
void RaiseSoundDriverFatal(const char* message) {
  DebugLine("%s", message);
  ReportFatal(message);
}

bool SoundDriverRunning() {
  return TheDriver().running;
}

// Checks `running` because a failed or stopped start can leave an old size in the field.
int SoundDriverHeapKiB() {
  return TheDriver().running ? TheDriver().heapKiB : 0;
}

// Works without a started module, as it creates the sound memory itself. The subscript makes
// library 0 on the first call; when the load faults, that library remains but is empty.
bool LoadSoundBankFromBytes(const std::string& name, const std::uint8_t* data, std::size_t size) {
  Driver& driver = TheDriver();
  if (!driver.memory) driver.memory = std::make_unique<SoundMemory>();
  try {
    driver.libraries[0].Load(name, data, size, *driver.memory);  // handle 0: never one the EE gets
    return true;
  } catch (const SoundFault&) {
    return false;
  }
}

// Plays every tone and sequence of library 0 on temporary voices and sums the magnitudes of the
// left dry samples. These voices never enter `voices` or take a slot. The result is 0 when no such
// library exists.
std::uint64_t PlaySoundBankTones(int blocks, float pitch) {
  Driver& driver = TheDriver();
  auto it = driver.libraries.find(0);
  if (it == driver.libraries.end() || !driver.memory) return 0;
  const SoundBank& library = it->second;
  std::uint64_t sum = 0;
  static MixBus bus;
  auto play = [&](SoundVoice& voice) {
    voice.Update(kVolumeFull, kVolumeFull, pitch, 0, 0.5f, 1.0f);
    // `blocks` is a limit for each sound, needed because a looping one might never finish.
    for (int b = 0; b < blocks && !voice.Finished(); ++b) {
      // The bus is shared by all the sounds, so it is emptied before each block to keep one from
      // being counted in the next.
      bus.Clear();
      voice.Mix(*driver.memory, driver.clocks, false, bus, kBlockFrames);
      for (int f = 0; f < kBlockFrames; ++f) sum += static_cast<std::uint64_t>(std::abs(bus.dryLeft[f]));
    }
  };
  for (const Tone& tone : library.Tones()) {
    SoundVoice voice(1);
    voice.PlayTone(&tone);
    play(voice);
  }
  for (const Sequence& sequence : library.Sequences()) {
    SoundVoice voice(1);
    voice.PlaySequence(sequence, library.Tones());
    play(voice);
  }
  return sum;
}

void MixSoundBlocks(int blocks) {
  Driver& driver = TheDriver();
  // Driver::MixBlock dereferences `memory`, so it must exist even if the module was never started.
  if (!driver.memory) driver.memory = std::make_unique<SoundMemory>();
  for (int i = 0; i < blocks; ++i) driver.mixer.MixBlock();
}

}  // namespace platform::iop::sound
