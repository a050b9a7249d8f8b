/*
 * Resolves names to open byte ranges: a stored zip member is read straight out of its archive from
 * a base offset, and a plain file is the same kind of range with base 0. Opening an archive reads
 * its directory once, keeps the member table and device path, and closes the descriptor again. A
 * later lookup that hits a member opens the archive anew, so each returned file owns its own
 * descriptor and position. Refused names and damaged archives leave through Fault. Root and media
 * flag must be set before an open, because the device path is built from them then.
 */
#include "platform/iop/IOP_SoundFiles.h"

#include "platform/iop/IOP_ByteReader.h"
#include "platform/iop/IOP_FileIO.h"
#include "platform/iop/IOP_SoundFault.h"
#include "platform/iop/IOP_ZipFormat.h"

#include <algorithm>
#include <cctype>

namespace platform::iop::sound {
namespace {

// The largest central directory this reader takes in.
constexpr std::uint32_t kZipMaxDirectory = 16u << 20;

constexpr char kHostDevice[] = "host0:";
constexpr char kDiscDevice[] = "cdrom0:";

// Archive member names and the names the EE asks for compare this way.
std::string NormaliseName(const std::string& name) {
  std::string out;
  // tolower is undefined for negative values other than EOF, hence the unsigned cast.
  // ".\Data\A.BIN" ends up as "data/a.bin".
  for (char c : name) out += c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (out.rfind("./", 0) == 0) out.erase(0, 2);
  return out;
}

void CheckName(const std::string& name) {
  if (name.empty()) Fault("an empty file name");
  if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
    Fault("refused the absolute name \"%s\"", name.c_str());
  std::string normal = NormaliseName(name);
  std::size_t start = 0;
  for (;;) {
    // Whole components are compared, so "a/../b" is refused while "a..b" passes. Working on the
    // normalised name makes backslashes count as separators too.
    std::size_t slash = normal.find('/', start);
    if (normal.substr(start, slash - start) == "..")
      Fault("refused the name \"%s\" (it climbs out of the root)", name.c_str());
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
}

// Little-endian fields of a record whose bytes are all there.
std::uint16_t Field16(const std::uint8_t* record, int offset) {
  return static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8);
}
// The high half is widened before the shift; from 0x8000 up it would not fit a signed int.
std::uint32_t Field32(const std::uint8_t* record, int offset) {
  return Field16(record, offset) | static_cast<std::uint32_t>(Field16(record, offset + 2)) << 16;
}

[[noreturn]] void ArchiveFault(const SoundFile& file, std::size_t offset, const char* check) {
  Fault("archive \"%s\": offset %zu: %s", file.Name().c_str(), offset, check);
}

}  // namespace

// Takes over the descriptor, which the destructor closes.
SoundFile::SoundFile(int descriptor, std::uint32_t base, std::uint32_t size, std::string name)
    : m_descriptor(descriptor), m_base(base), m_size(size), m_name(std::move(name)) {}

SoundFile::~SoundFile() {
  if (m_descriptor >= 0) sceClose(m_descriptor);
}

bool SoundFile::ReadAt(std::uint32_t offset, void* buffer, std::uint32_t bytes) {
  // Subtracting instead of adding offset and bytes keeps the test from wrapping: with size 100 and
  // offset 90, a request for 20 fails because only 10 remain.
  if (offset > m_size || bytes > m_size - offset) return false;
  if (bytes == 0) return true;
  if (sceLseek(m_descriptor, static_cast<int>(m_base + offset), platform::iop::kSeekStart) < 0) return false;
  auto* at = static_cast<std::uint8_t*>(buffer);
  // A read may deliver less than asked, so it repeats until all bytes are in. On failure the
  // buffer may already be partly filled.
  while (bytes > 0) {
    int got = sceRead(m_descriptor, at, static_cast<int>(bytes));
    if (got <= 0) return false;
    at += got;
    bytes -= static_cast<std::uint32_t>(got);
  }
  return true;
}

std::vector<std::uint8_t> SoundFile::ReadAll() {
  std::vector<std::uint8_t> bytes(m_size);
  // An empty file gives the same result as a failed read; Size() tells them apart.
  if (!ReadAt(0, bytes.data(), m_size)) bytes.clear();
  return bytes;
}

std::string SoundFiles::DevicePath(const std::string& name) const {
  std::string root = m_root;
  // A root containing ':' already names its device and is kept. Otherwise root "data" and name
  // "a.zip" give "host0:data/a.zip", and an empty root gives "host0:a.zip" with no slash added.
  if (root.find(':') == std::string::npos) root = (m_finalMedia ? kDiscDevice : kHostDevice) + root;
  if (!root.empty() && root.back() != '/' && root.back() != '\\' && root.back() != ':') root += '/';
  return root + name;
}

std::vector<SoundFiles::Member> SoundFiles::ReadDirectory(SoundFile& file) {
  using namespace zip;
  constexpr std::uint32_t kEndBytes = kEndOfDirectorySize;
  constexpr std::uint32_t kLocalBytes = kLocalHeaderSize;
  const std::uint32_t size = file.Size();
  if (size < kEndBytes) ArchiveFault(file, 0, "too short for a zip directory");
  // The end record is followed by a comment of variable length, so it can start anywhere in this
  // tail. The search runs backwards and takes the signature nearest the file's end.
  const std::uint32_t tailBytes = std::min(size, kEndBytes + kMaxCommentLength);
  std::vector<std::uint8_t> tail(tailBytes);
  if (!file.ReadAt(size - tailBytes, tail.data(), tailBytes)) ArchiveFault(file, size - tailBytes, "read failed");
  std::size_t end = tailBytes - kEndBytes + 1;
  bool found = false;
  while (end-- > 0) {
    if (Field32(tail.data() + end, 0) == kEndOfDirectorySignature) {
      found = true;
      break;
    }
  }
  if (!found) ArchiveFault(file, size, "no end-of-directory record");
  const std::uint8_t* record = tail.data() + end;
  const std::uint32_t count = Field16(record, kEndTotalEntries);
  const std::uint32_t directoryBytes = Field32(record, kEndDirectorySize);
  const std::uint32_t directoryOffset = Field32(record, kEndDirectoryOffset);
  // The record's position in the file. The directory has to end at or before it, which bounds the
  // allocation below by the archive's real size.
  const std::size_t endOffset = size - tailBytes + end;
  if (directoryBytes > kZipMaxDirectory || directoryOffset > endOffset || directoryBytes > endOffset - directoryOffset)
    ArchiveFault(file, endOffset, "the directory lies outside the archive");
  std::vector<std::uint8_t> directory(directoryBytes);
  if (!file.ReadAt(directoryOffset, directory.data(), directoryBytes))
    ArchiveFault(file, directoryOffset, "read failed");

  std::vector<Member> members;
  ByteReader in(directory.data(), directory.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = directoryOffset + in.Offset();
    const std::uint8_t* entry = in.Bytes(kCentralHeaderSize);
    if (entry == nullptr || Field32(entry, 0) != kCentralHeaderSignature)
      ArchiveFault(file, at, "directory entry signature");
    const std::uint16_t method = Field16(entry, kCentralMethod);
    const std::uint32_t packed = Field32(entry, kCentralCompressedSize);
    const std::uint32_t unpacked = Field32(entry, kCentralUncompressedSize);
    const std::uint32_t local = Field32(entry, kCentralLocalHeaderOffset);
    std::string name = in.Text(Field16(entry, kCentralNameLength));
    in.Skip(std::size_t{Field16(entry, kCentralExtraLength)} + Field16(entry, kCentralCommentLength));
    // One check covers both the name and the skipped fields, before any of the entry is used.
    if (!in.Ok()) ArchiveFault(file, at, "directory entry past the directory's end");
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) continue;  // a folder
    // ReadAt hands out raw archive bytes and nothing unpacks them, so only stored members can be
    // served.
    if (method != kMethodStored) ArchiveFault(file, at, "a compressed member (members must be stored)");
    if (packed != unpacked) ArchiveFault(file, at, "a stored member whose sizes differ");
    std::uint8_t header[kLocalBytes];
    if (local > size || size - local < kLocalBytes || !file.ReadAt(local, header, kLocalBytes))
      ArchiveFault(file, local, "local header outside the archive");
    if (Field32(header, 0) != kLocalHeaderSignature) ArchiveFault(file, local, "local header signature");
    // The local header's own lengths are used, since its extra field may differ from the
    // directory's. A header at 100 with a 9-byte name and 4 extra bytes puts the data at 100 + 30
    // + 9 + 4 = 143.
    const std::uint32_t dataOffset =
        local + kLocalBytes + Field16(header, kLocalNameLength) + Field16(header, kLocalExtraLength);
    if (dataOffset > size || unpacked > size - dataOffset)
      ArchiveFault(file, local, "member data past the archive's end");
    members.push_back(Member{NormaliseName(name), dataOffset, unpacked});
  }
  return members;
}

