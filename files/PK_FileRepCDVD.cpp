/*
 * Reads one disc file in one of two ways, fixed by the mode at Open. Buffered reads copy out of
 * two halves that take turns: while one is consumed, the sectors after it are requested into the
 * other. Unbuffered reads post up to two requests, one straight into the caller's memory and one
 * for a partial last sector, which FinishBackgroundRead copies over once both are done. The
 * position is derived from the current half's sector plus m_offset when buffered, and is m_offset
 * alone when unbuffered. A buffer must not be reused or freed while a request on it is pending,
 * hence the waits.
 */
#include "files/PK_FileRepCDVD.h"

#include "files/PK_CDVDDirectory.h"
#include "files/PK_Directory.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_String.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

constexpr char kCDVDDevice[] = "cdrom0:";
// The read-ahead: two halves of 32 KB. A read that starts within this many bytes of a half's start and ends
// inside it does not yet ask for the next half.
constexpr int kCDVDReadAheadBytes = 2 * pkFileRepCDVD::kHalfSize;
constexpr int kCDVDReadAheadThreshold = 64;

std::uint8_t* CDVDAlign(void* block) {
  // Rounds up to the next multiple of 64 by adding 63 and clearing the low six bits: 0x1010
  // becomes 0x1040, and 0x1040 stays as it is.
  constexpr std::uintptr_t mask = pkFileRepCDVD::kBufferAlignment - 1;
  return reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(block) + mask) & ~mask);
}

void CDVDWait(pkCDReadRequest& request) {
  if (request.status == pkCDReadStatus_Pending) pkCDReader_WaitUntilRequestIsComplete(&request);
}

void CDVDClearRequest(pkCDReadRequest& request) {
  request.sector = 0;
  request.sectorCount = 0;
  request.buffer = nullptr;
  request.thread = 0;
  // A cleared request counts as done, so waiting on it returns at once; sector 0 marks a half that
  // was never pointed into a file.
  request.status = pkCDReadStatus_Done;
}

}  // namespace

pkFileRepCDVD::pkFileRepCDVD()
    : m_firstSector(0),
      m_size(0),
      m_binary(false),
      m_unbuffered(false),
      m_open(false),
      m_backgroundBytes(0),
      m_request{},
      m_bufferBlock(nullptr),
      m_buffer(nullptr),
      m_tailBytes(0),
      m_tailDestination(nullptr),
      m_offset(0),
      m_currentHalf(0) {
  CDVDClearRequest(m_request[0]);
  CDVDClearRequest(m_request[1]);
}

pkFileRepCDVD::~pkFileRepCDVD() {
  Close();
}

void* pkFileRepCDVD::operator new(std::size_t size) {
  return qorInternal_OperatorNew(size);
}

void pkFileRepCDVD::operator delete(void* pointer) {
  qorInternal_OperatorDelete(pointer);
}

bool pkFileRepCDVD::Open(const char* name, const char* mode) {
  Close();
  if (name == nullptr || mode == nullptr) {
    m_error = pkErrorCode_Mode;
    return false;
  }
  bool binary = false;
  bool unbuffered = false;
  // Since the scan runs backwards, the letter nearest the start wins: "rbt" ends up binary and
  // "rtb" text. With neither letter the file is text.
  for (std::size_t i = std::strlen(mode); i-- > 0;) {
    switch (std::tolower(static_cast<unsigned char>(mode[i]))) {
      case 'p':
        break;
      case 'n':
        unbuffered = true;
        break;
      case 'r':
        break;
      case 't':
        binary = false;
        break;
      case 'b':
        binary = true;
        break;
      default:
        m_error = pkErrorCode_Mode;
        return false;
    }
  }
  // Unbuffered sectors land directly in the caller's memory, which leaves no step where text mode
  // could drop carriage returns.
  if (unbuffered && !binary) {
    m_error = pkErrorCode_Mode;
    return false;
  }

  qorString path;
  if (std::strchr(name, ':') != nullptr) {
    path = name;
  } else {
    const pkDirectory& directory = pkDirectory::Instance();
    path = directory.GetRoot();
    // A leading slash means the name starts at the data root, so the current directory is left
    // out.
    if (name[0] != '/' && name[0] != '\\') path += directory.Get();
    path += name;
    // The device is prefixed only after this loop, so it keeps its lower case while the rest is
    // upper-cased: "maps/a.dat" ends as "MAPS\A.DAT".
    for (char& c : path) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    path = kCDVDDevice + path;
  }
  int sector = 0;
  int size = 0;
  if (!pkCDReader_SearchFile(path.c_str(), &sector, &size)) {
    m_error = pkErrorCode_NotFound;
    return false;
  }
  // Disc records hold 32-bit sizes; this back end's positions are ints.
  if (size < 0 || sector < 0) qorFatalErrorMinimal();

  m_firstSector = sector;
  m_size = size;
  m_binary = binary;
  m_unbuffered = unbuffered;
  m_error = pkErrorCode_None;
  m_offset = 0;
  m_currentHalf = 0;
  m_backgroundBytes = 0;
  m_tailBytes = 0;
  m_tailDestination = nullptr;
  CDVDClearRequest(m_request[0]);
  CDVDClearRequest(m_request[1]);
  m_open = true;

  int bufferBytes = unbuffered ? pkCDSectorSize : kCDVDReadAheadBytes;
  // The extra 64 bytes leave room for moving the start up to an aligned address. The unaligned
  // block is kept as well, because that is the pointer to free.
  m_bufferBlock = qorMallocRelease(static_cast<unsigned>(bufferBytes + kBufferAlignment));
  if (m_bufferBlock == nullptr) qorFatalErrorMinimal();
  m_buffer = CDVDAlign(m_bufferBlock);
  if (!unbuffered) {
    for (int half = 0; half < 2; ++half) {
      m_request[half].sectorCount = kHalfSectors;
      m_request[half].buffer = m_buffer + half * kHalfSize;
    }
    // The first half starts loading during Open, before anything has been read.
    PointHalfAt(0, m_firstSector);
  }
  return true;
}

