// Builds zip archives in memory for tests, fuzz seeds and benchmarks: stored and deflated members, local
// headers with their sizes, a central directory and the end record. Fields can be overridden to make
// damaged archives. Header-only, so programs that do not link the test support can use it.
#pragma once
#include "files/PK_ZipFormat.h"

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ts {

class ZipWriter {
 public:
  static constexpr int kStored = pkZipFormat::kMethodStored;
  static constexpr int kDeflated = pkZipFormat::kMethodDeflated;

  struct Member {
    std::string name;
    std::string data;
    int method = kStored;
    std::optional<std::uint32_t> crc;               // written in place of the real CRC-32
    std::optional<std::uint32_t> uncompressedSize;  // in place of the real size, both headers
    std::optional<std::uint16_t> localMethod;       // in place of the method in the local header
  };

  ZipWriter& Add(const std::string& name, const std::string& data, int method = kStored) {
    Member member;
    member.name = name;
    member.data = data;
    member.method = method;
    m_members.push_back(std::move(member));
    return *this;
  }
  ZipWriter& Add(const Member& member) {
    m_members.push_back(member);
    return *this;
  }

  // The whole archive. Offsets of each member's local header and data are kept for tests that damage them.
  std::string Build() {
    // A stored member's payload is its data, not a copy of it.
    std::vector<std::string> deflated(m_members.size());
    std::vector<std::uint32_t> crcs;
    std::size_t total = 22;
    for (std::size_t i = 0; i < m_members.size(); ++i) {
      const Member& member = m_members[i];
      if (member.method == kDeflated) deflated[i] = Deflate(member.data);
      crcs.push_back(member.crc ? *member.crc : Crc(member.data));
      total += 30 + 46 + 2 * member.name.size() + Payload(member, deflated[i]).size();
    }
    std::string out;
    out.reserve(total);
    std::vector<std::uint32_t> localOffsets;
    m_dataOffsets.clear();
    for (std::size_t i = 0; i < m_members.size(); ++i) {
      const Member& member = m_members[i];
      const std::string& payload = Payload(member, deflated[i]);
      std::uint32_t crc = crcs[i];
      std::uint32_t size =
          member.uncompressedSize ? *member.uncompressedSize : static_cast<std::uint32_t>(member.data.size());
      localOffsets.push_back(static_cast<std::uint32_t>(out.size()));
      Put32(out, pkZipFormat::kLocalHeaderSignature);
      Put16(out, pkZipFormat::kVersion);
      Put16(out, 0);
      Put16(out, member.localMethod ? *member.localMethod : static_cast<std::uint16_t>(member.method));
      Put16(out, 0);
      Put16(out, 0);
      Put32(out, crc);
      Put32(out, static_cast<std::uint32_t>(payload.size()));
      Put32(out, size);
      Put16(out, static_cast<std::uint16_t>(member.name.size()));
      Put16(out, 0);
      out += member.name;
      m_dataOffsets.push_back(out.size());
      out += payload;
    }
    const std::uint32_t directoryStart = static_cast<std::uint32_t>(out.size());
    for (std::size_t i = 0; i < m_members.size(); ++i) {
      const Member& member = m_members[i];
      std::uint32_t crc = crcs[i];
      std::uint32_t size =
          member.uncompressedSize ? *member.uncompressedSize : static_cast<std::uint32_t>(member.data.size());
      Put32(out, pkZipFormat::kCentralHeaderSignature);
      Put16(out, pkZipFormat::kVersion);
      Put16(out, pkZipFormat::kVersion);
      Put16(out, 0);
      Put16(out, static_cast<std::uint16_t>(member.method));
      Put16(out, 0);
      Put16(out, 0);
      Put32(out, crc);
      Put32(out, static_cast<std::uint32_t>(Payload(member, deflated[i]).size()));
      Put32(out, size);
      Put16(out, static_cast<std::uint16_t>(member.name.size()));
      Put16(out, 0);
      Put16(out, 0);
      Put16(out, 0);
      Put16(out, 0);
      Put32(out, 0);
      Put32(out, localOffsets[i]);
      out += member.name;
    }
    const std::uint32_t directorySize = static_cast<std::uint32_t>(out.size()) - directoryStart;
    Put32(out, pkZipFormat::kEndOfDirectorySignature);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(m_members.size()));
    Put16(out, static_cast<std::uint16_t>(m_members.size()));
    Put32(out, directorySize);
    Put32(out, directoryStart);
    Put16(out, 0);
    return out;
  }

  // Offset of member i's data in the last Build.
  std::size_t DataOffset(std::size_t i) const { return m_dataOffsets.at(i); }

  static std::string Deflate(const std::string& data, int level = 9) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
  }

  static std::uint32_t Crc(const std::string& data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  }

 private:
  static const std::string& Payload(const Member& member, const std::string& deflated) {
    return member.method == kDeflated ? deflated : member.data;
  }
  static void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
  }
  static void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
  }

  std::vector<Member> m_members;
  std::vector<std::size_t> m_dataOffsets;
};

}  // namespace ts
