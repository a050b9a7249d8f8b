/*
 * Keeps a flat table from image-name hashes to C++ functions. Registration hashes the name and
 * appends an entry; lookup scans for the hash alone, handing the stored name back only on request.
 */
#include "platform/vu/VU_Microprogram.h"

#include "platform/ee/EE_Process.h"
#include "platform/vu/VU_ProgramImage.h"

#include <cstring>

namespace platform::vu {
namespace {

struct MicroprogramEntry {
  // Only the pointer is kept, so the string must outlive the table's use.
  const char* name;
  std::uint32_t hash;
  Microprogram program;
};

constexpr int kMaxMicroprograms = 256;

struct MicroprogramTable {
  MicroprogramEntry entries[kMaxMicroprograms];
  int count;
};

// Function-local, so registrations from static objects find it ready whatever the order of start-up.
MicroprogramTable& Programs() {
  static MicroprogramTable table = {};
  return table;
}

}  // namespace

void RegisterMicroprogram(const char* name, Microprogram program) {
  MicroprogramTable& table = Programs();
  const std::uint32_t hash = ImageNameHash(name);
  // Comparing hashes also catches equal names, since they hash alike.
  for (int i = 0; i < table.count; ++i)
    if (table.entries[i].hash == hash)
      platform::ee::Fail("vu: microprogram \"%s\" registered twice or its name clashes with \"%s\"", name,
                         table.entries[i].name);
  // Comes before the append: at count 256 the write would land past entries[255].
  if (table.count == kMaxMicroprograms) platform::ee::Fail("vu: more than %d microprograms", kMaxMicroprograms);
  table.entries[table.count++] = {name, hash, program};
}

Microprogram FindMicroprogram(std::uint32_t nameHash, const char** name) {
  MicroprogramTable& table = Programs();
  for (int i = 0; i < table.count; ++i) {
    if (table.entries[i].hash != nameHash) continue;
    if (name) *name = table.entries[i].name;
    return table.entries[i].program;
  }
  // On a miss `name` is left unwritten.
  return nullptr;
}

}  // namespace platform::vu
