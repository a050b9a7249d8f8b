// A binary stream over a file opened with the mode "rb" (from the open zip archives or the disk).
#pragma once
#include "files/PK_BinaryInputStream.h"
#include "files/PK_FileStream.h"

class pkBinaryFileInputStream : public pkBinaryInputStream, public pkFileStream {
 public:
  // Unopened until Open.
  pkBinaryFileInputStream() = default;
  explicit pkBinaryFileInputStream(const qorString& name) { Open(name); }
  explicit pkBinaryFileInputStream(const char* name) { Open(name ? qorString(name) : qorString()); }

  bool Open(const qorString& name) override;
  bool Eof() const override;
  pkErrorCode LastError() const override;
  pkStream& SerialiseData(void* buffer, int size) override;
  bool Seek(int position) override;
  int Tell() override;
  int Size() override;
  qorString FileName() const override;
};
