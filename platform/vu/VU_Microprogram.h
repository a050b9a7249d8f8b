// The vector units' microprograms: C++ functions registered under their program names. A program runs
// over its unit's data memory when MSCAL (or CMSAR1, VCALLMS) starts the intact image resident at the
// start address; MSCNT calls it again with the resume point it left.
#pragma once
#include "platform/vu/VU_Unit.h"

#include <cstdint>

namespace platform::vu {

// What a running program sees.
struct MicroprogramContext {
  Unit& unit;
  // 0 when started by MSCAL; on MSCNT, the value the program left in `resume` when it last ended.
  int entry;
  int resume;
  std::uint32_t itop;  // VIF1's ITOP, TOP at the start (quadword addresses)
  std::uint32_t top;
  // Set by a program that runs another as a stage of its own (the renderer's shaders): the stage's context
  // address in data memory.
  std::uint32_t context = 0;

  // Quadword `address` of data memory as four words; an address outside the memory is a platform failure.
  std::uint32_t* Quadword(std::uint32_t address) const { return unit.DataQuadword(address, "microprogram"); }
  float* Vector(std::uint32_t address) const { return reinterpret_cast<float*>(Quadword(address)); }
  // `quadwords` quadwords from `address`, checked once: a loop over a batch indexes them freely.
  std::uint32_t* Span(std::uint32_t address, std::uint32_t quadwords) const;
  // Sends the GIF packet at data-memory quadword `address` (tags up to the one with EOP) to PATH1.
  void Xgkick(std::uint32_t address) const;
};

using Microprogram = void (*)(MicroprogramContext& context);

// Registers a program by name (kept in a function-local table, so static objects may register). Two
// programs with the same name, or names with the same image hash, are a platform failure.
void RegisterMicroprogram(const char* name, Microprogram program);
// The program whose image carries `nameHash`, or null; `name` receives its name when given.
Microprogram FindMicroprogram(std::uint32_t nameHash, const char** name = nullptr);

// A static object that registers a program: `static MicroprogramRegistration s_x("Name", Function);`
struct MicroprogramRegistration {
  MicroprogramRegistration(const char* name, Microprogram program) { RegisterMicroprogram(name, program); }
};

}  // namespace platform::vu
