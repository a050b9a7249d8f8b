// The interchangeable back end behind a pkFile: zip members, memory blocks, the disc and the IOP's file
// I/O each derive from it. Also the file layer's error codes and seek origins.
#pragma once

enum pkErrorCode {
  pkErrorCode_None = 0,
  pkErrorCode_Seek = 3,  // seek target out of range, or the seek failed
  pkErrorCode_Read = 4,
  pkErrorCode_Write = 5,
  pkErrorCode_Mode = 6,  // unsupported open mode
  pkErrorCode_NotFound = 8,
  pkErrorCode_BadArchive = 10,  // malformed zip archive or member, unsupported compression method
  pkErrorCode_BadPath = 11,     // name could not be mapped to a device path
};

enum pkSeekType {
  pkSeekType_Start = 0,
  pkSeekType_End = 1,
  pkSeekType_Current = 2,
};

class pkFileRep {
 public:
  pkFileRep() = default;
  pkFileRep(const pkFileRep&) = delete;
  pkFileRep& operator=(const pkFileRep&) = delete;

  virtual ~pkFileRep();
  virtual bool Open(const char* name, const char* mode) = 0;
  virtual bool Close() = 0;
  // Items of `size` bytes read.
  virtual int Read(void* buffer, int size, int count) = 0;
  // Starts an asynchronous read. Back ends without one must never be asked: the base is a fatal error.
  virtual bool ReadReq(void* buffer, int size, int count);
  virtual bool ReadReqComplete(int& bytes);
  virtual bool Seek(long offset, pkSeekType type) = 0;
  virtual long Tell() = 0;
  virtual long Size() = 0;
  virtual bool Eof() = 0;
  virtual pkErrorCode LastError();
  virtual void SetError(pkErrorCode error);

 protected:
  pkErrorCode m_error = pkErrorCode_None;
};
