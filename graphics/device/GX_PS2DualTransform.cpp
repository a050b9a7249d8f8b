/*
 * Holds the dual-field switches and the register set-up sent ahead of each field's pass.
 * SetDualTranformRegisters changes one write for both fields and flags the change, so that
 * contexts carrying the old blocks are sent again; the reset restores the start-up tables.
 */
#include "graphics/device/GX_PS2DualTransform.h"

#include "graphics/device/GX_Shader_DualTransform.h"

namespace {

// The tag's low half asks for 2 loops of 1 register, and 0xE selects A+D, where each quadword
// carries data low and a register address high.
constexpr gxPS2_GSPacketQuadword c_firstFieldRegisterSetup1 = {0x1000000000000002ull, 0xE};
constexpr gxPS2_GSPacketQuadword c_firstFieldRegisterSetup2 = {3, 0x22};
// Repeats the write before it, so the tag's count of two holds while slot 1 has no use of its own.
constexpr gxPS2_GSPacketQuadword c_firstFieldRegisterSetup3 = {3, 0x22};
constexpr gxPS2_GSPacketQuadword c_secondFieldRegisterSetup1 = {0x1000000000000002ull, 0xE};
constexpr gxPS2_GSPacketQuadword c_secondFieldRegisterSetup2 = {2, 0x22};
constexpr gxPS2_GSPacketQuadword c_secondFieldRegisterSetup3 = {2, 0x22};

}  // namespace

bool g_gxInternal_requestDualFieldRendering = false;
bool g_gxInternal_dualFieldRenderingEnabled = false;
float g_cameraInterpolationRatio = 0.5f;
mlMatrix4x4 g_camera1ToCamera2 = mlMatrix4x4Identity;
int g_gxBetwixtFieldOffset = 448;
bool g_gxBetwixtIsEnabled = false;
float g_gxBetwixtSupersamplingFactorY = 1.0f;
gxPS2_GSPacketQuadword g_firstFieldRegisterSetup[gxPS2_fieldRegisterSetupQuadwords] = {
    c_firstFieldRegisterSetup1, c_firstFieldRegisterSetup2, c_firstFieldRegisterSetup3};
gxPS2_GSPacketQuadword g_secondFieldRegisterSetup[gxPS2_fieldRegisterSetupQuadwords] = {
    c_secondFieldRegisterSetup1, c_secondFieldRegisterSetup2, c_secondFieldRegisterSetup3};
bool g_secondFieldSourceChanged = false;

void SetDualTranformRegisters(int slot, unsigned long reg, unsigned long first, unsigned long second) {
  // Quadword 0 is the tag, so slot 0 lands in quadword 1 and any other slot in quadword 2.
  const int write = slot == 0 ? 1 : 2;
  g_firstFieldRegisterSetup[write] = {first, reg};
  g_secondFieldRegisterSetup[write] = {second, reg};
  g_secondFieldSourceChanged = true;
  // The dual-field shaders carry both blocks in their contexts: they must send them again.
  g_transformStateSource_secondFieldModelToScreen.MarkChanged();
}

void gxPS2Internal_ResetDualTransformRegisters() {
  g_firstFieldRegisterSetup[0] = c_firstFieldRegisterSetup1;
  g_firstFieldRegisterSetup[1] = c_firstFieldRegisterSetup2;
  g_firstFieldRegisterSetup[2] = c_firstFieldRegisterSetup3;
  g_secondFieldRegisterSetup[0] = c_secondFieldRegisterSetup1;
  g_secondFieldRegisterSetup[1] = c_secondFieldRegisterSetup2;
  g_secondFieldRegisterSetup[2] = c_secondFieldRegisterSetup3;
  g_secondFieldSourceChanged = true;
}
