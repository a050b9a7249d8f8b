// The platform's RPC calls, answered by tsFakeSoundDriver (tests only).
#include "tests/sound/TS_FakeSoundRpc.h"

#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Poll_Testing.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_SifRpc_Testing.h"
#include "sound/library/ps2/AU_SifRpcCalls.h"

#include <cstring>

namespace {

// The driver's reader of arguments, by the encoding rules.
class ArgumentReader {
 public:
  // Holds a reference, so the byte vector must outlive the reader. Arguments carry no type marks,
  // so they must be read in the order they were written, including the ones the fake has no use
  // for.
  explicit ArgumentReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
  std::uint32_t Word() {
    // Words start on a multiple of 4: after a flag at offset 0 the position is 1, and the next
    // word is read from 4.
    Align(4);
    std::uint32_t v = 0;
    std::memcpy(&v, At(4), 4);
    return v;
  }
  int Int() { return static_cast<int>(Word()); }
  bool Bool() { return *At(1) != 0; }
  std::string String() {
    // A string is a 2-byte length on an even offset followed by that many characters, with no
    // terminator.
    Align(2);
    std::uint16_t n;
    std::memcpy(&n, At(2), 2);
    return std::string(reinterpret_cast<const char*>(At(n)), n);
  }

 private:
  // Rounds up to a multiple of n: with n = 4, position 5 becomes 8 and 8 stays 8.
  void Align(std::size_t n) { m_at = (m_at + n - 1) / n * n; }
  const std::uint8_t* At(std::size_t n) {
    static const std::uint8_t zero[256] = {};
    // A read that would pass the end yields zero bytes and leaves the position alone, so a missing
    // word decodes as 0 and a missing flag as false.
    if (m_at + n > m_bytes.size()) return zero;
    const std::uint8_t* p = m_bytes.data() + m_at;
    m_at += n;
    return p;
  }
  const std::vector<std::uint8_t>& m_bytes;
  std::size_t m_at = 0;
};

// The driver's writer of results.
class ResultWriter {
 public:
  ResultWriter(void* buffer, int size) : m_buffer(static_cast<std::uint8_t*>(buffer)), m_size(size) {}
  void Word(std::uint32_t v) {
    Align(4);
    Put(&v, 4);
  }
  void String(const std::string& text) {
    Align(2);
    const std::uint16_t n = static_cast<std::uint16_t>(text.size());
    Put(&n, 2);
    // The text field takes 128 zero-filled bytes whatever the length, so a reader finds what
    // follows at a fixed distance.
    std::uint8_t field[128] = {};
    std::memcpy(field, text.data(), text.size() < 128 ? text.size() : 128);
    Put(field, 128);
  }

