// A file over a memory block that records the size of every read made of it, to show how a reader
// (the zip inflater) takes its input.
#pragma once
#include "files/PK_FileRepMemory.h"

#include <vector>

class tsRecordingFileRep : public pkFileRep_Memory {
 public:
  using pkFileRep_Memory::pkFileRep_Memory;
  int Read(void* buffer, int size, int count) override {
    reads.push_back(size * count);
    return pkFileRep_Memory::Read(buffer, size, count);
  }
  std::vector<int> reads;
};
