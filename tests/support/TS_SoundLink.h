// The EE's end of the sound driver for tests, fuzz targets and benchmarks: loads "libsd.irx",
// "modmidi.irx" and "warblix3.irx" on the platform's IOP, binds the driver's RPC server, starts it, calls
// commands, sends frame packets and reads the device status back, catches the driver's SIF commands and
// records the audio it mixes. Header-only; the platform must be reset before Start.
#pragma once
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_SifRpc.h"
#include "platform/iop/IOP_SoundMixer.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "tests/support/TS_SoundWriter.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ts {

class SoundLink {
 public:
  // The platform time of `n` NTSC display refreshes (1001/60000 s each), in nanoseconds.
  static constexpr std::uint64_t Refreshes(std::uint64_t n) { return n * 1001000000000ull / 60000; }

  SoundLink() {
    m_buffers = static_cast<std::uint8_t*>(platform::ee::AllocateLow(4 * kBuffer));
    Instance() = this;
  }
  ~SoundLink() {
    if (Instance() == this) Instance() = nullptr;
    platform::iop::sound::SetSoundOutput(nullptr, nullptr);
  }

  // Loads the modules (the driver with "RETAIL=1;HEAPSIZE=<heapKiB>;") and returns the driver's start result
  // (-1 when it was not started).
  int LoadModules(int heapKiB = 448) {
    LoadModule("libsd.irx", "");
    LoadModule("modmidi.irx", "");
    return LoadModule("warblix3.irx", "RETAIL=1;HEAPSIZE=" + std::to_string(heapKiB) + ";");
  }
  static int LoadModule(const std::string& name, const std::string& arguments) {
    const std::string image = "host-irx " + name + "\n";
    const std::uint32_t address = sceSifAllocSysMemory(kSifAllocHigh, 256, 0);
    std::memcpy(platform::iop::IopMemory(address, 256), image.c_str(), image.size() + 1);
    int result = -1;
    sceSifLoadStartModuleBuffer(address, static_cast<int>(arguments.size() + (arguments.empty() ? 0 : 1)),
                                arguments.empty() ? nullptr : arguments.c_str(), &result);
    sceSifFreeSysMemory(address);
    return result;
  }

  // Modules, handlers, binding, Sys_Startup, Sys_SetOptions and Sys_QueryStatus.
  bool Start(const std::string& root = "", bool finalMedia = false) {
    LoadModules();
    std::memset(m_handlers, 0, sizeof m_handlers);
    sceSifSetCmdBuffer(m_handlers, kHandlers);
    sceSifAddCmdHandler(platform::iop::sound::kSifDiscTray, TrayHandler, this);
    sceSifAddCmdHandler(platform::iop::sound::kSifFatalError, FatalHandler, this);
    if (sceSifBindRpc(&m_client, platform::iop::sound::kServerId, 0) < 0) return false;
    Call(platform::iop::sound::kSysStartup,
         SoundArgs().Bool(finalMedia).UInt(platform::ee::BusAddress(FatalBuffer())).Int(512));
    Call(platform::iop::sound::kSysSetOptions, SoundArgs().UInt(0).String(root));
    SoundReply status = Call(platform::iop::sound::kSysQueryStatus, SoundArgs(), 8);
    m_statusAddress = status.UInt();
    m_statusBytes = status.Int();
    return true;
  }

  // A call that waits for its results.
  SoundReply Call(int command, const SoundArgs& args, int resultBytes = 0) {
    Send(command, args, resultBytes);
    Wait();
    return SoundReply(std::vector<std::uint8_t>(Results(), Results() + resultBytes));
  }
  // A call without waiting (0 or the negative RPC failure).
  int Send(int command, const SoundArgs& args, int resultBytes = 0) {
    Wait();
    // An empty argument block has no data to copy (and its pointer may be null).
    if (!args.Bytes().empty()) std::memcpy(Arguments(), args.Bytes().data(), args.Bytes().size());
    const int sendSize = static_cast<int>((args.Bytes().size() + 63) / 64 * 64);
    const int receiveSize = (resultBytes + 63) / 64 * 64;
    return sceSifCallRpc(&m_client, command, kSifRpcNoWait, sendSize ? Arguments() : nullptr, sendSize,
                         receiveSize ? Results() : nullptr, receiveSize, nullptr, nullptr);
  }
  void Wait() {
    while (sceSifCheckStatRpc(&m_client.header)) {
    }
  }
  bool Pending() { return m_client.header.pending != 0; }

