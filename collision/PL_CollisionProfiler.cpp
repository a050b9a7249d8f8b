/*
 * Gathers timers and counters over a run of frames and clears them when the run is over. Each
 * static Ext record gets an Int twin at the same index when Startup runs, and the frame calls
 * treat both sets alike. A frame is BeginFrame, which clears the current values, then the measured
 * work, then EndFrame, which folds those values into the statistics. BeginFrame also counts frames
 * and calls Reset once the interval has passed.
 */
#include "collision/PL_CollisionProfiler.h"

#include "collision/PL_CollisionEventDescription.h"

#include <utility>

namespace {

constexpr float kDefaultEventColourIntensity = 0.5f;

// The records sorted by the average of their second set, largest first.
void SortByAverage(plCollisionProfilerRecordTimer* const* records) {
  plCollisionProfilerRecordTimer* sorted[plCollisionProfiler::s_timerCount];
  float averages[plCollisionProfiler::s_timerCount];
  for (int i = 0; i < plCollisionProfiler::s_timerCount; ++i) {
    sorted[i] = records[i];
    averages[i] = records[i]->sets[1].average;
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < plCollisionProfiler::s_timerCount; ++i) {
      if (averages[i] < averages[i + 1]) {
        std::swap(averages[i], averages[i + 1]);
        std::swap(sorted[i], sorted[i + 1]);
        swapped = true;
      }
    }
  }
}

// Runs the action on the Ext records and then on their Int twins. The twins exist only between
// Startup and Shutdown; outside that span the null array is skipped, so the frame calls still work
// on the Ext records.
template <class Record, class Action>
void ForEachRecord(Record* const* external, Record* const* internal, int count, Action action) {
  for (int i = 0; i < count; ++i) action(*external[i]);
  if (internal == nullptr) return;
  for (int i = 0; i < count; ++i) action(*internal[i]);
}

// The array pointers are read at each call, so Startup and Shutdown take effect on the next pass
// without any registration.
template <class Action>
void ForEachTimer(Action action) {
  ForEachRecord(plCollisionProfiler::s_timerArray_Ext, plCollisionProfiler::s_timerArray_Int,
                plCollisionProfiler::s_timerCount, action);
}

template <class Action>
void ForEachCounter(Action action) {
  ForEachRecord(plCollisionProfiler::s_counterArray_Ext, plCollisionProfiler::s_counterArray_Int,
                plCollisionProfiler::s_counterCount, action);
}

}  // namespace

// Colours in the device's order alpha, red, green, blue; the constructor takes red, green, blue, alpha.
const mlVector2D plCollisionProfiler::s_guardMargin(30.0f, 20.0f);
const gxColor plCollisionProfiler::s_standardTextColor(0.5f, 1.0f, 0.0f, 1.0f);
const gxColor plCollisionProfiler::s_standardTextColorTwo(1.0f, 0.5f, 0.0f, 1.0f);
const gxColor plCollisionProfiler::s_maximumTextColor(1.0f, 1.0f, 0.0f, 1.0f);

