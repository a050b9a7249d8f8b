// Any bytes as an effect file: read in binary form through the archive (as "effects/Fuzz.fxb") and in text
// form straight into an effect; an instance of each is started, stepped and drawn for 30 frames and deleted.
// The fuzz component type and the float and int "Offset" behaviours join the game's types. The frames are
// drawn through the console device, headless, so that the components that draw reach the device as in the
// game. The effect system lends the CPU particle components their buffers from small pools; the text form's
// instance is made under the permanent-buffers flag, so that dilate components own theirs.
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/GM_EffectSystem.h"
#include "game/effects/parameters/GM_ParameterBehaviorSystem.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int g_loaded = 0;
int g_frames = 0;

const gmParameterDescriptionFormal c_formal[] = {
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_ConstantOnly, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Vector2D, "Scale"},
    {ParameterTime_Component, ParameterType_Vector4D, "Graph"},
    {ParameterTime_Component, ParameterType_Quaternion, "Turn"},
    {ParameterTime_Component, ParameterType_Int, "Count"},
    {ParameterTime_OnRequest, ParameterType_Time, "Life"},
    {ParameterTime_Component, ParameterType_Mesh, "Mesh"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

const gmParameterDescription c_actual[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_Int, "Count", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// Reads every slot the way a component would.
class FuzzComponent : public gmDataDrivenEffectComponent {
 public:
  explicit FuzzComponent(gmDataDrivenEffectComponentType* type) : gmDataDrivenEffectComponent(type, m_values, c_formal) {}
  bool DoUpdate() override { return true; }
  float KillComponent(float, gmDataDrivenEffectComponentInstance*) override { return m_values[0].f > 0.5f ? 0.5f : 0.0f; }
  void UpdateComponent(float, float, gmDataDrivenEffectComponentInstance*) override { Touch(); }
  void RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) override { Touch(); }
  float GetCullRadius(float, gmDataDrivenEffectComponentInstance*) override { return 1.0f; }

 private:
  void Touch() {
    volatile float sum = m_values[0].f + static_cast<float>(m_values[6].i);
    for (int i : {1, 3, 4, 5})
      if (m_values[i].p != nullptr) sum = sum + static_cast<const float*>(m_values[i].p)[0];
    (void)sum;
  }
  gmParameterSlot m_values[9];
};

template <typename Base>
class OffsetBehavior : public Base {
 public:
  static inline const gmParameterDescriptionFormal s_formal[] = {
      {ParameterTime_Component, ParameterType_Float, "Offset"},
      {ParameterTime_Component, ParameterType_None, nullptr},
  };
  explicit OffsetBehavior(gmParameterBehaviorType* type) : Base(m_values, s_formal, type) {}
  float Value(float t) const { return t + m_values[0].f; }

 private:
  gmParameterSlot m_values[1];
};
class FloatOffset : public OffsetBehavior<gmFloatBehavior> {
 public:
  using OffsetBehavior::OffsetBehavior;
  float GetCurrentValue(float t) override { return Value(t); }
};
class IntOffset : public OffsetBehavior<gmIntBehavior> {
 public:
  using OffsetBehavior::OffsetBehavior;
  int GetCurrentValue(float t) override {
    const float v = Value(t);
    return std::isfinite(v) && std::fabs(v) < 1e9f ? static_cast<int>(v) : 0;
  }
};

std::unique_ptr<gmDataDrivenEffectSystem> g_system;
// The pools of particle buffers alone (the data-driven system above is made apart from it).
std::unique_ptr<gmEffectSystem> g_pools;
std::unique_ptr<gxRenderDevicePS2> g_device;
// Set while a frame is open: a fatal error inside it leaves the device mid-list.
bool g_inFrame = false;

// The device ends in an exit handler, registered after the engine's process-wide objects were made, so that it
// ends before any of them goes.
void StopDevice() { g_device.reset(); }

void StartDevice() {
  g_device = std::make_unique<gxRenderDevicePS2>();
  g_device->Startup();
  static const bool s_stopAtExit = std::atexit(StopDevice) == 0;
  (void)s_stopAtExit;
}

// A frame cut short by a fatal error: the device starts afresh.
void RecoverDevice() {
  if (!g_inFrame) return;
  g_inFrame = false;
  g_device.reset();
  StartDevice();
}

void StartSystem() {
  // The "PP-" types, made from the VU1 particle pipelines of the device's micro manager.
  gmParticlePipelineManager::StartupParticlePipelines();
  gmParticlePipelineManager::Startup();
  g_pools = std::make_unique<gmEffectSystem>();
  for (int type = 0; type < c_particleBufferTypeCount; ++type) g_pools->InitialiseDynamicParticleBuffers(2, type);
  g_system = std::make_unique<gmDataDrivenEffectSystem>();
  g_system->StartupPhase1();
  g_system->RegisterComponentType(new gmComponentType<FuzzComponent>("Fuzz"));
  gmParameterBehaviorSystem::GetInstance()->RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<FloatOffset>("Offset"));
  gmParameterBehaviorSystem::GetInstance()->RegisterIntBehaviorType(new gmIntBehaviorTypeT<IntOffset>("Offset"));
}

