/*
 * Copies the current set-up of both fields into shader contexts, or sends one field's set-up
 * straight to the GS. The contents come from the tables that SetDualTranformRegisters edits, so a
 * copy made earlier goes stale when they change.
 */
#include "graphics/device/GX_PS2DualFieldBlocks.h"

#include "graphics/device/GX_PS2DualTransform.h"

#include <cstring>

void gxPS2Internal_WriteFieldRegisterBlock(void* destination, int field) {
  const gxPS2_GSPacketQuadword* block = field == 0 ? g_firstFieldRegisterSetup : g_secondFieldRegisterSetup;
  std::memcpy(destination, block, sizeof(gxPS2_GSPacketQuadword) * gxPS2_fieldRegisterSetupQuadwords);
}

void gxPS2Internal_SelectField(int field) {
  const gxPS2_GSPacketQuadword* block = field == 0 ? g_firstFieldRegisterSetup : g_secondFieldRegisterSetup;
  // Quadword 0 is the block's GIF tag; the register writes follow it.
  for (int k = 1; k < gxPS2_fieldRegisterSetupQuadwords; ++k)
    SetGSRegister(static_cast<unsigned long>(block[k].high), static_cast<unsigned long>(block[k].low));
}

void gxPS2Internal_WriteFieldRegisterBlocks(void* context, int first, int second, bool terminated) {
  auto* qw = static_cast<gxPS2_GSPacketQuadword*>(context);
  gxPS2Internal_WriteFieldRegisterBlock(qw + first, 0);
  gxPS2Internal_WriteFieldRegisterBlock(qw + second, 1);
  // A terminated block takes 4 quadwords: with first at 10, the set-up fills 10 to 12 and the
  // empty tag 13.
  if (terminated) {
    std::memcpy(qw + first + gxPS2_fieldRegisterSetupQuadwords, &c_dummyGiftag, sizeof c_dummyGiftag);
    std::memcpy(qw + second + gxPS2_fieldRegisterSetupQuadwords, &c_dummyGiftag, sizeof c_dummyGiftag);
  }
}
