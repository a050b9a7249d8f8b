// The GS FRAME and ZBUF registers as bit-field records, for code that changes one field of the current
// context's frame or depth buffer (a depth-write mask, a channel mask): written through the register
// setter and read back from its shadow, converted to and from the 64-bit value bit for bit.
#pragma once
#include <cstdint>

struct sceGsFrame {
  std::uint64_t FBP : 9;
  std::uint64_t pad09 : 7;
  std::uint64_t FBW : 6;
  std::uint64_t pad22 : 2;
  std::uint64_t PSM : 6;
  std::uint64_t pad30 : 2;
  std::uint64_t FBMSK : 32;
};
struct sceGsZbuf {
  std::uint64_t ZBP : 9;
  std::uint64_t pad09 : 15;
  std::uint64_t PSM : 4;
  std::uint64_t pad28 : 4;
  std::uint64_t ZMSK : 1;
  std::uint64_t pad33 : 31;
};

std::uint64_t gxPS2ConvertRegister_StructToInteger(const sceGsFrame& value);
std::uint64_t gxPS2ConvertRegister_StructToInteger(const sceGsZbuf& value);
void gxPS2ConvertRegister_IntegerToStruct(std::uint64_t value, sceGsFrame& out);
void gxPS2ConvertRegister_IntegerToStruct(std::uint64_t value, sceGsZbuf& out);
// Register `reg` (FRAME_1/2, ZBUF_1/2) through SetGSRegister, and back from the register shadow.
void SetGSRegisterFromStruct(const sceGsFrame& value, unsigned long reg);
void SetGSRegisterFromStruct(const sceGsZbuf& value, unsigned long reg);
void GetGSRegisterIntoStruct(sceGsFrame& out, unsigned long reg);
void GetGSRegisterIntoStruct(sceGsZbuf& out, unsigned long reg);
