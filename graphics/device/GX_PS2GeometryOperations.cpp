/*
 * Keeps the installed table by pointer, not by copy, so the table must outlive its installation.
 */
#include "graphics/device/GX_PS2GeometryOperations.h"

namespace {

const gxPS2GeometryOperations* s_operations = nullptr;

}  // namespace

void gxPS2Internal_SetGeometryOperations(const gxPS2GeometryOperations* operations) {
  s_operations = operations;
}

const gxPS2GeometryOperations* gxPS2Internal_GetGeometryOperations() {
  return s_operations;
}
