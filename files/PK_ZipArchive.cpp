#include "files/PK_ZipArchive.h"

#include "files/PK_File.h"
#include "files/PK_FileRepMulti.h"
#include "files/PK_Inflater.h"
#include "files/PK_ZipFileDirectory.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_String.h"

#include <zlib.h>

#include <cctype>
#include <climits>
#include <cstdint>

namespace {

constexpr std::uint32_t kZipLocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t kZipCentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t kZipEndOfDirectorySignature = 0x06054B50;
constexpr int kZipLocalHeaderSize = 30;
constexpr int kZipCentralHeaderSize = 46;
constexpr int kZipSignatureSize = 4;
constexpr int kZipMethodStored = 0;
constexpr int kZipMethodDeflated = 8;
constexpr unsigned kZipFlagDataDescriptor = 0x0008;
constexpr int kZipDataDescriptorSize = 12;  // CRC-32, compressed and uncompressed size, no signature

// Local file header fields.
constexpr int kLocalFlags = 6;
constexpr int kLocalMethod = 8;
constexpr int kLocalCrc = 14;
constexpr int kLocalCompressedSize = 18;
constexpr int kLocalUncompressedSize = 22;
constexpr int kLocalNameLength = 26;
constexpr int kLocalExtraLength = 28;

// Central directory header fields.
constexpr int kCentralNameLength = 28;
constexpr int kCentralExtraLength = 30;
constexpr int kCentralCommentLength = 32;
constexpr int kCentralLocalHeaderOffset = 42;

// DEFLATE cannot expand more than this: a whole 258-byte match costs at least two bits.
constexpr std::uint64_t kZipMaximumDeflateRatio = 1032;
constexpr std::uint64_t kZipDeflateSlack = 1024;

std::uint32_t pkZipArchive_Get16(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t pkZipArchive_Get32(const unsigned char* p) {
  return pkZipArchive_Get16(p) | pkZipArchive_Get16(p + 2) << 16;
}

void pkZipArchive_ReadOrDie(pkFile& file, void* buffer, int bytes) {
  if (bytes > 0 && file.Read(buffer, bytes, 1) != 1) qorFatalErrorMinimal();
}

void pkZipArchive_SkipOrDie(pkFile& file, long bytes) {
  if (bytes > 0 && !file.Seek(bytes, pkSeekType_Current)) qorFatalErrorMinimal();
}

void pkZipArchive_ReportDamaged(const char* name, const char* what) {
  qorString line = qorString("pkZipArchive: member ") + (name ? name : "") + " is damaged (" + what + ")\n";
  qorPlatformOutputDebugString(line.c_str());
}

}  // namespace

pkZipArchive::pkZipArchive(const char* path, const char* secondPath) : m_file(nullptr) {
  if (secondPath == nullptr || secondPath[0] == 0) {
    auto* file = new pkFile();
    if (!file->Open(path, "rb")) {
      delete file;
      return;
    }
    m_file = file;
  } else {
    pkFile first, second;
    if (!first.Open(path, "rb") || !second.Open(secondPath, "rb")) return;
    auto** alternatives = new pkFileRep*[2];
    alternatives[0] = first.RelinquishRep();
    alternatives[1] = second.RelinquishRep();
    m_file = new pkFile(new pkFileRepMulti(alternatives, 2));
  }
  Scan();
}

pkZipArchive::pkZipArchive(pkFile* file) : m_file(file) {
  if (m_file == nullptr) return;
  if (!m_file->IsOpen()) {
    delete m_file;
    m_file = nullptr;
    return;
  }
  Scan();
}

pkZipArchive::~pkZipArchive() {
  pkZipFileDirectory::GetDirectory().DeleteArchive(this);
  delete m_file;
}

// Local headers are passed over and the central directory registers the members; the end record stops the
// scan. Anything else, or a record cut short, is a malformed archive.
void pkZipArchive::Scan() {
  pkFile& file = *m_file;
  pkZipFileDirectory& directory = pkZipFileDirectory::GetDirectory();
  qorString name;
  for (;;) {
    unsigned char header[kZipCentralHeaderSize];
    std::uint32_t signature = 0;
    if (file.Read(header, kZipSignatureSize, 1) == 1) signature = pkZipArchive_Get32(header);

    if (signature == kZipEndOfDirectorySignature) break;
    if (signature == kZipLocalHeaderSignature) {
      pkZipArchive_ReadOrDie(file, header + kZipSignatureSize, kZipLocalHeaderSize - kZipSignatureSize);
      long skip = static_cast<long>(pkZipArchive_Get16(header + kLocalNameLength)) +
                  pkZipArchive_Get16(header + kLocalExtraLength) + pkZipArchive_Get32(header + kLocalCompressedSize);
      if (pkZipArchive_Get16(header + kLocalFlags) & kZipFlagDataDescriptor) skip += kZipDataDescriptorSize;
      pkZipArchive_SkipOrDie(file, skip);
    } else if (signature == kZipCentralHeaderSignature) {
      pkZipArchive_ReadOrDie(file, header + kZipSignatureSize, kZipCentralHeaderSize - kZipSignatureSize);
      std::uint32_t offset = pkZipArchive_Get32(header + kCentralLocalHeaderOffset);
      if (offset > static_cast<std::uint32_t>(INT_MAX)) qorFatalErrorMinimal();
      const long nameLength = pkZipArchive_Get16(header + kCentralNameLength);
      if (nameLength > file.Size() - file.Tell()) qorFatalErrorMinimal();  // cut short: nothing to read it into
      name.resize(static_cast<std::size_t>(nameLength));
      pkZipArchive_ReadOrDie(file, name.data(), static_cast<int>(name.size()));
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // A name is text: anything after a 0 byte is not part of it.
      name.resize(std::char_traits<char>::length(name.c_str()));
      pkZipArchive_SkipOrDie(file, static_cast<long>(pkZipArchive_Get16(header + kCentralExtraLength)) +
                                       pkZipArchive_Get16(header + kCentralCommentLength));
      if (!name.empty() && name.back() != '/') ++m_memberCount;
      directory.AddEntry(name.c_str(), this, static_cast<int>(offset));
    } else {
      qorFatalErrorMinimal();
    }
  }
}

bool pkZipArchive::Open(pkZipInfo& info, int& size, unsigned char*& buffer, const char* name) {
  buffer = nullptr;
  size = 0;
  info.file = m_file;
  if (m_file == nullptr) return true;

  unsigned char header[kZipLocalHeaderSize];
  if (!m_file->Seek(info.localHeaderOffset, pkSeekType_Start) || m_file->Read(header, kZipLocalHeaderSize, 1) != 1 ||
      pkZipArchive_Get32(header) != kZipLocalHeaderSignature) {
    return true;  // not a local header: the member reads as empty
  }
  long skip =
      static_cast<long>(pkZipArchive_Get16(header + kLocalNameLength)) + pkZipArchive_Get16(header + kLocalExtraLength);
  if (!m_file->Seek(skip, pkSeekType_Current)) return true;

  const std::uint32_t method = pkZipArchive_Get16(header + kLocalMethod);
  const std::uint32_t compressed = pkZipArchive_Get32(header + kLocalCompressedSize);
  const std::uint32_t uncompressed = pkZipArchive_Get32(header + kLocalUncompressedSize);
  const long available = m_file->Size() - m_file->Tell();

  if (method == kZipMethodStored) {
    if (uncompressed > static_cast<std::uint64_t>(available)) {
      pkZipArchive_ReportDamaged(name, "runs past the end of the archive");
      return false;
    }
    // The member is served from the archive as it stands, so its bytes are checked here, once.
    const long start = m_file->Tell();
    unsigned char chunk[4096];
    uLong crc = crc32(0, nullptr, 0);
    for (std::uint32_t left = uncompressed; left > 0;) {
      const int part = left < sizeof chunk ? static_cast<int>(left) : static_cast<int>(sizeof chunk);
      if (m_file->Read(chunk, 1, part) != part) {
        pkZipArchive_ReportDamaged(name, "runs past the end of the archive");
        return false;
      }
      crc = crc32(crc, chunk, static_cast<uInt>(part));
      left -= static_cast<std::uint32_t>(part);
    }
    if (crc != pkZipArchive_Get32(header + kLocalCrc)) {
      pkZipArchive_ReportDamaged(name, "CRC-32 mismatch");
      return false;
    }
    // The check's read is not progress: the member's bytes are counted when the caller reads them.
    pkBytesCountReduce(static_cast<int>(uncompressed));
    if (!m_file->Seek(start, pkSeekType_Start)) return false;
    size = static_cast<int>(uncompressed);
    return true;
  }
  if (method != kZipMethodDeflated) qorFatalErrorMinimal();

  // The compressed bytes must lie in the archive: the inflater's reads of them would come up short.
  if (compressed > static_cast<std::uint64_t>(available)) qorFatalErrorMinimal();
  if (uncompressed > compressed * kZipMaximumDeflateRatio + kZipDeflateSlack || uncompressed > INT_MAX) {
    pkZipArchive_ReportDamaged(name, "impossible size");
    return false;
  }

  pkBytesCountReduce(static_cast<int>(compressed));
  auto* inflated = static_cast<unsigned char*>(qorMallocRelease(uncompressed > 0 ? uncompressed : 1));
  if (inflated == nullptr) qorFatalErrorMinimal();
  if (!pkInflater::Inflate(*m_file, static_cast<int>(compressed), inflated, static_cast<int>(uncompressed))) {
    qorFreeRelease(inflated);
    pkZipArchive_ReportDamaged(name, "inflate error");
    return false;
  }
  if (crc32(0, inflated, uncompressed) != pkZipArchive_Get32(header + kLocalCrc)) {
    qorFreeRelease(inflated);
    pkZipArchive_ReportDamaged(name, "CRC-32 mismatch");
    return false;
  }
  buffer = inflated;
  size = static_cast<int>(uncompressed);
  return true;
}
