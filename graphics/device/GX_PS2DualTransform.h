// Dual-field drawing on the console device: every primitive is drawn once per video field, the second time
// through the camera-1-to-camera-2 transform, with a register set-up written before each pass. These are the
// device's switches and the two register slots the scene display programs.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2GSRegisters.h"

// Set at device start-up when dual-field drawing is wanted; each scene display latches it as it renders.
extern bool g_gxInternal_requestDualFieldRendering;
// The latched value for the render in progress.
extern bool g_gxInternal_dualFieldRenderingEnabled;
// Share of the way from the previous update to the current one that the second field shows: 0.5 while the
// frame rate keeps up with the display, else 1.0.
extern float g_cameraInterpolationRatio;
// Camera space of field 1 to camera space of field 2 (transform state 11).
extern mlMatrix4x4 g_camera1ToCamera2;
// The second field's offset in pixels, whether fields go to a supersampled buffer, and its vertical factor.
extern int g_gxBetwixtFieldOffset;
extern bool g_gxBetwixtIsEnabled;
extern float g_gxBetwixtSupersamplingFactorY;

// The register set-up sent before each field's pass: a GIF tag (A+D, two writes) and two register writes.
// Slot 0 is the first write, slot 1 the second; both start as SCANMSK, 3 for the first field (odd lines
// hidden) and 2 for the second.
inline constexpr int gxPS2_fieldRegisterSetupQuadwords = 3;
extern gxPS2_GSPacketQuadword g_firstFieldRegisterSetup[gxPS2_fieldRegisterSetupQuadwords];
extern gxPS2_GSPacketQuadword g_secondFieldRegisterSetup[gxPS2_fieldRegisterSetupQuadwords];
// Raised when the set-up changed since the microcode last took it.
extern bool g_secondFieldSourceChanged;

// Slot 0 or 1 (any non-zero value is slot 1) of both fields: (first, reg) for the first field's pass and
// (second, reg) for the second's.
void SetDualTranformRegisters(int slot, unsigned long reg, unsigned long first, unsigned long second);
// Back to the start-up set-up (device start and tests).
void gxPS2Internal_ResetDualTransformRegisters();
