/*
 * Reads zip archives record by record and serves their members. Construction settles on one open
 * pkFile, and Scan walks its records up to the end record, entering each member's name, archive
 * and local header offset in the shared pkZipFileDirectory. Open later starts from such an offset
 * and either leaves the file at a stored member's bytes or inflates a deflated one into memory,
 * checking the CRC-32 in both cases. Scan and Open move the same file position, so the order of
 * seeks and reads matters. A malformed record found by the scan is fatal, while a damaged member
 * is reported and refused.
 */
#include "files/PK_ZipArchive.h"

#include "files/PK_ByteReader.h"
#include "files/PK_File.h"
#include "files/PK_FileRepMulti.h"
#include "files/PK_Inflater.h"
#include "files/PK_ZipFileDirectory.h"
#include "files/PK_ZipFormat.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_String.h"

#include <zlib.h>

#include <cctype>
#include <climits>
#include <cstdint>

namespace {

using namespace pkZipFormat;

// DEFLATE cannot expand more than this: a whole 258-byte match costs at least two bits.
constexpr std::uint64_t kZipMaximumDeflateRatio = 1032;
constexpr std::uint64_t kZipDeflateSlack = 1024;

void pkZipArchive_ReadOrDie(pkFile& file, void* buffer, int bytes) {
  // An empty field, such as a name of length 0, has nothing to read and counts as success.
  if (bytes > 0 && file.Read(buffer, bytes, 1) != 1) {
    qorFatalBadData(file.GetName().c_str(), file.Tell(), "zip record cut short");
  }
}

void pkZipArchive_SkipOrDie(pkFile& file, long bytes) {
  if (bytes > 0 && !file.Seek(bytes, pkSeekType_Current)) {
    qorFatalBadData(file.GetName().c_str(), file.Tell(), "zip record runs past the end");
  }
}

void pkZipArchive_ReportDamaged(const char* name, const char* what) {
  qorString line = qorString("pkZipArchive: member ") + (name ? name : "") + " is damaged (" + what + ")\n";
  qorPlatformOutputDebugString(line.c_str());
}

}  // namespace

pkZipArchive::pkZipArchive(const char* path, const char* secondPath) : m_file(nullptr) {
  if (secondPath == nullptr || secondPath[0] == 0) {
    auto* file = new pkFile();
    // When the file does not open, m_file stays null, nothing is scanned, and IsArchiveOpen tells
    // the caller.
    if (!file->Open(path, "rb")) {
      delete file;
      return;
    }
    m_file = file;
  } else {
    pkFile first, second;
    // Both copies must open; with just one of them the archive stays closed.
    if (!first.Open(path, "rb") || !second.Open(secondPath, "rb")) return;
    auto** alternatives = new pkFileRep*[2];
    // The reps are taken out of the two local files, which end with this block, so that the
    // combined file can go on using them.
    alternatives[0] = first.RelinquishRep();
    alternatives[1] = second.RelinquishRep();
    m_file = new pkFile(new pkFileRepMulti(alternatives, 2));
  }
  Scan();
}

pkZipArchive::pkZipArchive(pkFile* file) : m_file(file) {
  if (m_file == nullptr) return;
  // An unopened file is deleted here because the archive has already taken it, and a null m_file
  // is what marks the archive as closed.
  if (!m_file->IsOpen()) {
    delete m_file;
    m_file = nullptr;
    return;
  }
  Scan();
}

pkZipArchive::~pkZipArchive() {
  // The name table's records hold a plain pointer to this archive, so they have to go before it
  // does; a later lookup would otherwise return a dangling pointer.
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
    unsigned char header[kCentralHeaderSize];
    pkByteReader fields(header, sizeof header);
    std::uint32_t signature = 0;
    // A read cut short leaves the signature at 0, which matches no record and ends in the fatal
    // branch below.
    if (file.Read(header, kSignatureSize, 1) == 1) signature = fields.U32At(0);

    if (signature == kEndOfDirectorySignature) break;
    if (signature == kLocalHeaderSignature) {
      // The signature already fills the start of the header, so the rest is read in behind it and
      // field offsets count from the start of the record.
      pkZipArchive_ReadOrDie(file, header + kSignatureSize, kLocalHeaderSize - kSignatureSize);
      long skip = static_cast<long>(fields.U16At(kLocalNameLength)) + fields.U16At(kLocalExtraLength) +
                  fields.U32At(kLocalCompressedSize);
      if (fields.U16At(kLocalFlags) & kFlagDataDescriptor) skip += kDataDescriptorSize;
      pkZipArchive_SkipOrDie(file, skip);
    } else if (signature == kCentralHeaderSignature) {
      pkZipArchive_ReadOrDie(file, header + kSignatureSize, kCentralHeaderSize - kSignatureSize);
      std::uint32_t offset = fields.U32At(kCentralLocalHeaderOffset);
      // The name table keeps the offset as an int and uses -1 to mark a directory: 0xFFFFFFFF, for
      // one, would become -1 and turn the member's record into a directory's.
      if (offset > static_cast<std::uint32_t>(INT_MAX)) {
        qorFatalBadData(file.GetName().c_str(), file.Tell(), "local header offset out of range");
      }
      const long nameLength = fields.U16At(kCentralNameLength);
      if (nameLength > file.Size() - file.Tell()) {  // cut short: nothing to read it into
        qorFatalBadData(file.GetName().c_str(), file.Tell(), "member name runs past the end");
      }
      name.resize(static_cast<std::size_t>(nameLength));
      pkZipArchive_ReadOrDie(file, name.data(), static_cast<int>(name.size()));
      // The table compares names byte for byte, so they are stored in the upper case that
      // FixSlashes also produces.
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // A name is text: anything after a 0 byte is not part of it.
      name.resize(std::char_traits<char>::length(name.c_str()));
      pkZipArchive_SkipOrDie(
          file, static_cast<long>(fields.U16At(kCentralExtraLength)) + fields.U16At(kCentralCommentLength));
      // The same test by which AddEntry turns names away, so the count agrees with the records
      // added; a name that occurs twice counts twice.
      if (!name.empty() && name.back() != '/') ++m_memberCount;
      directory.AddEntry(name.c_str(), this, static_cast<int>(offset));
    } else {
      qorFatalBadData(file.GetName().c_str(), file.Tell(), "unknown zip record signature");
    }
  }
}

