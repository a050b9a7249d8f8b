/*
 * Keeps the renderer's performance counters, targets and feature switches in file-level arrays and
 * reaches them by index. Startup has to run before the values mean anything: until then static
 * storage leaves the switches off, the targets at 0 and the names null. The indexed getters and
 * setters pass their index through CheckPerformanceIndex before touching an array. The display
 * refresh count lives outside these arrays: CountDisplayRefresh raises it and counter 6 reads it.
 */
#include "graphics/device/GX_PerformanceManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_Processor.h"
#include "foundation/support/QOR_Profiler.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_PS2Interrupts.h"

namespace {

const char* const kPerformanceUnknownName = "<unknown>";

// Indexed by switch number, so the order must follow gxPerformanceSwitch: entry 14 is
// TimingTextRender, entry 20 UtilisationGraphGPU.
const char* const kPerformanceSwitchNames[gxPerformanceSwitch_Count] = {
    "SceneDisplayRender",
    "DisplayListRender",
    "SceneNodeClippedRender",
    "SceneNodeUnclippedRender",
    "TriangleClippedRender",
    "TriangleUnclippedRender",
    "OptimisedUnclippedPipeline",
    "VertexPipelineExecute",
    "PushBufferExecute",
    "WaitForVerticalBlank",
    "TextureTransfer",
    "TextureGroupTransfer",
    "TextureRender",
    "StaticSceneNodeGroupEnable",
    "TimingTextRender",
    "TimingGraphRender",
    "WireframeSceneNodeAxes",
    "WireframeSceneNodeTree",
    "WireframeBoundingVolume",
    "WireframeBoundingVolumeTree",
    "UtilisationGraphGPU",
};
// Startup turns off every switch from this index to the last, 16 to 20, which takes in
// UtilisationGraphGPU as well as the wireframe switches.
constexpr int kPerformanceFirstWireframeSwitch = 16;
constexpr float kPerformanceDefaultFrameRate = 30.0f;
constexpr int kPerformanceProfilerTasks = 3;

float g_performanceCounters[gxPerformanceCounter_Count];
float g_performanceTargets[gxPerformanceTarget_Count];
const char* g_performanceSwitchNames[gxPerformanceSwitch_Count];
int g_performanceProcessorCounter = 0;
int (*g_performanceCounterFunction)() = nullptr;

// The enums are plain ints underneath, so a cast value can be negative as well as too large, and
// both are caught. The count is the first index refused: for switches 20 passes and 21 does not.
void CheckPerformanceIndex(int value, int count, const char* what) {
  if (value >= 0 && value < count) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gxPerformanceManager: %s %d out of range\n", what, value));
  qorFatalErrorMinimal();
}

}  // namespace

unsigned char gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_Count];
qorProfiler gxPerformanceManager::s_profiler(kPerformanceProfilerTasks);

void gxPerformanceManager::Startup() {
  using gxPerformanceManagerInternal::g_performanceSwitchArray;
  for (float& counter : g_performanceCounters) counter = 0.0f;
  for (float& target : g_performanceTargets) target = 0.0f;
  // Everything goes on first and the exceptions are cleared below. Running this loop after them
  // would turn 14 and 16 to 20 back on.
  for (unsigned char& on : g_performanceSwitchArray) on = 1;
  for (const char*& name : g_performanceSwitchNames) name = kPerformanceUnknownName;
  g_performanceSwitchArray[gxPerformanceSwitch_TimingTextRender] = 0;
  for (int i = 0; i < gxPerformanceSwitch_Count; ++i) g_performanceSwitchNames[i] = kPerformanceSwitchNames[i];
  for (int i = kPerformanceFirstWireframeSwitch; i < gxPerformanceSwitch_Count; ++i) g_performanceSwitchArray[i] = 0;
  g_performanceTargets[gxPerformanceTarget_FrameRate] = kPerformanceDefaultFrameRate;
  g_performanceProcessorCounter = 1;
  g_performanceCounterFunction = &qorProcessor::GetClock;
}

void gxPerformanceManager::Shutdown() {}

int gxPerformanceManager::GetMode() {
  return qorPerformanceManagerGetMode();
}

float gxPerformanceManager::GetCounter(gxPerformanceCounter counter) {
  CheckPerformanceIndex(counter, gxPerformanceCounter_Count, "counter");
  // Slot 6 of the array is bypassed, so a value stored there by SetCounter is never returned. The
  // cast to unsigned comes before the one to float, so a count with its top bit set still reads as
  // a large positive number.
  if (counter == gxPerformanceCounter_DisplayRefreshCount)
    return static_cast<float>(static_cast<unsigned>(g_displayRefreshCount));
  return g_performanceCounters[counter];
}

void gxPerformanceManager::SetCounter(gxPerformanceCounter counter, float value) {
  CheckPerformanceIndex(counter, gxPerformanceCounter_Count, "counter");
  g_performanceCounters[counter] = value;
}

float gxPerformanceManager::GetTarget(gxPerformanceTarget target) {
  CheckPerformanceIndex(target, gxPerformanceTarget_Count, "target");
  return g_performanceTargets[target];
}

void gxPerformanceManager::SetTarget(gxPerformanceTarget target, float value) {
  CheckPerformanceIndex(target, gxPerformanceTarget_Count, "target");
  g_performanceTargets[target] = value;
}

bool gxPerformanceManager::GetSwitch(gxPerformanceSwitch performanceSwitch) {
  CheckPerformanceIndex(performanceSwitch, gxPerformanceSwitch_Count, "switch");
  return gxPerformanceManagerInternal::g_performanceSwitchArray[performanceSwitch] != 0;
}

void gxPerformanceManager::SetSwitch(gxPerformanceSwitch performanceSwitch, bool on) {
  CheckPerformanceIndex(performanceSwitch, gxPerformanceSwitch_Count, "switch");
  gxPerformanceManagerInternal::g_performanceSwitchArray[performanceSwitch] = on ? 1 : 0;
}

const char* gxPerformanceManager::GetSwitchName(gxPerformanceSwitch performanceSwitch) {
  CheckPerformanceIndex(performanceSwitch, gxPerformanceSwitch_Count, "switch");
  // The name table holds null pointers until Startup fills it; the fallback gives callers a
  // printable string even then.
  return g_performanceSwitchNames[performanceSwitch] ? g_performanceSwitchNames[performanceSwitch]
                                                     : kPerformanceUnknownName;
}

void gxPerformanceManager::CountDisplayRefresh() {
  // The count is read and then written back, so two writers that interrupt each other could lose a
  // refresh; keep the interrupt handler the only caller.
  g_displayRefreshCount = g_displayRefreshCount + 1;
}

unsigned gxPerformanceManager::GetDisplayRefreshCount() {
  return static_cast<unsigned>(g_displayRefreshCount);
}
