// The collision step's named timers and counters, folded into per-frame statistics (totals, extremes,
// averages) that start afresh every 240 frames. The game frame brackets itself with BeginFrame and EndFrame.
#pragma once
#include "collision/PL_CollisionProfilerRecordCounter.h"
#include "collision/PL_CollisionProfilerRecordTimer.h"
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_Color.h"

class plCollisionEventDescription;

class plCollisionProfiler {
 public:
  static constexpr int s_timerCount = 21;
  static constexpr int s_counterCount = 20;
  static constexpr int s_framesBeforeResetDefault = 240;

  // The internal records named after the static ones, a table of event descriptions, then Reset.
  static void Startup(int eventDescriptionCount);
  static void Shutdown();
  static void StartOfTick() {}
  static void EndOfTick() {}
  // Clears this frame's values (kept counters excepted); past the reset interval, Reset instead.
  static void BeginFrame();
  // Folds this frame's values into the statistics of every record.
  static void EndFrame();
  // Every statistic to zero (kept counters keep their current value); the frame count to 0.
  static void Reset();
  // Orders the timers by their average, slowest first.
  static void TraceData();

  // The timers, in display order.
  static plCollisionProfilerRecordTimer s_setupTimer;
  static plCollisionProfilerRecordTimer s_entitySceneTestTimer;
  static plCollisionProfilerRecordTimer s_pairSetupTimer;
  static plCollisionProfilerRecordTimer s_pairTestTimer;
  static plCollisionProfilerRecordTimer s_callbackTimer;
  static plCollisionProfilerRecordTimer s_subEntitySceneTestTimer;
  static plCollisionProfilerRecordTimer s_subEntityPairTotalTimer;
  static plCollisionProfilerRecordTimer s_subEntityCallbackTimer;
  static plCollisionProfilerRecordTimer s_subEntityUpdatePositionTimer;
  static plCollisionProfilerRecordTimer s_createEntityTimer;
  static plCollisionProfilerRecordTimer s_destroyEntityTimer;
  static plCollisionProfilerRecordTimer s_testRayTimer;
  static plCollisionProfilerRecordTimer s_sceneIntersectionTimer;
  static plCollisionProfilerRecordTimer s_sceneCollisionTimer;
  static plCollisionProfilerRecordTimer s_sceneRayTestTimer;
  static plCollisionProfilerRecordTimer s_sceneCylinderTestTimer;
  static plCollisionProfilerRecordTimer s_getHeightMapDataTimer;
  static plCollisionProfilerRecordTimer s_sceneDynamicPathTest;
  static plCollisionProfilerRecordTimer s_sceneDynamicRayTest;
  static plCollisionProfilerRecordTimer s_sceneDynamicCandidTest;
  static plCollisionProfilerRecordTimer s_tickTimer;
  // The counters, in display order.
  static plCollisionProfilerRecordCounter s_entityCount;
  static plCollisionProfilerRecordCounter s_pairCount;
  static plCollisionProfilerRecordCounter s_pairsWithinRangeCount;
  static plCollisionProfilerRecordCounter s_pairsTestedCount;
  static plCollisionProfilerRecordCounter s_pairsCollidedCount;
  static plCollisionProfilerRecordCounter s_subEntityCount;
  static plCollisionProfilerRecordCounter s_subEntityPairsTestedCount;
  static plCollisionProfilerRecordCounter s_subEntityPairsCollidedCount;
  static plCollisionProfilerRecordCounter s_entitySceneCollisionCount;
  static plCollisionProfilerRecordCounter s_subEntitySceneCollisionCount;
  static plCollisionProfilerRecordCounter s_entityCallbackCount;
  static plCollisionProfilerRecordCounter s_subEntityCallbackCount;
  static plCollisionProfilerRecordCounter s_skippedCallbackCount;
  static plCollisionProfilerRecordCounter s_sceneTestCount;
  static plCollisionProfilerRecordCounter s_subEntitySceneTestCount;
  static plCollisionProfilerRecordCounter s_createdEntityCount;
  static plCollisionProfilerRecordCounter s_destroyedEntityCount;
  static plCollisionProfilerRecordCounter s_testedRayCount;
  static plCollisionProfilerRecordCounter s_sceneTestCallCount;
  static plCollisionProfilerRecordCounter s_getHeightMapDataCallCount;

  static plCollisionProfilerRecordTimer* s_timerArray_Ext[s_timerCount];
  static plCollisionProfilerRecordTimer** s_timerArray_Int;
  static plCollisionProfilerRecordCounter* s_counterArray_Ext[s_counterCount];
  static plCollisionProfilerRecordCounter** s_counterArray_Int;
  static int s_frameCount;
  static int s_framesBeforeReset;
  static plCollisionEventDescription* s_collisionEventDescriptonArray;
  static int s_collisionEventDescriptionCountMax;
  static int s_collisionEventDescriptionCount;
  static int s_collisionEventDescriptionGetCounter;
  static float s_eventColourIntensity;
  // The on-screen table: its margin from the screen edge and its text colours.
  static const mlVector2D s_guardMargin;
  static const gxColor s_standardTextColor;
  static const gxColor s_standardTextColorTwo;
  static const gxColor s_maximumTextColor;
  static bool s_trace;
  static int s_traceCount;
};