  // Sends the packet as command 4, waits for it, and reads the status the driver wrote after it.
  SoundStatus Frame(const SoundPacket& packet) { return Frame(packet.Padded()); }
  // The same with the packet's bytes as they are (a multiple of 64 bytes, at most 16,128).
  SoundStatus Frame(const std::vector<std::uint8_t>& bytes) {
    Wait();
    std::memcpy(Arguments(), bytes.data(), bytes.size());
    sceSifCallRpc(&m_client, platform::iop::sound::kSysFramePacket, kSifRpcNoWait, Arguments(),
                  static_cast<int>(bytes.size()), nullptr, 0, nullptr, nullptr);
    Wait();
    return ReadStatus();
  }
  SoundStatus ReadStatus() {
    std::uint8_t* local = StatusCopy();
    sceSifGetOtherData(&m_receive, m_statusAddress, local, m_statusBytes, 0);
    return SoundStatus::Parse(local, static_cast<std::size_t>(m_statusBytes));
  }

  // Runs the platform clock to `time` (nanoseconds; a time already past counts as the next instant).
  static void AdvanceTo(std::uint64_t time) {
    const std::uint64_t now = platform::ee::PlatformTime();
    Advance(time > now ? time - now : 1);
  }
  // Runs the platform clock forward by `nanoseconds` (the mix clock's blocks run on the way).
  static void Advance(std::uint64_t nanoseconds) {
    bool reached = false;
    platform::ee::ScheduleEvent(
        nanoseconds, [](void* flag, const void*, std::size_t) { *static_cast<bool*>(flag) = true; }, &reached);
    while (!reached) platform::ee::Idle();
  }

  // Records every mixed frame from now on.
  void CaptureAudio() {
    platform::iop::sound::SetSoundOutput(
        [](void* context, const std::int16_t* frames, int count) {
          auto* audio = static_cast<std::vector<std::int16_t>*>(context);
          audio->insert(audio->end(), frames, frames + 2 * count);
        },
        &audio);
  }
  std::vector<std::int16_t> audio;  // interleaved left, right

  // What the driver's SIF commands said.
  bool fatal = false;
  std::string fatalMessage;
  bool trayOpen = false;

  std::uint32_t StatusAddress() const { return m_statusAddress; }
  int StatusBytes() const { return m_statusBytes; }
  std::uint8_t* Arguments() { return m_buffers; }
  std::uint8_t* Results() { return m_buffers + kBuffer; }
  std::uint8_t* FatalBuffer() { return m_buffers + 2 * kBuffer; }
  std::uint8_t* StatusCopy() { return m_buffers + 3 * kBuffer; }

 private:
  static constexpr std::size_t kBuffer = 16384;
  static constexpr int kHandlers = 8;

  static SoundLink*& Instance() {
    static SoundLink* link = nullptr;
    return link;
  }
  static void TrayHandler(void* packet, void* data) {
    auto* header = static_cast<SifCommandHeader*>(packet);
    static_cast<SoundLink*>(data)->trayOpen = header->option == 1;
  }
  static void FatalHandler(void* packet, void* data) {
    auto* link = static_cast<SoundLink*>(data);
    auto* header = static_cast<SifCommandHeader*>(packet);
    const char* text = static_cast<const char*>(platform::ee::FromBus(header->destination));
    link->fatal = true;
    link->fatalMessage.assign(text, strnlen(text, 512));
  }

  std::uint8_t* m_buffers;
  SifRpcClientData m_client{};
  SifRpcReceiveData m_receive{};
  SifCommandHandlerEntry m_handlers[kHandlers];
  std::uint32_t m_statusAddress = 0;
  int m_statusBytes = 0;
};

}  // namespace ts
