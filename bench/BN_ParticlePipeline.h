// The VU1 particle pipeline of the particle benches: one data-driven point-sprite effect on the console
// device, drawn with a chosen particle count through the context upload, DMA, VIF1, the pipeline's program,
// GIF and the GS with a one-pixel scissor (so that nearly nothing is filled). Header-only.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "graphics/effects/GX_ParticleManager.h"
#include "platform/gs/GS_Registers.h"

#include <memory>

struct bnParticlePipeline {
  static constexpr char kPipeline[] = "gxxPPP_PointEmitterColorSimpleGraphSprite";

  bnParticlePipeline() {
    g_clearVideoMemoryOnStartup = false;
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
    gxShaderManager::Startup();
    device = std::make_unique<gxRenderDevicePS2>();
    device->Startup();
    contexts = std::make_unique<gxxContextManager>();
    particles = std::make_unique<gxxParticleManager>();
    particles->RegisterPipeline(kPipeline);
    effect = std::make_unique<gxxParticleEffect_DataDriven>(kPipeline);
    effect->SetSelfTimed(false);
    effect->Play();
    effect->SetTimeStep(0.5f);
    effect->Update();
    g_hackDisableClear = true;
  }
  // Opens a frame with the one-pixel scissor and the camera 8 units behind the model's origin.
  void BeginFrame() {
    device->BeginFrame();
    SetGSRegister(platform::gs::SCISSOR_1, 0);
    SetupSonyCameraContext();
    mlMatrix4x4 modelToCamera = mlMatrix4x4Identity;
    modelToCamera.row3 = mlVector4D(0.0f, 0.0f, 8.0f, 1.0f);
    gxPS2Internal_SetModelToCamera(modelToCamera, modelToCamera);
  }
  // One frame of the effect with `count` particles. Each frame start runs the list the previous one built.
  void Frame(int count) {
    effect->GetEffectContext()->activeParticleCount = count;
    BeginFrame();
    effect->Render();
    device->EndFrame();
  }

  std::unique_ptr<gxRenderDevicePS2> device;
  std::unique_ptr<gxxContextManager> contexts;
  std::unique_ptr<gxxParticleManager> particles;
  std::unique_ptr<gxxParticleEffect_DataDriven> effect;
};
