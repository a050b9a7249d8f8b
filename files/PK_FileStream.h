// The part of a file stream that owns its pkFile; the binary and text file streams share it.
#pragma once
#include "files/PK_File.h"
#include "foundation/support/QOR_String.h"

class pkInputStream;

class pkFileStream {
 public:
  virtual bool Open(const qorString& name) = 0;
  virtual ~pkFileStream();
  void Close() { m_file.Close(); }

 protected:
  // An empty name, or a file that does not open, makes the stream bad.
  bool OpenFile(pkInputStream& stream, const qorString& name, const char* mode);
  // Any result of pkFile::Read but one whole item makes the stream bad.
  void ReadFile(pkInputStream& stream, void* buffer, int size);
  void SeekFile(pkInputStream& stream, int position);

  pkFile m_file;
};
