#include "files/PK_FileRepZip.h"

#include "files/PK_Directory.h"
#include "files/PK_File.h"
#include "files/PK_ZipArchive.h"
#include "files/PK_ZipFileDirectory.h"
#include "foundation/support/QOR_MemoryManager.h"

#include <climits>
#include <cstring>

namespace {

// Text reads of a stored member look at the archive's bytes this many at a time.
constexpr int kZipTextChunk = 512;

}  // namespace

struct pkFileRepZip::State {
  long start = 0;  // offsets into the inflated copy, or in the archive's file for a stored member
  long current = 0;
  long end = 0;
  bool binary = false;
  bool inMemory = false;
  bool open = false;
  unsigned char* inflated = nullptr;
  pkFile* archiveFile = nullptr;
};

pkFileRepZip::pkFileRepZip() : m_state(new State()) {}

pkFileRepZip::~pkFileRepZip() {
  Close();
  delete m_state;
}

bool pkFileRepZip::Open(const char* name, const char* mode) {
  Close();
  *m_state = State();
  if (mode == nullptr ||
      !(std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rt") == 0 || std::strcmp(mode, "rb") == 0)) {
    m_error = pkErrorCode_Mode;
    return false;
  }
  m_state->binary = std::strcmp(mode, "rb") == 0;

  pkZipFileDirectory& directory = pkZipFileDirectory::GetDirectory();
  qorString lookup = name ? name : "";
  if (directory.AddPath()) lookup = pkDirectory::Instance().Get() + lookup;
  pkZipInfo info = directory.GetArchive(pkZipFileDirectory::FixSlashes(lookup).c_str());
  if (info.archive == nullptr) {
    m_error = pkErrorCode_NotFound;
    return false;
  }

  int size = 0;
  unsigned char* buffer = nullptr;
  if (!info.archive->Open(info, size, buffer, name)) {
    m_error = pkErrorCode_BadArchive;
    return false;
  }
  m_state->inMemory = buffer != nullptr;
  m_state->inflated = buffer;
  m_state->archiveFile = info.file;
  m_state->start = m_state->inMemory || info.file == nullptr ? 0 : info.file->Tell();
  m_state->current = m_state->start;
  m_state->end = m_state->start + size;
  m_state->open = true;
  m_error = pkErrorCode_None;
  return true;
}

bool pkFileRepZip::Close() {
  if (!m_state->open) return true;
  if (!m_state->inMemory) return false;
  qorFreeRelease(m_state->inflated);
  m_state->inflated = nullptr;
  m_state->open = false;
  return true;
}

// Raw bytes at the current offset, without text rules; moves the offset past them.
int pkFileRepZip::ReadBytes(unsigned char* out, int bytes) {
  State& s = *m_state;
  long left = s.end - s.current;
  if (bytes > left) bytes = static_cast<int>(left);
  if (bytes <= 0 || !s.open) return 0;
  if (s.inMemory) {
    std::memcpy(out, s.inflated + s.current, static_cast<std::size_t>(bytes));
    s.current += bytes;
    return bytes;
  }
  // Several members of one archive share its file.
  if (s.archiveFile->Tell() != s.current && !s.archiveFile->Seek(s.current, pkSeekType_Start)) return 0;
  int got = s.archiveFile->Read(out, 1, bytes);
  s.current += got;
  return got;
}

// CR LF becomes LF. A CR before any other byte stays CR in an inflated member and becomes LF in a stored
// one, the byte after it read again next time; a CR that is the member's last byte stays CR.
int pkFileRepZip::ReadText(unsigned char* out, int bytes) {
  State& s = *m_state;
  unsigned char stage[kZipTextChunk];
  int delivered = 0;
  while (delivered < bytes && s.current < s.end) {
    const unsigned char* source;
    int available;
    if (s.inMemory) {
      source = s.inflated + s.current;
      available = static_cast<int>(s.end - s.current);
    } else {
      // One byte more than is wanted, to see what follows a CR.
      long want = bytes - delivered + 1;
      if (want > kZipTextChunk) want = kZipTextChunk;
      if (want > s.end - s.current) want = s.end - s.current;
      long at = s.current;
      available = ReadBytes(stage, static_cast<int>(want));
      s.current = at;  // moved below by what is used
      source = stage;
    }
    int used = 0;
    while (used < available && delivered < bytes) {
      // A run without a CR goes across as it is.
      int run = available - used < bytes - delivered ? available - used : bytes - delivered;
      if (const void* cr = std::memchr(source + used, '\r', static_cast<std::size_t>(run))) {
        run = static_cast<int>(static_cast<const unsigned char*>(cr) - (source + used));
      }
      if (run > 0) {
        std::memcpy(out + delivered, source + used, static_cast<std::size_t>(run));
        delivered += run;
        used += run;
        continue;
      }
      unsigned char c = source[used];
      if (c == '\r' && s.current + used + 1 < s.end) {
        if (used + 1 >= available) break;  // the byte after the CR is in the next chunk
        if (source[used + 1] == '\n') {
          out[delivered++] = '\n';
          used += 2;
        } else {
          out[delivered++] = s.inMemory ? '\r' : '\n';
          used += 1;
        }
        continue;
      }
      out[delivered++] = c;
      ++used;
    }
    s.current += used;
    if (used == 0) break;  // the archive came up short
  }
  return delivered;
}

int pkFileRepZip::Read(void* buffer, int size, int count) {
  if (!m_state->open || size <= 0 || count <= 0) return 0;
  long wanted = static_cast<long>(size) * count;
  if (wanted > INT_MAX) wanted = INT_MAX / size * size;
  auto* out = static_cast<unsigned char*>(buffer);
  int moved = m_state->binary ? ReadBytes(out, static_cast<int>(wanted)) : ReadText(out, static_cast<int>(wanted));
  return moved / size;
}

bool pkFileRepZip::Seek(long offset, pkSeekType type) {
  State& s = *m_state;
  if (!s.open) return false;
  long target;
  switch (type) {
    case pkSeekType_Start:
      target = s.start + offset;
      break;
    case pkSeekType_Current:
      target = s.current + offset;
      break;
    case pkSeekType_End:
      target = s.end - offset;
      break;
    default:
      return false;
  }
  if (target < s.start) target = s.start;
  if (target > s.end) target = s.end;
  s.current = target;
  if (!s.inMemory) s.archiveFile->Seek(target, pkSeekType_Start);
  return true;
}

long pkFileRepZip::Tell() {
  return m_state->current - m_state->start;
}

long pkFileRepZip::Size() {
  return m_state->end - m_state->start;
}

bool pkFileRepZip::Eof() {
  return !m_state->open || m_state->current >= m_state->end;
}

int pkFileRepZip::Write(const void*, int, int) {
  return 0;
}

int pkFileRepZip::Getc() {
  unsigned char c;
  int got = m_state->binary ? ReadBytes(&c, 1) : ReadText(&c, 1);
  return got == 1 ? c : -1;
}

int pkFileRepZip::Putc(int) {
  return -1;
}

int pkFileRepZip::Getwc() {
  if (!m_state->open || m_state->end - m_state->current < 2) return -1;
  unsigned char pair[2];
  if (ReadBytes(pair, 2) != 2) return -1;
  return pair[0] | pair[1] << 8;
}

int pkFileRepZip::Putwc(int) {
  return -1;
}

qorString pkFileRepZip::Gets() {
  qorString line;
  unsigned char c;
  while (ReadBytes(&c, 1) == 1) {
    if (c == '\n') break;
    if (c == '\r') {
      long at = m_state->current;
      if (ReadBytes(&c, 1) == 1 && c != '\n') Seek(at - m_state->start, pkSeekType_Start);
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}