// The name table supplies just an offset, so sizes, method and CRC come from the local header,
// read again here. A true result does not promise data: with no file or no valid local header, the
// size is 0 and the buffer null.
bool pkZipArchive::Open(pkZipInfo& info, int& size, unsigned char*& buffer, const char* name) {
  buffer = nullptr;
  size = 0;
  info.file = m_file;
  if (m_file == nullptr) return true;

  unsigned char header[kLocalHeaderSize];
  pkByteReader fields(header, sizeof header);
  if (!m_file->Seek(info.localHeaderOffset, pkSeekType_Start) || m_file->Read(header, kLocalHeaderSize, 1) != 1 ||
      fields.U32At(0) != kLocalHeaderSignature) {
    return true;  // not a local header: the member reads as empty
  }
  // The lengths must be the local header's own, since the extra field in the central directory may
  // differ in length.
  long skip = static_cast<long>(fields.U16At(kLocalNameLength)) + fields.U16At(kLocalExtraLength);
  if (!m_file->Seek(skip, pkSeekType_Current)) return true;

  const std::uint32_t method = fields.U16At(kLocalMethod);
  const std::uint32_t compressed = fields.U32At(kLocalCompressedSize);
  const std::uint32_t uncompressed = fields.U32At(kLocalUncompressedSize);
  // Measured once the file stands at the member's data, so it is the most that the member can
  // occupy.
  const long available = m_file->Size() - m_file->Tell();

  if (method == kMethodStored) {
    if (uncompressed > static_cast<std::uint64_t>(available)) {
      pkZipArchive_ReportDamaged(name, "runs past the end of the archive");
      return false;
    }
    // The member is served from the archive as it stands, so its bytes are checked here, once.
    const long start = m_file->Tell();
    unsigned char chunk[4096];
    uLong crc = crc32(0, nullptr, 0);
    // A member of 10000 bytes is checked in parts of 4096, 4096 and 1808, with the CRC carried
    // from one to the next.
    for (std::uint32_t left = uncompressed; left > 0;) {
      const int part = left < sizeof chunk ? static_cast<int>(left) : static_cast<int>(sizeof chunk);
      if (m_file->Read(chunk, 1, part) != part) {
        pkZipArchive_ReportDamaged(name, "runs past the end of the archive");
        return false;
      }
      crc = crc32(crc, chunk, static_cast<uInt>(part));
      left -= static_cast<std::uint32_t>(part);
    }
    if (crc != fields.U32At(kLocalCrc)) {
      pkZipArchive_ReportDamaged(name, "CRC-32 mismatch");
      return false;
    }
    // The check's read is not progress: the member's bytes are counted when the caller reads them.
    pkBytesCountReduce(static_cast<int>(uncompressed));
    // The check has moved the file to the end of the data, and the caller reads from its start.
    if (!m_file->Seek(start, pkSeekType_Start)) return false;
    size = static_cast<int>(uncompressed);
    return true;
  }
  if (method != kMethodDeflated) {
    qorFatalBadData(m_file->GetName().c_str(), info.localHeaderOffset,
                    "compression method neither stored nor deflated");
  }

  // The compressed bytes must lie in the archive: the inflater's reads of them would come up short.
  if (compressed > static_cast<std::uint64_t>(available)) {
    qorFatalBadData(m_file->GetName().c_str(), info.localHeaderOffset, "compressed data runs past the end");
  }
  // Checked before allocating, so that a corrupt size field cannot demand a huge buffer: 10
  // compressed bytes may claim at most 10 * 1032 + 1024 = 11344. The product is taken in 64 bits
  // and cannot wrap; the INT_MAX limit is there because the size is returned as an int.
  if (uncompressed > compressed * kZipMaximumDeflateRatio + kZipDeflateSlack || uncompressed > INT_MAX) {
    pkZipArchive_ReportDamaged(name, "impossible size");
    return false;
  }

  pkBytesCountReduce(static_cast<int>(compressed));
  // An empty member still gets one byte, so its buffer is not null and cannot be mistaken for a
  // stored member's.
  auto* inflated = static_cast<unsigned char*>(qorMallocRelease(uncompressed > 0 ? uncompressed : 1));
  if (inflated == nullptr) qorFatalErrorMinimal();
  if (!pkInflater::Inflate(*m_file, static_cast<int>(compressed), inflated, static_cast<int>(uncompressed))) {
    qorFreeRelease(inflated);
    pkZipArchive_ReportDamaged(name, "inflate error");
    return false;
  }
  // An inflate that succeeds proves just that the data decodes to the right size; the CRC shows
  // whether the bytes are the right ones.
  if (crc32(0, inflated, uncompressed) != fields.U32At(kLocalCrc)) {
    qorFreeRelease(inflated);
    pkZipArchive_ReportDamaged(name, "CRC-32 mismatch");
    return false;
  }
  // Handed over after the last check, so on each failure above the caller's buffer is still null
  // and there is nothing for it to free.
  buffer = inflated;
  size = static_cast<int>(uncompressed);
  return true;
}