void SoundFiles::OpenArchive(const std::string& name) {
  CheckName(name);
  // Reopening replaces the old entry and moves the archive to the back, where lookups start. If
  // the file is missing now, the old entry is gone as well.
  CloseArchive(name);
  const std::string path = DevicePath(name);
  int descriptor = sceOpen(path.c_str(), platform::iop::kOpenRead, 0);
  if (descriptor < 0) {
    DebugLine("archive \"%s\" is not there (%s)", name.c_str(), path.c_str());
    return;
  }
  int size = sceLseek(descriptor, 0, platform::iop::kSeekEnd);
  // From here the descriptor closes on scope exit, also when ReadDirectory throws. A failed seek
  // counts as size 0, which ReadDirectory refuses as too short.
  SoundFile file(descriptor, 0, size < 0 ? 0 : static_cast<std::uint32_t>(size), name);
  m_archives.push_back(Archive{NormaliseName(name), path, ReadDirectory(file)});
}

void SoundFiles::CloseArchive(const std::string& name) {
  const std::string normal = NormaliseName(name);
  m_archives.erase(
      std::remove_if(m_archives.begin(), m_archives.end(), [&](const Archive& a) { return a.name == normal; }),
      m_archives.end());
}

std::unique_ptr<SoundFile> SoundFiles::Open(const std::string& name) {
  CheckName(name);
  const std::string normal = NormaliseName(name);
  for (auto archive = m_archives.rbegin(); archive != m_archives.rend(); ++archive) {
    for (const Member& member : archive->members) {
      if (member.name != normal) continue;
      int descriptor = sceOpen(archive->path.c_str(), platform::iop::kOpenRead, 0);
      // Once a member matches, a failed open ends the lookup; older archives and the file system
      // are not tried.
      if (descriptor < 0) return nullptr;
      return std::make_unique<SoundFile>(descriptor, member.offset, member.size, name);
    }
  }
  // The device path uses the name as given, with its case and slashes, unlike the archive
  // comparison.
  const std::string path = DevicePath(name);
  int descriptor = sceOpen(path.c_str(), platform::iop::kOpenRead, 0);
  if (descriptor < 0) return nullptr;
  int size = sceLseek(descriptor, 0, platform::iop::kSeekEnd);
  return std::make_unique<SoundFile>(descriptor, 0, size < 0 ? 0 : static_cast<std::uint32_t>(size), name);
}

// Files already handed out stay readable, as they hold their own descriptors.
void SoundFiles::Reset() {
  m_root.clear();
  m_finalMedia = false;
  m_archives.clear();
}

}  // namespace platform::iop::sound