 private:
  void Align(int n) { m_at = (m_at + n - 1) / n * n; }
  void Put(const void* p, int n) {
    // The position advances even when nothing is copied, so once a value does not fit, the later
    // ones are dropped too. A null buffer discards the whole result.
    if (m_buffer && m_at + n <= m_size) std::memcpy(m_buffer + m_at, p, static_cast<std::size_t>(n));
    m_at += n;
  }
  std::uint8_t* m_buffer;
  int m_size;
  int m_at = 0;
};

// A word that would run past the packet's end reads as 0; memcpy lets the offset be unaligned for
// the host.
std::uint32_t PacketWord(const std::vector<std::uint8_t>& p, std::size_t at) {
  std::uint32_t v = 0;
  if (at + 4 <= p.size()) std::memcpy(&v, p.data() + at, 4);
  return v;
}

float PacketFloat(const std::vector<std::uint8_t>& p, std::size_t at) {
  float v = 0.0f;
  if (at + 4 <= p.size()) std::memcpy(&v, p.data() + at, 4);
  return v;
}

// Walks the records of a frame packet into `out`; returns its length up to and including the end record.
std::size_t ProcessPacket(tsFakeSoundDriver& d, const std::vector<std::uint8_t>& p, std::vector<tsSoundRecord>& out) {
  std::size_t at = 0;
  auto readString = [&] {
    const std::size_t length = at < p.size() ? p[at] : 0;
    std::string text;
    if (at + 1 + length <= p.size()) text.assign(reinterpret_cast<const char*>(p.data() + at + 1), length);
    // The length byte and the text are padded together to a multiple of 4: "Scroll" takes 1 + 6 =
    // 7 bytes, so 8, while a three-letter name takes exactly 4.
    at += (1 + length + 3) / 4 * 4;
    return text;
  };
  // The packet holds no record sizes. Each case must move past exactly its own payload, or the
  // next tag is read from the middle of a record.
  while (at + 4 <= p.size()) {
    tsSoundRecord record;
    record.tag = static_cast<int>(PacketWord(p, at));
    at += 4;
    switch (record.tag) {
      case 1:
        out.push_back(record);
        return at;
      case 2:
        at += 8;
        break;
      case 32:
      case 33:
      case 36:
        record.handle = static_cast<int>(PacketWord(p, at));
        // Tags 32 and 33 keep the set of playing handles that WriteStatus reports as owners; tag
        // 36 shares the layout but leaves the set alone.
        if (record.tag == 32) d.playing.insert(PacketWord(p, at));
        if (record.tag == 33) d.playing.erase(PacketWord(p, at));
        at += 4;
        break;
      case 34: {
        record.handle = static_cast<int>(PacketWord(p, at));
        const std::uint32_t volumes = PacketWord(p, at + 4);
        // One word holds both volumes, left in the low half: 0x00401000 gives left 0x1000 = 4096
        // and right 0x40 = 64.
        record.left = static_cast<unsigned short>(volumes & 0xFFFF);
        record.right = static_cast<unsigned short>(volumes >> 16);
        record.pitch = PacketFloat(p, at + 8);
        record.key = static_cast<int>(PacketWord(p, at + 12));
        record.mix1 = PacketFloat(p, at + 16);
        record.mix2 = PacketFloat(p, at + 20);
        // Six words: handle, volumes, pitch, key and the two mix values.
        at += 24;
        break;
      }
      case 35:
        record.handle = static_cast<int>(PacketWord(p, at));
        at += 4;
        record.text = readString();
        d.tones[record.handle] = record.text;
        break;
      case 65:
        record.handle = static_cast<int>(PacketWord(p, at));
        at += 4;
        record.text = readString();
        break;
      case 69:
        record.handle = static_cast<int>(PacketWord(p, at));
        record.values = {static_cast<int>(PacketWord(p, at + 4))};
        at += 8;
        record.text = readString();
        break;
      case 49:
        record.text = readString();
        break;
      case 48:
      case 50:
      case 51:
        record.value = PacketFloat(p, at);
        at += 4;
        break;
      // This record is a bare tag, so it needs its own case; the default would swallow the
      // following tag as a handle.
      case 37:
        break;
      case 73:
        record.handle = static_cast<int>(PacketWord(p, at));
        for (int i = 1; i <= 3; ++i) record.values.push_back(static_cast<int>(PacketWord(p, at + 4 * i)));
        at += 16;
        break;
      case 64:
      case 72:
        record.handle = static_cast<int>(PacketWord(p, at));
        record.values = {static_cast<int>(PacketWord(p, at + 4))};
        at += 8;
        break;
      default:
        // Other tags are taken to carry one word, the handle. The stream's play and stop records,
        // 67 and 68, come through here; a new tag with a different payload needs its own case.
        record.handle = static_cast<int>(PacketWord(p, at));
        at += 4;
        break;
    }
    out.push_back(record);
  }
  // Reached when no end record was found; the whole packet then counts as its length.
  return p.size();
}

// Decodes one call, updates the fake's state and writes any result straight into the caller's
// receive buffer. Commands without a case are still logged by Called but change nothing here.
void Answer(tsFakeSoundDriver& d, const tsSoundCall& call, void* receive, int receiveSize) {
  ArgumentReader in(call.arguments);
  ResultWriter out(receive, receiveSize);
  switch (call.command) {
    case 1:
      out.Word(d.version);
      break;
    case 2:
      // The flag is read and dropped so that the address after it is found at the right offset.
      in.Bool();
      d.fatalBufferAddress = in.Word();
      break;
    case 4: {
      std::vector<tsSoundRecord> records;
      // The walk must come first: its length trims the rounded-up argument bytes, and its changes
      // to the playing set appear in the status written below.
      const std::size_t length = ProcessPacket(d, call.arguments, records);
      d.packets.emplace_back(call.arguments.begin(), call.arguments.begin() + static_cast<long>(length));
      d.records.push_back(std::move(records));
      d.WriteStatus();
      break;
    }
    case 6:
      in.Word();
      d.root = in.String();
      break;
    case 7:
      out.Word(tsFakeSoundDriver::kStatusAddress);
      out.Word(static_cast<std::uint32_t>(d.statusSize));
      d.WriteStatus();
      break;
    case 8:
    case 9:
    case 10:
    case 11:
      // Three made-up results that differ by command: command 8 answers 800, 801 and 802.
      for (int i = 0; i < 3; ++i) out.Word(static_cast<std::uint32_t>(call.command * 100 + i));
      break;
    case 14: {
      const int handle = in.Int();
      d.voices[handle] = in.Bool();
      break;
    }
    case 15:
      d.voices.erase(in.Int());
      break;
    case 17: {
      const int handle = in.Int();
      d.tones[handle] = in.String();
      break;
    }
    case 21: {
      const int master = in.Int();
      const int channel = in.Int();
      d.slaves.push_back({master, channel, in.Int()});
      break;
    }
    case 28: {
      const int operation = in.Int();
      d.effectsCommands.push_back(std::to_string(operation) + ":" + in.String());
      break;
    }
    case 23: {
      const int handle = d.toneLibraryCreateResult;
      // Handles count up from the configured first one, so 1 is followed by 2. A setting of -1 is
      // never incremented, so creation keeps being refused.
      if (handle != -1) ++d.toneLibraryCreateResult;
      out.Word(static_cast<std::uint32_t>(handle));
      break;
    }
    case 25: {
      const int handle = in.Int();
      const int operation = in.Int();
      // The flag is unused but must be consumed: it sits at offset 8 after two words, and the
      // name's length then starts at 10.
      in.Bool();
      const std::string name = in.String();
      // Operation 0 loads the bank; any other value unloads the library.
      if (operation == 0)
        d.loaded[handle] = name;
      else
        d.loaded.erase(handle);
      break;
    }
    case 26: {
      const int handle = in.Int();
      const int query = in.Int();
      in.Int();
      const int index = in.Int();
      const auto bank = d.banks.find(d.loaded.count(handle) ? d.loaded[handle] : std::string());
      const std::vector<std::string> none;
      // A bank that is not in the banks map counts as having no tones, so the count is 0 and a
      // name query gets an empty text.
      const std::vector<std::string>& tones = bank == d.banks.end() ? none : bank->second;
      // Query 2 asks for the number of tones; any other query asks for the name at index, which is
      // empty when the index is out of range.
      if (query == 2)
        out.Word(static_cast<std::uint32_t>(tones.size()));
      else
        out.String(index >= 0 && index < static_cast<int>(tones.size()) ? tones[static_cast<std::size_t>(index)] : "");
      break;
    }
    case 29: {
      const int handle = d.streamCreateResult;
      if (handle != -1) ++d.streamCreateResult;
      out.Word(static_cast<std::uint32_t>(handle));
      break;
    }
    case 31:
      out.Word(d.streamBufferAddress);
      break;
    case 40: {
      const int operation = in.Int();
      const std::string name = in.String();
      const std::string second = in.String();
      d.zipCommands.push_back(std::to_string(operation) + ":" + name + ":" + second);
      break;
    }
    default:
      break;
  }
}

// Install registers the server under this id and OnPoll holds it by the same id, so the two must
// agree for a stall to work.
constexpr unsigned kServerId = 0x00514E95;

// The platform carries the calls; the stand-in answers each as it is issued (the results are in place by the
// time the call completes) and serves nothing at completion.
void Serve(void*, int, const std::uint8_t*, int, std::uint8_t*, int) {}

// The record of the last call issued, to tell a stalled command from an idle one.
SifRpcHeader* s_command = nullptr;

void Bound(SifRpcClientData*, unsigned) {
  ++tsFakeSoundDriver::Instance().bindCount;
}

void Called(SifRpcClientData* client, int function, const void* send, int sendSize, void* receive, int receiveSize) {
  tsFakeSoundDriver& d = tsFakeSoundDriver::Instance();
  tsSoundCall call{function, {}, send == nullptr, receive == nullptr, sendSize, receiveSize};
  // The bytes are copied, so the log does not depend on what the sender later does with its
  // buffer.
  if (send)
    call.arguments.assign(static_cast<const std::uint8_t*>(send), static_cast<const std::uint8_t*>(send) + sendSize);
  d.calls.push_back(call);
  Answer(d, call, receive, receiveSize);
  // Keeps a pointer into the caller's client data, which must stay alive until the next call
  // replaces it or Install clears it.
  s_command = &client->header;
}

const platform::iop::RpcObserver s_observer = {Bound, Called};

// Each poll point while a stalled call or read is in flight moves the injected clock.
void OnPoll() {
  tsFakeSoundDriver& d = tsFakeSoundDriver::Instance();
  // The holds are set again from the flags at each poll, so a test can start or end a stall simply
  // by changing a setting.
  platform::iop::HoldRpcServer(kServerId, d.stallCommands);
  platform::iop::HoldRpcReads(d.stallRequests);
  // A command stall counts only while the last call is still pending; otherwise idle polls would
  // push the clock forward and could trigger timeouts.
  const bool stalledCommand = d.stallCommands && s_command != nullptr && s_command->pending != 0;
  const bool stalledRequest = d.stallRequests;
  if (!stalledCommand && !stalledRequest) return;
  // Converts seconds to cycles; at the default of 1.0 each stalled poll advances the clock by one
  // second's worth.
  platform::ee::AdvanceCycleCount(static_cast<std::uint64_t>(d.secondsPerPoll * platform::ee::kCycleCounterFrequency));
  ++d.stalledPolls;
  if (d.onStalledPoll) d.onStalledPoll(d.stalledPolls);
  // The callback may have changed stallCommands, so the hold is applied again to make that count
  // within this same poll.
  platform::iop::HoldRpcServer(kServerId, d.stallCommands);
}

}  // namespace

