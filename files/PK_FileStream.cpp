/*
 * Opens, reads and seeks m_file on behalf of a stream and reports failures through that stream's
 * good flag.
 */
#include "files/PK_FileStream.h"

#include "files/PK_InputStream.h"

pkFileStream::~pkFileStream() = default;

bool pkFileStream::OpenFile(pkInputStream& stream, const qorString& name, const char* mode) {
  if (name.empty()) {
    stream.SetGood(false);
    return false;
  }
  // Clears the mark of an earlier failure, so one stream object can open another file.
  stream.SetGood(true);
  if (!m_file.Open(name.c_str(), mode)) {
    stream.SetGood(false);
    return false;
  }
  return true;
}

void pkFileStream::ReadFile(pkInputStream& stream, void* buffer, int size) {
  if (size < 0 || m_file.Read(buffer, size, 1) != 1) stream.SetGood(false);
}

void pkFileStream::SeekFile(pkInputStream& stream, int position) {
  if (!m_file.Seek(position, pkSeekType_Start)) stream.SetGood(false);
}
