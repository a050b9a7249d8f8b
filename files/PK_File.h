// A read-only file of the engine's data. A name is looked up first in the open zip archives and then, when
// the file sources allow it, on disk; every operation goes to the back end that opened it. Every byte read
// is counted, so a loading bar can follow the progress of loading.
#pragma once
#include "files/PK_FileRep.h"
#include "foundation/support/QOR_String.h"

// 0: files come from zip archives only; anything else: archives first, then the disk.
using pkFileSources = int;

pkFileSources pkGetFileSources();
void pkSetFileSources(pkFileSources sources);

// Progress of loading: called with the running count of bytes read.
using pkByteCountCallback = void (*)(int bytes);
void pkByteCountSetCallback(pkByteCountCallback callback, int bytesPerCallback);
void pkByteCountReset();
void pkBytesCountReduce(int bytes);

// The program's own disc reader is running: names then go to the disc back end (the reader sets it).
extern bool g_pkTwoPakkelEnabled;

class pkFile {
 public:
  pkFile();
  pkFile(const char* name, const char* mode);
  // Adopts a back end that is already open; the file name stays empty.
  explicit pkFile(pkFileRep* rep);
  ~pkFile();
  pkFile(const pkFile&) = delete;
  pkFile& operator=(const pkFile&) = delete;

  bool Open(const char* name, const char* mode);
  bool Close();
  // Items of `size` bytes read.
  int Read(void* buffer, int size, int count);
  bool ReadReq(void* buffer, int size, int count);
  bool ReadReqComplete(int& bytes);
  bool Seek(long offset, pkSeekType type);
  long Tell() const;
  long Size() const;
  bool Eof() const;
  pkErrorCode LastError() const;
  // The library writes no files: nothing is written.
  int Printf(const char* format, ...);
  // Detaches the back end and hands it to the caller; the file name becomes empty.
  pkFileRep* RelinquishRep();

  const qorString& GetName() const { return m_name; }
  bool IsOpen() const { return m_rep != nullptr; }

 private:
  pkFileRep* m_rep;
  pkErrorCode m_error;
  qorString m_name;
};
