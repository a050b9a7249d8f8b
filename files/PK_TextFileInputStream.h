// A text stream over a file opened with the mode "r" (from the open zip archives or the disk).
#pragma once
#include "files/PK_FileStream.h"
#include "files/PK_TextInputStream.h"

class pkTextFileInputStream : public pkTextInputStream, public pkFileStream {
 public:
  // Unopened until Open.
  pkTextFileInputStream() = default;
  explicit pkTextFileInputStream(const qorString& name) { Open(name); }
  explicit pkTextFileInputStream(const char* name) { Open(name ? qorString(name) : qorString()); }

  bool Open(const qorString& name) override;
  pkErrorCode LastError() const override;
  int Size() override;
  qorString FileName() const override;

 protected:
  bool EofRaw() const override;
  void ReadRaw(void* buffer, int size) override;
  bool SeekRaw(int position) override;
  int TellRaw() override;
};
