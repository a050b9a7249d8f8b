// Plays the EE's part of the sound driver's protocol in tests, fuzz seeds and benchmarks: RPC arguments and
// results by the sound library's encoding rules, frame packets of tagged records, and the device status
// read back. Header-only, so programs that do not link the test support can use it.
#pragma once
#include "platform/iop/IOP_SoundProtocol.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ts {

// RPC arguments: 4-byte values aligned to 4, bools one byte, unsigned shorts aligned to 2, strings as an
// unsigned short length and their characters.
class SoundArgs {
 public:
  SoundArgs& Bool(bool value) {
    m_bytes.push_back(value ? 1 : 0);
    return *this;
  }
  SoundArgs& UShort(std::uint16_t value) {
    Align(2);
    return Raw(&value, 2);
  }
  SoundArgs& Int(std::int32_t value) {
    Align(4);
    return Raw(&value, 4);
  }
  SoundArgs& UInt(std::uint32_t value) {
    Align(4);
    return Raw(&value, 4);
  }
  SoundArgs& Float(float value) {
    Align(4);
    return Raw(&value, 4);
  }
  SoundArgs& String(const std::string& text) {
    UShort(static_cast<std::uint16_t>(text.size()));
    return Raw(text.data(), text.size());
  }
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

 private:
  void Align(std::size_t n) {
    while (m_bytes.size() % n) m_bytes.push_back(0);
  }
  SoundArgs& Raw(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return *this;
  }
  std::vector<std::uint8_t> m_bytes;
};

// RPC results, read in the order they were declared.
class SoundReply {
 public:
  explicit SoundReply(std::vector<std::uint8_t> bytes = {}) : m_bytes(std::move(bytes)) {}
  std::int32_t Int() { return static_cast<std::int32_t>(Read(4, 4)); }
  std::uint32_t UInt() { return Read(4, 4); }
  std::string String() {
    const std::uint32_t length = Read(2, 2);
    std::string text;
    if (m_at + platform::iop::sound::kResultStringField <= m_bytes.size())
      text.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
    m_at += platform::iop::sound::kResultStringField;
    return text;
  }

 private:
  std::uint32_t Read(std::size_t bytes, std::size_t alignment) {
    m_at = (m_at + alignment - 1) / alignment * alignment;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes && m_at + i < m_bytes.size(); ++i)
      value |= std::uint32_t{m_bytes[m_at + i]} << (8 * i);
    m_at += bytes;
    return value;
  }
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_at = 0;
};

// A frame packet: records on 4-byte boundaries; strings as a length byte (cut to 250), the characters and
// padding to a multiple of 4.
class SoundPacket {
 public:
  SoundPacket& Word(std::uint32_t value) {
    Align();
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  SoundPacket& Int(std::int32_t value) { return Word(static_cast<std::uint32_t>(value)); }
  SoundPacket& Float(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Word(bits);
  }
  SoundPacket& String(const std::string& text) {
    Align();
    const std::size_t length = text.size() < 250 ? text.size() : 250;
    m_bytes.push_back(static_cast<std::uint8_t>(length));
    m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    Align();
    return *this;
  }
  SoundPacket& Tag(std::uint32_t tag) { return Word(tag); }

  SoundPacket& Play(int handle) { return Tag(platform::iop::sound::kTagPlayVoice).Int(handle); }
  SoundPacket& Stop(int handle) { return Tag(platform::iop::sound::kTagStopVoice).Int(handle); }
  SoundPacket& SetTone(int handle, const std::string& name) {
    return Tag(platform::iop::sound::kTagSetVoiceTone).Int(handle).String(name);
  }
  SoundPacket& Update(int handle, std::uint16_t left, std::uint16_t right, float pitch, int key, float send = 0.0f,
                      float dry = 1.0f) {
    Tag(platform::iop::sound::kTagVoiceUpdate).Int(handle);
    Word(left | (std::uint32_t{right} << 16));
    return Float(pitch).Int(key).Float(send).Float(dry);
  }
  // The tail every packet of the device ends with: end of voices, the noise clocks, end of packet.
  SoundPacket& Finish(std::uint32_t clock0 = 50, std::uint32_t clock1 = 50) {
    return Tag(platform::iop::sound::kTagEndOfVoices)
        .Tag(platform::iop::sound::kTagNoiseClocks)
        .Word(clock0)
        .Word(clock1)
        .Tag(platform::iop::sound::kTagEnd);
  }
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  // Rounded up to 64 bytes, as the device sends it.
  std::vector<std::uint8_t> Padded() const {
    std::vector<std::uint8_t> out = m_bytes;
    out.resize((out.size() + 63) / 64 * 64, 0);
    return out;
  }

 private:
  void Align() {
    while (m_bytes.size() % 4) m_bytes.push_back(0);
  }
  std::vector<std::uint8_t> m_bytes;
};

// The device status as the EE's device reads it.
struct SoundStatus {
  bool ok = false;
  std::uint32_t beginTime = 0, endTime = 0, processTime = 0;
  std::uint32_t counters[platform::iop::sound::kStatusCounterCount] = {};
  std::uint32_t pendingLoads = 0;
  std::vector<std::uint32_t> owners;
  std::vector<std::pair<int, int>> pairs;
  std::vector<std::uint32_t> sequencers;

  bool Owns(std::uint32_t handle) const {
    for (std::uint32_t owner : owners)
      if (owner == handle) return true;
    return false;
  }
  int OwnedBy(std::uint32_t handle) const {
    int count = 0;
    for (std::uint32_t owner : owners) count += owner == handle;
    return count;
  }
  int NextPart(int stream) const {
    for (const auto& pair : pairs)
      if (pair.first == stream) return pair.second;
    return -1;
  }

  static SoundStatus Parse(const std::uint8_t* bytes, std::size_t size) {
    SoundStatus s;
    std::size_t at = 0;
    bool fits = true;
    auto word = [&]() -> std::uint32_t {
      if (at + 4 > size) {
        fits = false;
        return 0;
      }
      std::uint32_t value = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
      at += 4;
      return value;
    };
    s.beginTime = word();
    s.endTime = word();
    s.processTime = word();
    for (std::uint32_t& c : s.counters) c = word();
    s.pendingLoads = word();
    const std::uint32_t n = word();
    if (n >= 1 && n < 64)
      for (std::uint32_t i = 0; i < n; ++i) s.owners.push_back(word());
    const std::uint32_t m = word();
    for (std::uint32_t i = 0; i < m && fits; ++i) {
      const int handle = static_cast<int>(word());
      const int next = static_cast<int>(word());
      if (handle != -1) s.pairs.emplace_back(handle, next);
    }
    const std::uint32_t k = word();
    for (std::uint32_t i = 0; i < k && fits; ++i) {
      const std::uint32_t handle = word();
      if (handle != 0xFFFFFFFF) s.sequencers.push_back(handle);
    }
    for (int list = 0; list < 2 && fits; ++list) {
      const std::uint32_t count = word();
      for (std::uint32_t i = 0; i < count * 3 && fits; ++i) word();
    }
    s.ok = word() == platform::iop::sound::kStatusEndMarker && fits;
    return s;
  }
};

}  // namespace ts