void StopSystem() {
  if (g_system == nullptr) return;
  g_system->Shutdown();
  g_system.reset();
  g_pools.reset();
  gmParticlePipelineManager::Shutdown();
  gmParticlePipelineManager::ShutdownParticlePipelines();
}

void Run(gmDataDrivenEffect* effect, bool permanentBuffers) {
  if (effect == nullptr) return;
  ++g_loaded;
  gmParameterSlot block[4];
  g_DDE_allocPermanentBuffers = permanentBuffers;
  gmDataDrivenEffectInstance instance(effect, block, g_system->GetDefaultEffectSceneNode());
  g_DDE_allocPermanentBuffers = false;
  mlVector3D position(0.0f, 0.0f, 20.0f);
  block[0] = gmPointerSlot(&position);
  instance.StartEffect();
  static const mlMatrix3x4 camera = mlMatrix3x4Identity;
  for (int frame = 0; frame < 30; ++frame) {
    g_system->Update(1.0f / 15.0f);
    g_inFrame = true;
    g_device->BeginFrame();
    g_system->GetDefaultEffectSceneNode()->RenderWith(&camera, nullptr, mlVector3D(0.0f, 0.0f, 0.0f));
    g_device->EndFrame();
    g_inFrame = false;
    if (frame == 20) instance.EndEffect();
    ++g_frames;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> names = {"effects/Fuzz.fxb"};
  if (!g_device) StartDevice();
  StartSystem();
  fz::RunWithInput(names, data, size, [] {
    const gmDataDrivenEffectHandle* handle = gmDataDrivenEffectArchive::GetInstance()->GetEffect("Fuzz", c_actual);
    Run(handle->GetEffect(), false);
  });
  RecoverDevice();
  // A fatal error leaves the archive's guard taken and the file name set: the next read starts afresh.
  g_onlyTheArchiveCan = false;
  g_currentDDEFileName = "<no file>";
  g_DDE_allocPermanentBuffers = false;
  StopSystem();
  StartSystem();
  const std::string text = fz::Input(data, size);
  fz::RunWithInput(names, data, size, [&text] {
    pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
    pkSerialiser serialiser(stream);
    gmDataDrivenEffect effect("Fuzz", c_actual, false);
    effect.SerialiseCurrentConfig(serialiser);
    Run(&effect, true);
  });
  RecoverDevice();
  g_onlyTheArchiveCan = false;
  g_currentDDEFileName = "<no file>";
  g_DDE_allocPermanentBuffers = false;
  StopSystem();
  return 0;
}

extern "C" void fzReplaySummary() { std::printf("effects loaded: %d, frames: %d\n", g_loaded, g_frames); }
