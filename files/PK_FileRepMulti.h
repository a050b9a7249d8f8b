// One file served from several alternative copies that are already open: a read or seek goes to the copy
// that served last, and on to the others when it falls short.
#pragma once
#include "files/PK_FileRep.h"

class pkFileRepMulti : public pkFileRep {
 public:
  // Takes the back ends (which must be open) and the array that holds them, allocated with new[].
  pkFileRepMulti(pkFileRep** alternatives, int count);
  ~pkFileRepMulti() override;

  // Built only from back ends that are already open: opening one by name is a fatal error.
  bool Open(const char* name, const char* mode) override;
  bool Close() override;
  int Read(void* buffer, int size, int count) override;
  bool Seek(long offset, pkSeekType type) override;
  long Tell() override;
  long Size() override;
  bool Eof() override;

 private:
  pkFileRep** m_alternatives;
  int m_count;
  int m_current;
  int m_position;
};
