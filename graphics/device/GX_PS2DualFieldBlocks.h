// The register blocks that every dual-field shader context carries: each field's set-up (a GIF tag and
// the two register writes of SetDualTranformRegisters, SCANMSK by default) and the empty tag that ends a
// block the program kicks on its own.
#pragma once
#include "graphics/device/GX_PS2GSRegisters.h"

inline constexpr gxPS2_GSPacketQuadword c_dummyGiftag = {0x8000, 0};

// Copies the first field's (field 0) or the second field's (any other) current set-up, 3 quadwords.
void gxPS2Internal_WriteFieldRegisterBlock(void* destination, int field);
// Sends the first field's (field 0) or the second field's (any other) current set-up, its scissor and offset,
// to the GS at once: what is drawn next lands in that field.
void gxPS2Internal_SelectField(int field);
// The first field's block at `first` and the second's at `second` (quadword indices into `context`), each
// followed by the empty tag when `terminated`.
void gxPS2Internal_WriteFieldRegisterBlocks(void* context, int first, int second, bool terminated);