// One instance serves the whole process, so settings and logs carry over between tests until Reset
// is called.
tsFakeSoundDriver& tsFakeSoundDriver::Instance() {
  static tsFakeSoundDriver driver;
  return driver;
}

void tsFakeSoundDriver::Reset() {
  *this = tsFakeSoundDriver();
  // Assigning a fresh object restores the fields only; the registration and the remembered command
  // live outside it and are renewed here.
  Install();
}

int tsFakeSoundDriver::CallCount(int command) const {
  int count = 0;
  for (const tsSoundCall& call : calls) count += call.command == command;
  return count;
}

std::vector<tsSoundRecord> tsFakeSoundDriver::LastRecords(int tag) const {
  std::vector<tsSoundRecord> found;
  // Before the first packet there is no last one, and calling back() on an empty vector would be
  // undefined.
  if (records.empty()) return found;
  for (const tsSoundRecord& record : records.back())
    if (tag == 0 || record.tag == tag) found.push_back(record);
  return found;
}

std::vector<int> tsFakeSoundDriver::LastTags() const {
  std::vector<int> tags;
  for (const tsSoundRecord& record : LastRecords()) tags.push_back(record.tag);
  return tags;
}

void tsFakeSoundDriver::WriteStatus() {
  std::string bytes = statusOverride;
  if (!useStatusOverride) {
    tsSoundStatus status;
    status.owners.assign(playing.begin(), playing.end());
    // At most 48 owners are reported. The set is ordered, so the lowest handles are the ones kept.
    if (status.owners.size() > 48) status.owners.resize(48);
    status.pairs = statusPairs;
    bytes = status.Bytes();
  }
  std::uint8_t* memory = platform::iop::IopMemory(kStatusAddress, static_cast<std::uint32_t>(statusSize));
  // Clearing first removes leftovers of a longer earlier status; the copy is then cut to
  // statusSize, or leaves zeros after shorter bytes.
  std::memset(memory, 0, static_cast<std::size_t>(statusSize));
  std::memcpy(memory, bytes.data(), bytes.size() < static_cast<std::size_t>(statusSize) ? bytes.size() : statusSize);
}

void tsFakeSoundDriver::ReportFatalError(const std::string& text) {
  // Command 2 must have arrived first, as it supplies this address.
  auto* buffer = static_cast<char*>(platform::ee::FromBus(fatalBufferAddress));
  std::memcpy(buffer, text.data(), text.size() < 512 ? text.size() : 512);
  if (text.size() < 512) buffer[text.size()] = 0;
  // The second word tells the receiver where the text lies, so the text is written before the
  // command is sent.
  std::uint32_t packet[4] = {0, fatalBufferAddress, 0, 0};
  platform::iop::SendCommandToEE(3, packet, sizeof packet);
}

void tsFakeSoundDriver::ReportTray(bool open) {
  // The tray state travels in the fourth word, 1 for open and 0 for closed.
  std::uint32_t packet[4] = {0, 0, 0, open ? 1u : 0u};
  platform::iop::SendCommandToEE(2, packet, sizeof packet);
}

void tsFakeSoundDriver::Install() {
  platform::iop::RegisterRpcServer(kServerId, Serve, nullptr);
  platform::iop::SetRpcObserver(&s_observer);
  platform::ee::SetIdleObserver(OnPoll);
  // A pointer left from an earlier client would otherwise be followed at the next stalled poll.
  s_command = nullptr;
}
