// One headless frame of a few thousand textured triangles the way the game draws them: vertex and face sets
// made into geometry sets by the device, drawn with RenderGeometrySet under a camera, then the list through
// DMA, VIF1, the VU1 renderer and its shaders, GIF, the GS rasteriser (texture sampling, full scissor) and
// the display read-out at the next frame's start. Prints the median frame beside the console's frame budget.
#include "bench/BN_LowMemory.h"
#include "bench/BN_MedianRecorder.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/ps2/GX_GeometrySetPS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_VertexSet.h"
#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Four tiles of 24 strips of 64 vertices: 4 x 24 x 62 = 5,952 triangles, textured and coloured.
constexpr int kTiles = 4;
constexpr int kStrips = 24;
constexpr int kStripLength = 64;
// The console's frame at 30 frames a second, as the budget the host must beat.
constexpr double kConsoleFrameMilliseconds = 33.4;

struct Frame {
  Frame() {
    g_clearVideoMemoryOnStartup = false;
    g_gxPS2_dualFieldAntialiasSampleRatioY = 1.0f;
    // Every switch at its start-up value (texturing on), less the wait for the vertical blank.
    gxPerformanceManager::Startup();
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
    gxShaderManager::Startup();
    gxPS2_RegisterGeometryOperations();
    device = std::make_unique<gxRenderDevicePS2>();
    device->Startup();
    gxMicrocodeClient::ms_DMAMemAllocator = &memory;
    for (int tile = 0; tile < kTiles; ++tile) MakeTile(tile);
    // A 64 x 64 32-bit texture, repeated, in GS memory above the frame buffers.
    sceGsTex0 tex0{};
    tex0.TBP0 = 0x3000;
    tex0.TBW = 1;
    tex0.TW = 6;
    tex0.TH = 6;
    tex0.TCC = 1;
    texture = tex0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const auto checker = static_cast<std::uint32_t>(((x / 8 + y / 8) & 1) ? 0xFF : 0x40);
        platform::gs::WriteLocalPixel(platform::gs::PSMCT32, tex0.TBP0, 1, x, y,
                                      0x80000000u | checker | (static_cast<std::uint32_t>(x * 4) << 8) |
                                          (static_cast<std::uint32_t>(y * 4) << 16));
      }
    }
  }
  ~Frame() {
    for (gxGeometrySet* set : sets) device->DeleteGeometrySet(set);
    for (gxVertexSet* set : vertexSets) device->DeleteVertexSet(set);
    device->Shutdown();
  }
  // A curved tile of strips in one quarter of the view, 4 to 6 units away, texture repeating over it.
  void MakeTile(int tile) {
    const int count = kStrips * kStripLength;
    gxVertexSet* vertices =
        device->CreateVertexSet(count, gxVertexSet::kPosition | gxVertexSet::kColor | gxVertexSet::kTextureCoords);
    gxVertexIterator<mlVector3D> p;
    gxVertexIterator<gxColor> c;
    gxVertexIterator<gxVertexSet::TextureCoords> t;
    vertices->LockPosition(gxVertexSet::kAccessWrite, 0, count - 1, p);
    vertices->LockColor(gxVertexSet::kAccessWrite, 0, count - 1, c);
    vertices->LockTextureCoords(gxVertexSet::kAccessWrite, 0, count - 1, t);
    std::vector<unsigned short> strips;
    const float ox = (tile % 2 == 0) ? -2.0f : 0.0f;
    const float oy = (tile / 2 == 0) ? -1.4f : 0.0f;
    for (int s = 0; s < kStrips; ++s) {
      strips.push_back(kStripLength);
      for (int k = 0; k < kStripLength; ++k) {
        const int i = s * kStripLength + k;
        const float u = static_cast<float>(k / 2) / (kStripLength / 2 - 1);
        const float v = (static_cast<float>(s) + static_cast<float>(k % 2)) / kStrips;
        p[i] = mlVector3D(ox + 2.0f * u, oy + 1.4f * v, 5.0f + u * v);
        c[i] = gxColor(0.5f + 0.5f * u, 0.5f + 0.5f * v, 1.0f, 1.0f);
        t[i][0] = mlVector2D(4.0f * u, 4.0f * v);
        strips.push_back(static_cast<unsigned short>(i));
      }
    }
    vertices->Unlock();
    gxFaceSet faces(gxFaceSet::kTriangleStrips, strips.data(), static_cast<int>(strips.size()));
    sets.push_back(device->CreateGeometrySet(*vertices, faces, {0, 0}));
    vertexSets.push_back(vertices);
  }
  void Draw() {
    device->BeginFrame();
    SetGSRegisterFromStruct(texture);
    g_ps2CurrentTanHalfFOV = 0.5f;
    g_ps2CurrentAspectRatio = 448.0f / 640.0f;
    g_ps2CurrentNearClip = 1.0f;
    g_ps2CurrentFarClip = 100.0f;
    SetupSonyCameraContext();
    gxPS2Internal_SetModelToCamera(mlMatrix4x4Identity, mlMatrix4x4Identity);
    LoadMicrocodeContext();
    for (gxGeometrySet* set : sets) device->RenderGeometrySet(*set, nullptr);
    device->EndFrame();
    // What the television shows: headless runs compose it only when asked, the game's window every frame.
    platform::gs::ComposeDisplay(picture, false);
  }

  bnLowMemory memory;
  std::unique_ptr<gxRenderDevicePS2> device;
  std::vector<gxVertexSet*> vertexSets;
  std::vector<gxGeometrySet*> sets;
  sceGsTex0 texture{};
  platform::gs::Picture picture;
};

Frame& TheFrame() {
  static Frame frame;
  return frame;
}

void BM_TexturedFrame(benchmark::State& state) {
  Frame& f = TheFrame();
  f.Draw();
  // Each frame's start sends the list the one before built, so every iteration is one whole frame.
  for (auto _ : state) f.Draw();
  state.counters["triangles"] = kTiles * kStrips * (kStripLength - 2);
}

// The same frame with every pixel drawn on the calling thread: what the drawing threads add.
void BM_TexturedFrameOneThread(benchmark::State& state) {
  platform::gs::GS_BandWorkers& workers = platform::gs::GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  workers.Limit(1);
  BM_TexturedFrame(state);
  workers.Limit(threads);
}

BENCHMARK(BM_TexturedFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TexturedFrameOneThread)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double frame = recorder.Median("BM_TexturedFrame");
  std::printf(
      "\nA headless frame of %d textured triangles (geometry sets, device, VU1, rasteriser, display): %.3f ms "
      "beside the console's %.1f ms budget: %.1f times faster (goal: at least 10)\n",
      kTiles * kStrips * (kStripLength - 2), frame, kConsoleFrameMilliseconds,
      frame > 0.0 ? kConsoleFrameMilliseconds / frame : 0.0);
  const double alone = recorder.Median("BM_TexturedFrameOneThread");
  std::printf("The same frame drawn on one thread: %.3f ms (%.1f times faster than the console)\n", alone,
              alone > 0.0 ? kConsoleFrameMilliseconds / alone : 0.0);
  benchmark::Shutdown();
  return 0;
}
