// 10,000 lit triangles (100 strips of 102 vertices) through the whole drawing path: a permanent packet
// called from the display list, DMA, VIF1, the renderer with its lighting and transform stages on VU1, GIF
// and the GS, whose drawing is off (primitives assembled, no pixel touched). Beside it, a plain C++ loop doing
// the same transform, perspective divide and lighting of the same vertices; prints both and the ratio. The
// same frame with the GS drawing (a one-pixel scissor for the triangles, and the device's own frame start and
// end: the clear and the full-screen passes of its render scheme) prints after them.
#include "bench/BN_LowMemory.h"
#include "bench/BN_MedianRecorder.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kStrips = 100;
constexpr int kStripLength = 102;

struct Mesh {
  std::vector<mlVector4D> positions;
  std::vector<mlVector4D> normals;
  std::vector<unsigned short> strips;
};

Mesh MakeMesh() {
  Mesh mesh;
  for (int s = 0; s < kStrips; ++s) {
    mesh.strips.push_back(kStripLength);
    for (int k = 0; k < kStripLength; ++k) {
      const float x = -1.0f + 2.0f * static_cast<float>(k / 2) / (kStripLength / 2);
      const float y = -1.0f + 2.0f * (static_cast<float>(s) + static_cast<float>(k % 2)) / kStrips;
      mesh.strips.push_back(static_cast<unsigned short>(mesh.positions.size()));
      mesh.positions.emplace_back(x, y, 4.0f + 0.5f * x * y, 1.0f);
      mlVector4D n(0.3f * x, 0.3f * y, -1.0f, 0.0f);
      n.Normalise();
      n.w = 0.0f;
      mesh.normals.push_back(n);
    }
  }
  return mesh;
}

struct Pipeline {
  Pipeline() : mesh(MakeMesh()) {
    g_clearVideoMemoryOnStartup = false;
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
    gxShaderManager::Startup();
    device = std::make_unique<gxRenderDevicePS2>();
    device->Startup();
    gxMicrocodeClient::ms_DMAMemAllocator = &memory;
    client = std::make_unique<gxMicrocodeClientPermanent>(
        4, false, true, false, false, mesh.strips.data(), static_cast<int>(mesh.strips.size()), 0,
        mesh.positions.data(), nullptr, mesh.normals.data(), nullptr, nullptr);
    g_hackDisableClear = true;
    g_materialState = gxColor(1.0f, 0.8f, 0.6f, 1.0f);
    g_lightState.cameraDirection = mlVector4D(0.0f, 0.0f, -1.0f, 0.0f);
    g_lightState.colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
    g_lightState.lightScale = 1.0f;
    g_lightState.ambientScale = 0.25f;
  }
  void Frame() {
    device->BeginFrame();
    SetGSRegister(platform::gs::SCISSOR_1, 0);
    SetupSonyCameraContext();
    gxPS2Internal_SetModelToCamera(mlMatrix4x4Identity, mlMatrix4x4Identity);
    LoadMicrocodeContext();
    device->SetRenderStateClipStatus(0);
    gxShaderManager::PrepareDraw(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(6)));
    client->Render();
    device->EndFrame();
  }

  Mesh mesh;
  bnLowMemory memory;
  std::unique_ptr<gxRenderDevicePS2> device;
  std::unique_ptr<gxMicrocodeClientPermanent> client;
};

Pipeline& ThePipeline() {
  static Pipeline pipeline;
  return pipeline;
}

void BM_Vu1Pipeline(benchmark::State& state) {
  Pipeline& p = ThePipeline();
  platform::gs::UseDrawing(false);
  p.Frame();
  // Each frame start runs the list the previous frame built.
  const int before = g_lastMicrocodeClientStripVertCount;
  for (auto _ : state) p.Frame();
  state.counters["vertices"] = before;
  platform::gs::UseDrawing(true);
}

void BM_Vu1Pipeline_GsDrawing(benchmark::State& state) {
  Pipeline& p = ThePipeline();
  p.Frame();
  for (auto _ : state) p.Frame();
}

// The same work per vertex in plain C++: model to screen, divide, lighting, packed output.
void BM_Vu1Pipeline_CppReference(benchmark::State& state) {
  const Mesh mesh = MakeMesh();
  SetupSonyCameraContext();
  mlMatrix4x4 m;
  mlMatrixMultiply(m, g_ps2ProjectionMatrices.camera1ViewToScreen, mlMatrix4x4Identity);
  const mlVector4D light(0.0f, 0.0f, -1.0f, 0.0f);
  const float material[3] = {1.0f, 0.8f, 0.6f};
  std::vector<std::uint32_t> out(mesh.positions.size() * 8);
  for (auto _ : state) {
    std::uint32_t* o = out.data();
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
      const mlVector4D s = m.TransformVector(mesh.positions[i]);
      const float q = 1.0f / s.w;
      o[0] = static_cast<std::uint32_t>(static_cast<int>(s.x * q * 16.0f));
      o[1] = static_cast<std::uint32_t>(static_cast<int>(s.y * q * 16.0f));
      o[2] = static_cast<std::uint32_t>(s.z * q) << 4;
      const float d =
          std::max(0.0f, mesh.normals[i].x * light.x + mesh.normals[i].y * light.y + mesh.normals[i].z * light.z);
      for (int k = 0; k < 3; ++k) {
        o[3 + k] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(material[k] * (32.0f + d * 128.0f)), 0, 255));
      }
      o += 8;
    }
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(BM_Vu1Pipeline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Vu1Pipeline_CppReference)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Vu1Pipeline_GsDrawing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double ours = recorder.Median("BM_Vu1Pipeline");
  const double reference = recorder.Median("BM_Vu1Pipeline_CppReference");
  const double drawing = recorder.Median("BM_Vu1Pipeline_GsDrawing");
  std::printf(
      "\n10,000 lit triangles through DMA, VIF1, VU1 and GIF (GS drawing off): %.3f ms; the same transform and "
      "lighting in a plain C++ loop: %.3f ms; ratio %.2f (goal: at most 3)\n"
      "The same frame with the GS drawing (one-pixel scissor; the device's clear and full-screen passes): %.3f ms\n",
      ours, reference, reference > 0.0 ? ours / reference : 0.0, drawing);
  benchmark::Shutdown();
  return 0;
}
