// The back end of a file that is a member of an open zip archive. A deflated member is read from its
// inflated copy in memory, a stored member in place from the archive's file. Text mode turns CR LF into LF.
#pragma once
#include "files/PK_FileRep.h"
#include "foundation/support/QOR_String.h"

class pkFile;

class pkFileRepZip : public pkFileRep {
 public:
  pkFileRepZip();
  ~pkFileRepZip() override;

  // Modes "r", "rt" (text) and "rb" (binary) only. Error 8 when no open archive holds the name, 10 when
  // the member is damaged.
  bool Open(const char* name, const char* mode) override;
  // Frees the inflated copy. A stored member holds nothing to release and answers false.
  bool Close() override;
  int Read(void* buffer, int size, int count) override;
  bool Seek(long offset, pkSeekType type) override;
  long Tell() override;
  long Size() override;
  bool Eof() override;
  virtual int Write(const void* data, int size, int count);
  // Next byte with the text rules, or -1 at the end.
  virtual int Getc();
  virtual int Putc(int c);
  // Next two bytes as one 16-bit unit, or -1 when fewer than two are left.
  virtual int Getwc();
  virtual int Putwc(int c);
  // The characters up to the next CR, LF or CR LF, which is passed over.
  virtual qorString Gets();

  struct State;

 private:
  int ReadBytes(unsigned char* out, int bytes);
  int ReadText(unsigned char* out, int bytes);

  State* m_state;
};
