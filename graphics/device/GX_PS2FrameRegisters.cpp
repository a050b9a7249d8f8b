/*
 * Views GS FRAME and ZBUF register values as bit-field records and turns them back, bit for bit.
 * Writes go through SetGSRegister and so update the shadow too; reads come from that shadow alone,
 * so a caller can get a record, change one field and set it again without reading the hardware.
 */
#include "graphics/device/GX_PS2FrameRegisters.h"

#include "graphics/device/GX_PS2GSRegisters.h"

#include <bit>

// std::bit_cast needs equal sizes, so the padding fields must fill each record to exactly 64 bits.
static_assert(sizeof(sceGsFrame) == 8 && sizeof(sceGsZbuf) == 8);

std::uint64_t gxPS2ConvertRegister_StructToInteger(const sceGsFrame& value) {
  return std::bit_cast<std::uint64_t>(value);
}
std::uint64_t gxPS2ConvertRegister_StructToInteger(const sceGsZbuf& value) {
  return std::bit_cast<std::uint64_t>(value);
}
void gxPS2ConvertRegister_IntegerToStruct(std::uint64_t value, sceGsFrame& out) {
  out = std::bit_cast<sceGsFrame>(value);
}
void gxPS2ConvertRegister_IntegerToStruct(std::uint64_t value, sceGsZbuf& out) {
  out = std::bit_cast<sceGsZbuf>(value);
}

void SetGSRegisterFromStruct(const sceGsFrame& value, unsigned long reg) {
  SetGSRegister(reg, gxPS2ConvertRegister_StructToInteger(value));
}
void SetGSRegisterFromStruct(const sceGsZbuf& value, unsigned long reg) {
  SetGSRegister(reg, gxPS2ConvertRegister_StructToInteger(value));
}
void GetGSRegisterIntoStruct(sceGsFrame& out, unsigned long reg) {
  gxPS2ConvertRegister_IntegerToStruct(g_ps2GSRegisterArray[reg], out);
}
void GetGSRegisterIntoStruct(sceGsZbuf& out, unsigned long reg) {
  gxPS2ConvertRegister_IntegerToStruct(g_ps2GSRegisterArray[reg], out);
}
