/*
 * Turns a file name into a device path, opens it through the IOP and passes the data through one
 * buffer that serves either reading or writing, as the mode decides. The file offset is
 * m_bufferBase plus m_bufferPosition in both directions. When reading, the buffer holds the block
 * at the base, m_bufferFill bytes of it valid, and the next sceRead continues behind them. When
 * writing, the first m_bufferPosition bytes are still to go out. Open and Seek set up this state,
 * BufferedRead and BufferedWrite carry it on, and Close writes out what is left.
 */
#include "files/PK_FileRepPFS.h"

#include "files/PK_Directory.h"
#include "files/PK_File.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "foundation/support/QOR_String.h"
#include "platform/iop/IOP_FileIO.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

// Open reads this once per file, so a change reaches only files opened later; zero or less is
// taken as 1.
int g_PFSbufferSize = 32768;

namespace {

// Must stay a power of two, because Open aligns with a bit mask.
constexpr int kPFSBufferAlignment = 64;
constexpr int kPFSOpenRead = platform::iop::kOpenRead;
constexpr int kPFSOpenWrite = platform::iop::kOpenWrite | platform::iop::kOpenCreate | platform::iop::kOpenTruncate;
constexpr int kPFSOpenAppend = platform::iop::kOpenWrite | platform::iop::kOpenCreate | platform::iop::kOpenAppend;
constexpr int kPFSNewFilePermissions = 0666;
constexpr const char kPFSDiscDevice[] = "cdrom0:";

}  // namespace

pkFileRepPFS::~pkFileRepPFS() {
  Close();
}