bool pkFileRepCDVD::Close() {
  if (m_open) {
    // Pending requests still write into the buffer, or into the caller's memory when unbuffered,
    // so they must finish before the block is freed.
    if (m_unbuffered) {
      CDVDWait(m_request[0]);
      CDVDWait(m_request[1]);
    } else {
      for (pkCDReadRequest& half : m_request)
        if (half.sector != 0) CDVDWait(half);
    }
    qorFreeRelease(m_bufferBlock);
    m_bufferBlock = nullptr;
    m_buffer = nullptr;
    m_open = false;
  }
  m_error = pkErrorCode_None;
  return true;
}

// Points a half at `sector` and posts it, reading no sector past the file's end: the disc may end with the
// file. With nothing of the file left there, the half is only positioned.
void pkFileRepCDVD::PointHalfAt(int half, int sector) {
  pkCDReadRequest& request = m_request[half];
  // A partial last sector counts as a whole one: with 2,048-byte sectors, 5,000 bytes take 2 + 1 =
  // 3 sectors.
  int fileSectors = m_size / pkCDSectorSize + (m_size % pkCDSectorSize != 0 ? 1 : 0);
  int left = m_firstSector + fileSectors - sector;
  request.sector = sector;
  request.buffer = m_buffer + half * kHalfSize;
  request.sectorCount = left < kHalfSectors ? left : kHalfSectors;
  if (request.sectorCount <= 0) {
    request.sectorCount = 0;
    request.status = pkCDReadStatus_Done;
    return;
  }
  pkCDReader_PostRequest(&request);
}

void pkFileRepCDVD::WaitForHalf(int half) {
  CDVDWait(m_request[half]);
}

// Asks for the 32 KB that follow the current half in the other half, unless that half is busy, holds them
// already, or they lie past the file.
void pkFileRepCDVD::RequestNextHalf() {
  int other = 1 - m_currentHalf;
  int next = m_request[m_currentHalf].sector + kHalfSectors;
  if (m_request[other].status == pkCDReadStatus_Pending || m_request[other].sector == next) return;
  // The distance from the file's start to the next half is compared with the size, so a file of
  // exactly 32,768 bytes asks for no second half.
  if (static_cast<long>(next - m_firstSector) * pkCDSectorSize >= m_size) return;
  WaitForHalf(other);
  PointHalfAt(other, next);
}