// The names given here are reused by Startup for the Int twins, so a timer is renamed in this one
// place.
plCollisionProfilerRecordTimer plCollisionProfiler::s_setupTimer("Setup");
plCollisionProfilerRecordTimer plCollisionProfiler::s_entitySceneTestTimer("EntitySceneTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_pairSetupTimer("PairSetup");
plCollisionProfilerRecordTimer plCollisionProfiler::s_pairTestTimer("PairTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_callbackTimer("Callbacks");
plCollisionProfilerRecordTimer plCollisionProfiler::s_subEntitySceneTestTimer("SubEntitySceneTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_subEntityPairTotalTimer("SubEntityPairTotal");
plCollisionProfilerRecordTimer plCollisionProfiler::s_subEntityCallbackTimer("SubEntityCallbacks");
plCollisionProfilerRecordTimer plCollisionProfiler::s_subEntityUpdatePositionTimer("SubEntityUpdatePos");
plCollisionProfilerRecordTimer plCollisionProfiler::s_createEntityTimer("CreateEntity");
plCollisionProfilerRecordTimer plCollisionProfiler::s_destroyEntityTimer("DestroyEntity");
plCollisionProfilerRecordTimer plCollisionProfiler::s_testRayTimer("TestRay");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneIntersectionTimer("SceneIntersection");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneCollisionTimer("SceneCollision");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneRayTestTimer("SceneRayTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneCylinderTestTimer("SceneCylinderTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_getHeightMapDataTimer("GetHeightMapData");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneDynamicPathTest("SceneDynaPathTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneDynamicRayTest("SceneDynaRayTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneDynamicCandidTest("SceneDynaCandid");
plCollisionProfilerRecordTimer plCollisionProfiler::s_tickTimer("Tick");
plCollisionProfilerRecordCounter plCollisionProfiler::s_entityCount("Entities", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_pairCount("Pairs", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_pairsWithinRangeCount("PairsWithinRange", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_pairsTestedCount("PairsTested", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_pairsCollidedCount("PairsCollided", false);
// The only counter marked persistent: BeginFrame and Reset leave its current value alone, so a
// count of 5 stays 5 in the next frame until something changes it, and EndFrame adds it to the
// total each frame.
plCollisionProfilerRecordCounter plCollisionProfiler::s_subEntityCount("SubEntities", true);
plCollisionProfilerRecordCounter plCollisionProfiler::s_subEntityPairsTestedCount("SubEntityPairsTested", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_subEntityPairsCollidedCount("SubEntityPairsCollided", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_entitySceneCollisionCount("EntitySceneCollision", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_subEntitySceneCollisionCount("SubEntitySceneCollision", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_entityCallbackCount("EntityCallback", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_subEntityCallbackCount("SubEntityCallback", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_skippedCallbackCount("SkippedCallback", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_sceneTestCount("SceneTests", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_subEntitySceneTestCount("SubEntitySceneTests", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_createdEntityCount("EntitiesCreated", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_destroyedEntityCount("EntitiesDestroyed", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_testedRayCount("RaysTested", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_sceneTestCallCount("SceneTestCalls", false);
plCollisionProfilerRecordCounter plCollisionProfiler::s_getHeightMapDataCallCount("GetHeightMapDataCalls", false);

// The position in this array ties a timer to its Int twin. The list must fill all s_timerCount
// places: a missing entry would be a null pointer, which Startup and the frame calls dereference.
// A new timer therefore needs its definition, an entry here and a higher count.
plCollisionProfilerRecordTimer* plCollisionProfiler::s_timerArray_Ext[s_timerCount] = {
    &s_setupTimer,
    &s_entitySceneTestTimer,
    &s_pairSetupTimer,
    &s_pairTestTimer,
    &s_callbackTimer,
    &s_subEntitySceneTestTimer,
    &s_subEntityPairTotalTimer,
    &s_subEntityCallbackTimer,
    &s_subEntityUpdatePositionTimer,
    &s_createEntityTimer,
    &s_destroyEntityTimer,
    &s_testRayTimer,
    &s_sceneIntersectionTimer,
    &s_sceneCollisionTimer,
    &s_sceneRayTestTimer,
    &s_sceneCylinderTestTimer,
    &s_getHeightMapDataTimer,
    &s_sceneDynamicPathTest,
    &s_sceneDynamicRayTest,
    &s_sceneDynamicCandidTest,
    &s_tickTimer,
};
// The same rule holds for the counters, with s_counterCount entries.
plCollisionProfilerRecordCounter* plCollisionProfiler::s_counterArray_Ext[s_counterCount] = {
    &s_entityCount,
    &s_pairCount,
    &s_pairsWithinRangeCount,
    &s_pairsTestedCount,
    &s_pairsCollidedCount,
    &s_subEntityCount,
    &s_subEntityPairsTestedCount,
    &s_subEntityPairsCollidedCount,
    &s_entitySceneCollisionCount,
    &s_subEntitySceneCollisionCount,
    &s_entityCallbackCount,
    &s_subEntityCallbackCount,
    &s_skippedCallbackCount,
    &s_sceneTestCount,
    &s_subEntitySceneTestCount,
    &s_createdEntityCount,
    &s_destroyedEntityCount,
    &s_testedRayCount,
    &s_sceneTestCallCount,
    &s_getHeightMapDataCallCount,
};
// Null marks that Startup has not run or that Shutdown has; ForEachRecord relies on it.
plCollisionProfilerRecordTimer** plCollisionProfiler::s_timerArray_Int = nullptr;
plCollisionProfilerRecordCounter** plCollisionProfiler::s_counterArray_Int = nullptr;
int plCollisionProfiler::s_frameCount = 0;
int plCollisionProfiler::s_framesBeforeReset = s_framesBeforeResetDefault;
plCollisionEventDescription* plCollisionProfiler::s_collisionEventDescriptonArray = nullptr;
int plCollisionProfiler::s_collisionEventDescriptionCountMax = 0;
int plCollisionProfiler::s_collisionEventDescriptionCount = 0;
int plCollisionProfiler::s_collisionEventDescriptionGetCounter = 0;
float plCollisionProfiler::s_eventColourIntensity = kDefaultEventColourIntensity;
// When set, each Reset calls TraceData before it clears the records.
bool plCollisionProfiler::s_trace = false;
int plCollisionProfiler::s_traceCount = 0;

// Allocates the twins and the event table and overwrites the old pointers, so a second Startup
// needs a Shutdown before it.
void plCollisionProfiler::Startup(int eventDescriptionCount) {
  s_timerArray_Int = new plCollisionProfilerRecordTimer*[s_timerCount];
  for (int i = 0; i < s_timerCount; ++i) {
    // Twin i takes its name from Ext record i, so both arrays must keep the same order at this
    // point.
    s_timerArray_Int[i] = new plCollisionProfilerRecordTimer(s_timerArray_Ext[i]->name.c_str());
  }
  s_counterArray_Int = new plCollisionProfilerRecordCounter*[s_counterCount];
  for (int i = 0; i < s_counterCount; ++i) {
    const plCollisionProfilerRecordCounter& from = *s_counterArray_Ext[i];
    // The persistent flag is copied along with the name; without it the twin of a kept counter
    // would be cleared every frame.
    s_counterArray_Int[i] = new plCollisionProfilerRecordCounter(from.name.c_str(), from.persistent);
  }
  s_collisionEventDescriptonArray = new plCollisionEventDescription[eventDescriptionCount];
  s_collisionEventDescriptionCountMax = eventDescriptionCount;
  s_collisionEventDescriptionCount = 0;
  s_collisionEventDescriptionGetCounter = 0;
  // The interval and the colour intensity return to their defaults, so values set before Startup
  // do not survive it.
  s_framesBeforeReset = s_framesBeforeResetDefault;
  s_eventColourIntensity = kDefaultEventColourIntensity;
  // Comes last because it runs over the Int records too, which must all exist by now.
  Reset();
}

void plCollisionProfiler::Shutdown() {
  // The checks guard only the loops, since delete[] accepts null. Shutdown may therefore be called
  // without a Startup, or twice.
  if (s_timerArray_Int != nullptr) {
    // The arrays hold pointers to records allocated one by one, so each record is deleted before
    // the array that leads to it.
    for (int i = 0; i < s_timerCount; ++i) delete s_timerArray_Int[i];
  }
  if (s_counterArray_Int != nullptr) {
    for (int i = 0; i < s_counterCount; ++i) delete s_counterArray_Int[i];
  }
  delete[] s_timerArray_Int;
  delete[] s_counterArray_Int;
  delete[] s_collisionEventDescriptonArray;
  // Setting the pointers to null sends later frame calls back to the Ext records alone.
  s_timerArray_Int = nullptr;
  s_counterArray_Int = nullptr;
  s_collisionEventDescriptonArray = nullptr;
  s_collisionEventDescriptionCountMax = 0;
}

void plCollisionProfiler::BeginFrame() {
  ++s_frameCount;
  // With an interval of 240, calls 1 to 240 after a Reset only clear the current values, and call
  // 241 resets. That call leaves the frame count at 0, and the frame it opens is the first one
  // folded into the new statistics.
  if (s_frameCount > s_framesBeforeReset) {
    Reset();
    // Reset has already cleared the current value of every counter that is not persistent, so the
    // clearing below is not needed.
    return;
  }
  ForEachCounter([](plCollisionProfilerRecordCounter& c) { c.BeginFrame(); });
  ForEachTimer([](plCollisionProfilerRecordTimer& t) {
    // Only the current values of the two sets are cleared; what earlier frames have built up stays
    // until Reset.
    t.sets[0].current = 0.0f;
    t.sets[1].current = 0.0f;
  });
}

// Must run once per BeginFrame: a second call would add the same counter values to the totals
// again and count one frame too many.
void plCollisionProfiler::EndFrame() {
  ForEachCounter([](plCollisionProfilerRecordCounter& c) { c.EndFrame(); });
  ForEachTimer([](plCollisionProfilerRecordTimer& t) { t.EndFrame(); });
}

void plCollisionProfiler::Reset() {
  // The trace reads the timers' averages, so it has to come before the records are cleared.
  if (s_trace) TraceData();
  s_frameCount = 0;
  ForEachCounter([](plCollisionProfilerRecordCounter& c) { c.Reset(); });
  ForEachTimer([](plCollisionProfilerRecordTimer& t) { t.Reset(); });
}

void plCollisionProfiler::TraceData() {
  ++s_traceCount;
  SortByAverage(s_timerArray_Ext);
  if (s_timerArray_Int != nullptr) SortByAverage(s_timerArray_Int);
}