bool pkFileRepPFS::Open(const char* name, const char* mode) {
  Close();
  if (name == nullptr || mode == nullptr) {
    m_error = pkErrorCode_NotFound;
    return false;
  }

  // The first letter decides: the letters apply from the last to the first.
  bool writing = false, appending = false, binary = false;
  // With "ra", a first chooses append and r then turns it into reading. Without b the file is
  // text, and an unknown character such as + fails the open.
  for (std::size_t i = std::strlen(mode); i-- > 0;) {
    switch (std::tolower(static_cast<unsigned char>(mode[i]))) {
      case 'p':
      case 'n':
        break;
      case 'a':
        writing = true;
        appending = true;
        break;
      case 'w':
        writing = true;
        appending = false;
        break;
      case 'r':
        writing = false;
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

  qorString path = name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // A name with a device keeps its own path. Any other gets the root, plus directory.Get() unless
  // it starts with a backslash, and then a device. For reading it is also put in upper case first,
  // so data/a.txt becomes DATA\A.TXT before the prefixes.
  if (path.find(':') == qorString::npos) {
    if (!writing) {
      for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const pkDirectory& directory = pkDirectory::Instance();
    path = (path[0] == '\\' ? directory.GetRoot() : directory.GetRoot() + directory.Get()) + path;
    if (g_qorUseFinalMedia && !g_pkTwoPakkelEnabled) {
      path = kPFSDiscDevice + path;
    } else {
      path = qorString(g_Host0) + "." + path;
    }
  }

  int flags = !writing ? kPFSOpenRead : appending ? kPFSOpenAppend : kPFSOpenWrite;
  int descriptor = sceOpen(path.c_str(), flags, kPFSNewFilePermissions);
  if (descriptor < 0) {
    m_error = pkErrorCode_NotFound;
    return false;
  }

  m_descriptor = descriptor;
  m_writing = writing;
  m_appending = appending;
  m_binary = binary;
  m_bufferSize = g_PFSbufferSize > 0 ? g_PFSbufferSize : 1;
  // The 63 spare bytes leave room to round the start up to a multiple of 64: a block at 0x1010
  // gives a buffer at 0x1040. Close must free the block, not the rounded pointer.
  m_bufferBlock = qorMallocRelease(static_cast<unsigned>(m_bufferSize + kPFSBufferAlignment - 1));
  if (m_bufferBlock == nullptr) qorFatalErrorMinimal();
  auto aligned = (reinterpret_cast<std::uintptr_t>(m_bufferBlock) + kPFSBufferAlignment - 1) &
                 ~static_cast<std::uintptr_t>(kPFSBufferAlignment - 1);
  m_buffer = reinterpret_cast<char*>(aligned);
  m_bufferBase = 0;
  m_bufferPosition = 0;
  m_bufferFill = 0;
  m_error = pkErrorCode_None;

  if (!writing) {
    // The size comes from a seek to the end; the seek back must precede FillBuffer, which reads
    // wherever the descriptor stands.
    int end = sceLseek(m_descriptor, 0, platform::iop::kSeekEnd);
    sceLseek(m_descriptor, 0, platform::iop::kSeekStart);
    m_size = end > 0 ? end : 0;
    FillBuffer();
  } else {
    m_size = 0;
  }
  return true;
}

// Refills the buffer at the base with what the file holds there; a short fill is a read error.
void pkFileRepPFS::FillBuffer() {
  // Asks for nothing past the end, so a partial last block is no error: with 70000 bytes and a
  // 32768 buffer, base 65536 asks for 4464.
  int want = m_size - m_bufferBase;
  if (want > m_bufferSize) want = m_bufferSize;
  if (want < 0) want = 0;
  int got = sceRead(m_descriptor, m_buffer, want);
  if (got < 0) got = 0;
  if (got < want) m_error = pkErrorCode_Read;
  m_bufferFill = got;
}

bool pkFileRepPFS::Close() {
  if (m_descriptor >= 0) {
    // Buffered output has to go out while the descriptor is still open.
    if (m_writing && m_bufferPosition > 0 && !WriteOut(m_buffer, m_bufferPosition)) m_error = pkErrorCode_Write;
    sceClose(m_descriptor);
  }
  m_descriptor = -1;
  m_error = pkErrorCode_None;
  if (m_bufferBlock) qorFreeRelease(m_bufferBlock);
  m_bufferBlock = nullptr;
  m_buffer = nullptr;
  m_bufferPosition = 0;
  m_bufferBase = 0;
  m_bufferFill = 0;
  return true;
}

int pkFileRepPFS::BufferedRead(char* out, int bytes) {
  int left = m_size - static_cast<int>(Tell());
  if (bytes > left) bytes = left;
  if (bytes <= 0) return 0;

  int held = m_bufferFill - m_bufferPosition;
  int copied = bytes < held ? bytes : (held > 0 ? held : 0);
  std::memcpy(out, m_buffer + m_bufferPosition, static_cast<std::size_t>(copied));
  m_bufferPosition += copied;

  int rest = bytes - copied;
  if (rest > 0) {
    if (m_bufferFill < m_bufferSize) return copied;  // the last fill came up short: nothing more to serve
    // The buffer was full, so the descriptor already stands at the next block and moving the base
    // needs no seek.
    m_bufferBase += m_bufferSize;
    m_bufferPosition = 0;
    // Whole blocks go straight to the caller, the remainder through the buffer: 100000 bytes from
    // the start of a longer file are 32768 from the buffer, 65536 direct and 1696 after a refill.
    int direct = rest / m_bufferSize * m_bufferSize;
    if (direct > 0) {
      int got = sceRead(m_descriptor, out + copied, direct);
      if (got < 0) got = 0;
      m_bufferBase += got;
      copied += got;
      if (got < direct) {
        m_error = pkErrorCode_Read;
        m_bufferFill = 0;
        return copied;
      }
      rest -= direct;
    }
    FillBuffer();
    int tail = rest < m_bufferFill ? rest : m_bufferFill;
    std::memcpy(out + copied, m_buffer, static_cast<std::size_t>(tail));
    m_bufferPosition = tail;
    copied += tail;
  }
  // Refilling at once keeps the position below the buffer size for the next call.
  if (m_bufferPosition == m_bufferSize) {
    m_bufferBase += m_bufferSize;
    m_bufferPosition = 0;
    FillBuffer();
  }
  return copied;
}

int pkFileRepPFS::Read(void* buffer, int size, int count) {
  if (m_descriptor < 0 || m_writing || size <= 0 || count <= 0) return 0;
  long wanted = static_cast<long>(size) * count;
  if (wanted > INT_MAX) wanted = INT_MAX / size * size;
  auto* out = static_cast<char*>(buffer);
  if (m_binary) return BufferedRead(out, static_cast<int>(wanted)) / size;

  // Text: every CR is dropped, wherever it stands.
  int delivered = 0;
  // Counts bytes delivered, not bytes taken, so the offset can move further than the result: 3
  // characters from a, CR, LF, b move it by 4.
  while (delivered < wanted) {
    char c;
    if (BufferedRead(&c, 1) == 0) break;
    if (c != '\r') out[delivered++] = c;
  }
  return delivered / size;
}

bool pkFileRepPFS::ReadReq(void* buffer, int size, int count) {
  // The read runs to its end here; ReadReqComplete only hands back the byte count, which covers
  // whole items.
  m_transferBytes = Read(buffer, size, count) * size;
  return true;
}

bool pkFileRepPFS::ReadReqComplete(int& bytes) {
  bytes = m_transferBytes;
  return true;
}

bool pkFileRepPFS::Seek(long offset, pkSeekType type) {
  if (m_descriptor < 0) {
    m_error = pkErrorCode_Seek;
    return false;
  }
  if (m_writing) {
    // Pending bytes must reach the file before the descriptor moves, or they could land at the new
    // offset.
    if (!Flush()) return false;
    int origin = type == pkSeekType_Start     ? platform::iop::kSeekStart
                 : type == pkSeekType_Current ? platform::iop::kSeekCurrent
                 : type == pkSeekType_End     ? platform::iop::kSeekEnd
                                              : -1;
    int result = origin < 0 || offset < INT_MIN || offset > INT_MAX
                     ? -1
                     : sceLseek(m_descriptor, static_cast<int>(offset), origin);
    if (result < 0) {
      m_error = pkErrorCode_Seek;
      return false;
    }
    m_bufferBase = result;
    m_bufferPosition = 0;
    return true;
  }

  long target;
  switch (type) {
    case pkSeekType_Start:
      target = offset;
      break;
    case pkSeekType_End:
      target = m_size + offset;
      break;
    case pkSeekType_Current:
      target = Tell() + offset;
      break;
    default:
      m_error = pkErrorCode_Seek;
      return false;
  }
  if (target < 0 || target > m_size) {
    m_error = pkErrorCode_Seek;
    return false;
  }
  // Inside the current fill only the position changes, without any I/O.
  if (target >= m_bufferBase && target < m_bufferBase + m_bufferFill) {
    m_bufferPosition = static_cast<int>(target - m_bufferBase);
    return true;
  }
  // Loads the block that holds the target: 40000 with a 32768 buffer gives base 32768 and position
  // 7232.
  int base = static_cast<int>(target / m_bufferSize * m_bufferSize);
  if (sceLseek(m_descriptor, base, platform::iop::kSeekStart) != base) {
    m_error = pkErrorCode_Seek;
    return false;
  }
  m_bufferBase = base;
  FillBuffer();
  m_bufferPosition = static_cast<int>(target - base);
  return true;
}

long pkFileRepPFS::Tell() {
  return static_cast<long>(m_bufferBase) + m_bufferPosition;
}

long pkFileRepPFS::Size() {
  if (m_descriptor < 0) return 0;
  if (!m_writing) return m_size;
  int end = sceLseek(m_descriptor, 0, platform::iop::kSeekEnd);
  // Measuring moves the descriptor to the end, so it is put back at m_bufferBase, the offset Tell
  // counts from.
  sceLseek(m_descriptor, m_bufferBase, platform::iop::kSeekStart);
  return end;
}

bool pkFileRepPFS::Eof() {
  if (m_writing) return false;
  return Tell() >= m_size;
}

bool pkFileRepPFS::WriteOut(const char* data, int bytes) {
  return sceWrite(m_descriptor, data, bytes) == bytes;
}

int pkFileRepPFS::BufferedWrite(const char* data, int bytes) {
  int room = m_bufferSize - m_bufferPosition;
  int taken = bytes < room ? bytes : room;
  std::memcpy(m_buffer + m_bufferPosition, data, static_cast<std::size_t>(taken));
  m_bufferPosition += taken;
  if (m_bufferPosition == m_bufferSize) {
    int written = sceWrite(m_descriptor, m_buffer, m_bufferSize);
    if (written != m_bufferSize) {
      m_error = pkErrorCode_Write;
      return written > 0 ? written : 0;
    }
    m_bufferBase += m_bufferSize;
    m_bufferPosition = 0;
  }
  int rest = bytes - taken;
  // A rest exists only after the buffer was filled and written out, so the buffer is empty here.
  // Less than a buffer waits in it, more goes out directly: 1000 bytes at position 32000 of 32768
  // send 768 with the full buffer and keep 232.
  if (rest > 0 && rest < m_bufferSize) {
    std::memcpy(m_buffer, data + taken, static_cast<std::size_t>(rest));
    m_bufferPosition = rest;
  } else if (rest > 0) {
    int written = sceWrite(m_descriptor, data + taken, rest);
    if (written != rest) {
      m_error = pkErrorCode_Write;
      return taken + (written > 0 ? written : 0);
    }
    m_bufferBase += rest;
  }
  return bytes;
}

int pkFileRepPFS::Write(const void* data, int size, int count) {
  if (m_descriptor < 0 || !m_writing || size <= 0 || count <= 0) return 0;
  long bytes = static_cast<long>(size) * count;
  if (bytes > INT_MAX) return 0;
  const auto* in = static_cast<const char*>(data);
  if (m_binary) return BufferedWrite(in, static_cast<int>(bytes)) / size;

  // Text: every LF goes out as CR LF.
  for (long i = 0; i < bytes; ++i) {
    if (in[i] == '\n') BufferedWrite("\r", 1);
    BufferedWrite(in + i, 1);
  }
  return count;
}

bool pkFileRepPFS::Flush() {
  if (m_descriptor < 0 || !m_writing || m_bufferPosition == 0) return true;
  bool ok = WriteOut(m_buffer, m_bufferPosition);
  if (!ok) m_error = pkErrorCode_Write;
  // Moving the position into the base leaves Tell unchanged.
  m_bufferBase += m_bufferPosition;
  m_bufferPosition = 0;
  return ok;
}