int pkFileRepCDVD::DoBufferedRead(std::uint8_t* out, int bytes) {
  // The last sector holds bytes beyond the file's end; capping the request here keeps them from
  // the caller.
  long left = m_size - Tell();
  if (bytes > left) bytes = static_cast<int>(left);
  if (bytes <= 0) return 0;
  int copied = 0;
  while (copied < bytes) {
    int chunk = bytes - copied;
    if (chunk > kHalfSize - m_offset) chunk = kHalfSize - m_offset;
    // The next half is requested before waiting for the current one, so both can be queued
    // together. A 10-byte read at offset 0 skips this, while a read of a full half from offset 0
    // ends at the half's end and asks at once.
    if (!(m_offset < kCDVDReadAheadThreshold && m_offset + chunk < kHalfSize)) RequestNextHalf();
    WaitForHalf(m_currentHalf);
    // On failure the bytes copied so far are returned and the position stays at the first byte not
    // delivered.
    if (m_request[m_currentHalf].status != pkCDReadStatus_Done) {
      m_error = pkErrorCode_Read;
      return copied;
    }
    std::memcpy(out + copied, m_buffer + m_currentHalf * kHalfSize + m_offset, static_cast<std::size_t>(chunk));
    copied += chunk;
    m_offset += chunk;
    if (m_offset == kHalfSize) {
      // Taken before the switch, since it depends on the half just used up. The other half may
      // hold something else after a seek, or nothing at the file's end. It is pointed at this
      // sector even then, because Tell works from the current half's sector: after a 32,768-byte
      // file is read through, Tell gives 32,768 and Eof holds.
      int following = m_request[m_currentHalf].sector + kHalfSectors;
      m_currentHalf = 1 - m_currentHalf;
      m_offset = 0;
      if (m_request[m_currentHalf].sector != following) {
        // The half may still be filling with other sectors: its buffer is reused only once that is done.
        WaitForHalf(m_currentHalf);
        PointHalfAt(m_currentHalf, following);
      }
    } else if (m_offset >= kCDVDReadAheadThreshold) {
      RequestNextHalf();
    }
  }
  return copied;
}

int pkFileRepCDVD::Read(void* buffer, int size, int count) {
  if (!m_open || size <= 0 || count <= 0) return 0;
  long wanted = static_cast<long>(size) * count;
  int total = wanted > INT_MAX ? INT_MAX : static_cast<int>(wanted);
  if (m_unbuffered) {
    // The synchronous read is a background read that is waited for, so the same alignment and
    // length rules apply; breaking them gives 0 items.
    if (BackgroundReadPending() || !StartBackgroundRead(buffer, total)) return 0;
    CDVDWait(m_request[0]);
    CDVDWait(m_request[1]);
    int bytes = 0;
    FinishBackgroundRead(bytes);
    return bytes / size;
  }
  auto* out = static_cast<std::uint8_t*>(buffer);
  // The division drops an incomplete last item from the result, although its bytes are in the
  // buffer and the position has passed them.
  if (m_binary) return DoBufferedRead(out, total) / size;
  int kept = 0;
  // Carriage returns are skipped without counting, so the position can move further than the
  // result shows: asking for 3 bytes of "a\r\nb" delivers a, newline and b but consumes 4.
  while (kept < total) {
    std::uint8_t c;
    if (DoBufferedRead(&c, 1) != 1) break;
    if (c != '\r') out[kept++] = c;
  }
  return kept / size;
}

// Reads whole sectors straight into the caller's memory. A file's last sector is only partly the file's:
// it goes to the tail buffer, and only the file's bytes of it reach the caller, so nothing past the file's
// end is written into the caller's buffer.
bool pkFileRepCDVD::StartBackgroundRead(void* buffer, int length) {
  if (reinterpret_cast<std::uintptr_t>(buffer) % kBufferAlignment != 0 || length <= 0 || length % pkCDSectorSize != 0 ||
      m_offset >= m_size)
    return false;
  // For a 5,000-byte file read from the start with a length of 6,144, bytes is 5,000 and whole is
  // 2; the tail is 904 bytes, bound for buffer + 4,096.
  int bytes = m_size - m_offset < length ? m_size - m_offset : length;
  int whole = bytes / pkCDSectorSize;
  // The division is exact: Seek accepts only sector multiples, and a read can leave another offset
  // only at the file's end, which was refused above.
  int sector = m_firstSector + m_offset / pkCDSectorSize;
  m_backgroundBytes = bytes;
  m_offset += bytes;
  CDVDClearRequest(m_request[0]);
  CDVDClearRequest(m_request[1]);
  m_tailBytes = bytes % pkCDSectorSize;
  m_tailDestination = static_cast<std::uint8_t*>(buffer) + whole * pkCDSectorSize;
  bool posted = true;
  if (whole > 0) {
    m_request[0].sector = sector;
    m_request[0].sectorCount = whole;
    m_request[0].buffer = buffer;
    posted = pkCDReader_PostRequest(&m_request[0]);
  }
  if (m_tailBytes > 0) {
    m_request[1].sector = sector + whole;
    m_request[1].sectorCount = 1;
    m_request[1].buffer = m_buffer;
    if (posted) {
      posted = pkCDReader_PostRequest(&m_request[1]);
    } else {
      // A cleared request reads as done, so the unsent tail needs its own status for
      // FinishBackgroundRead to see the failure.
      m_request[1].status = pkCDReadStatus_NotSent;
    }
  }
  return posted;
}

