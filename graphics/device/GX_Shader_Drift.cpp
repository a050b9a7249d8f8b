/*
 * Keeps a drift phase that moves on with the simulation and sends it with the sprite settings, the
 * travel vector and the scatter points. The phase and settings are globals, and the point table is
 * static, so all instances share them. The settings are not context sources: a new value goes out
 * with the next send that something else causes.
 */
#include "graphics/device/GX_Shader_Drift.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_ScatterContext.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "graphics/device/GX_SimulationFrameCounter.h"
#include "platform/vu/VU_ShaderContextFormat.h"

mlVector2D gxShader_Drift::s_uv_table[gxScatterTable_size];

float gxDrift_scaleX = 8.0f;
float gxDrift_scaleY = 3.0f;
float gxDrift_density = 0.005f;
float gxDrift_distanceRolloff = 1.0f;
float gxDrift_maxAlpha = 128.0f;
float gxDrift_minDistance = 5.0f;
float gxDrift_timeIncrement = 0.07f;
mlVector3D gxDrift_travelVector(8.0f, 0.0f, 0.0f);
float gxDrift_timeOffset = 0.0f;
int gxDrift_lastGameTime = 0;

gxShader_Drift::gxShader_Drift() {
  SetName("Drift");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_secondFieldModelToScreen);
  AddContextSource(&g_transformStateSource_cameraToDevice);
  // Fills the static table that LoadContext later copies into the context.
  gxPS2Internal_BuildScatterTable(s_uv_table);
}

gxShader_Drift::~gxShader_Drift() = default;

void gxShader_Drift::LoadContext() {
  namespace ctx = platform::vu::context;
  const int frame = gmHack_GetSimulationFrameCounter();
  // Several sends within one frame leave the phase alone. It moves by one increment however many
  // frames have passed since the last send.
  if (frame != gxDrift_lastGameTime) {
    gxDrift_lastGameTime = frame;
    gxDrift_timeOffset += gxDrift_timeIncrement;
    // One subtraction is enough while the increment stays below 1: 0.98 + 0.07 wraps to 0.05.
    if (gxDrift_timeOffset >= 1.0f) gxDrift_timeOffset -= 1.0f;
  }
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  gxPS2Internal_WriteScatterContextHead(context, gxDrift_scaleX, gxDrift_scaleY);
  // The layout constants count quadwords, so each is multiplied by four floats.
  float* parameters = context + 4 * ctx::kScatterParameters;
  parameters[0] = gxDrift_timeOffset;
  parameters[1] = gxDrift_density;
  parameters[2] = gxDrift_maxAlpha;
  parameters[3] = gxDrift_distanceRolloff;
  float* travel = context + 4 * ctx::kDriftTravel;
  travel[0] = gxDrift_travelVector.x;
  travel[1] = gxDrift_travelVector.y;
  travel[2] = gxDrift_travelVector.z;
  // The minimum distance rides in the fourth component, which the travel vector leaves free.
  travel[3] = gxDrift_minDistance;
  gxPS2Internal_WriteScatterPoints(context + 4 * ctx::kDriftPoints, s_uv_table);
}

const mlVector2D* gxShader_Drift::GetScatterTable() {
  return s_uv_table;
}