bool pkFileRepCDVD::BackgroundReadPending() const {
  return m_request[0].status == pkCDReadStatus_Pending || m_request[1].status == pkCDReadStatus_Pending;
}

bool pkFileRepCDVD::BackgroundReadComplete() {
  return pkCDReader_IsRequestComplete(&m_request[0]) && pkCDReader_IsRequestComplete(&m_request[1]);
}

bool pkFileRepCDVD::FinishBackgroundRead(int& bytes) {
  for (const pkCDReadRequest& request : m_request) {
    // Requests with no sectors were not used for this read and are passed over.
    if (request.sectorCount > 0 && request.status != pkCDReadStatus_Done) {
      // Failure shows as 0 bytes and the error code, not in the return value, which only says that
      // the read is over.
      m_error = pkErrorCode_Read;
      m_tailBytes = 0;
      bytes = 0;
      return true;
    }
  }
  if (m_tailBytes > 0) {
    std::memcpy(m_tailDestination, m_buffer, static_cast<std::size_t>(m_tailBytes));
    // Zeroing the count keeps a repeated completion call from copying the tail again.
    m_tailBytes = 0;
  }
  bytes = m_backgroundBytes;
  return true;
}

bool pkFileRepCDVD::ReadReq(void* buffer, int size, int count) {
  if (!m_unbuffered) return pkFileRep::ReadReq(buffer, size, count);
  if (!m_open || size <= 0 || count <= 0 || BackgroundReadPending()) return false;
  long wanted = static_cast<long>(size) * count;
  if (wanted > INT_MAX) return false;
  return StartBackgroundRead(buffer, static_cast<int>(wanted));
}

bool pkFileRepCDVD::ReadReqComplete(int& bytes) {
  if (!m_unbuffered) return pkFileRep::ReadReqComplete(bytes);
  if (!BackgroundReadComplete()) return false;
  return FinishBackgroundRead(bytes);
}

long pkFileRepCDVD::TargetOf(long offset, pkSeekType type) {
  // From the end, the offset is added to the size, so -10 means ten bytes before the end. Targets
  // outside the file are clamped rather than refused.
  long target = type == pkSeekType_Start ? offset : type == pkSeekType_End ? m_size + offset : Tell() + offset;
  if (target < 0) target = 0;
  if (target > m_size) target = m_size;
  return target;
}

bool pkFileRepCDVD::Seek(long offset, pkSeekType type) {
  if (!m_open) {
    m_error = pkErrorCode_Seek;
    return false;
  }
  long target = TargetOf(offset, type);
  if (m_unbuffered) {
    // Moving to the end also fails here when the size is not a multiple of the sector size.
    if (BackgroundReadPending() || target % pkCDSectorSize != 0) {
      m_error = pkErrorCode_Seek;
      return false;
    }
    m_offset = static_cast<int>(target);
    return true;
  }
  // A target inside either half needs no new disc request, even if that half is still filling,
  // because DoBufferedRead waits before it copies.
  for (int pass = 0; pass < 2; ++pass) {
    int half = pass == 0 ? m_currentHalf : 1 - m_currentHalf;
    if (m_request[half].sector < m_firstSector) continue;  // never pointed into this file
    long start = static_cast<long>(m_request[half].sector - m_firstSector) * pkCDSectorSize;
    if (target >= start && target < start + kHalfSize) {
      m_currentHalf = half;
      m_offset = static_cast<int>(target - start);
      return true;
    }
  }
  // This half's buffer is about to be refilled, so an earlier read into it has to finish first.
  WaitForHalf(m_currentHalf);
  int sector = m_firstSector + static_cast<int>(target / pkCDSectorSize);
  if (m_request[m_currentHalf].sector != sector) PointHalfAt(m_currentHalf, sector);
  // The half begins at the sector holding the target, and the offset covers the rest: target
  // 100,000 gives the file's sector 48 and offset 1,696.
  m_offset = static_cast<int>(target % pkCDSectorSize);
  return true;
}

long pkFileRepCDVD::Tell() {
  if (m_unbuffered) return m_offset;
  return m_offset + static_cast<long>(m_request[m_currentHalf].sector - m_firstSector) * pkCDSectorSize;
}

long pkFileRepCDVD::Size() {
  return m_size;
}

bool pkFileRepCDVD::Eof() {
  return Tell() >= Size();
}

int pkFileRepCDVD::Write(const void*, int, int) {
  qorFatalErrorMinimal();
}
