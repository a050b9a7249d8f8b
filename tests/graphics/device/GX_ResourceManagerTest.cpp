/*
 * Checks a static table of resource statuses, indexed by type and counter, and the arithmetic of
 * device rectangles. The tests share the table, so those that use it call Startup to zero it
 * before they check values. They write through the pointer that GetResourceStatus returns and read
 * the result back the same way.
 */
#include "graphics/device/GX_ResourceManager.h"

#include "graphics/device/GX_DeviceRect.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceManager, StartupNamesAndClears) {
  gxResourceManager::GetResourceStatus(gxResourceType_SceneNode, gxResourceCounter_Instance)->unused = 3;
  gxResourceManager::Startup();
  for (int type = 0; type < gxResourceType_Count; ++type) {
    for (int counter = 0; counter < gxResourceCounter_Count; ++counter) {
      const gxResourceStatus* status = gxResourceManager::GetResourceStatus(static_cast<gxResourceType>(type),
                                                                            static_cast<gxResourceCounter>(counter));
      // The OR is zero only if the three fields are; the 3 stored before Startup proves that old
      // values are cleared.
      EXPECT_EQ(status->current | status->previous | status->unused, 0);
    }
  }
  EXPECT_STREQ(gxResourceManager::GetResourceName(gxResourceType_SceneNode), "SceneNode");
  EXPECT_STREQ(gxResourceManager::GetResourceName(static_cast<gxResourceType>(30)), "SceneStreamConnection");
  EXPECT_STREQ(gxResourceManager::GetCounterName(gxResourceCounter_FrameBytes), "<unknown>");
  EXPECT_STREQ(gxResourceManager::GetCounterName(gxResourceCounter_Cull), "Cull");
}

TEST(ResourceManager, SamplingOneCounterTouchesNoOther) {
  gxResourceManager::Startup();
  gxResourceManager::GetResourceStatus(gxResourceType_Triangle, gxResourceCounter_Cull)->current = 12;
  gxResourceManager::GetResourceStatus(gxResourceType_Triangle, gxResourceCounter_Render)->current = 5;
  // Moves this counter's current value to previous and restarts it at 0, so Cull's 12 becomes the
  // previous value while Render keeps its 5.
  gxResourceManager::BeginSamplingPeriod(gxResourceCounter_Cull);
  const gxResourceStatus* cull = gxResourceManager::GetResourceStatus(gxResourceType_Triangle, gxResourceCounter_Cull);
  EXPECT_EQ(cull->previous, 12);
  EXPECT_EQ(cull->current, 0);
  const gxResourceStatus* render =
      gxResourceManager::GetResourceStatus(gxResourceType_Triangle, gxResourceCounter_Render);
  EXPECT_EQ(render->current, 5);
  EXPECT_EQ(render->previous, 0);
}

TEST(DeviceRect, IntersectAndTranslate) {
  struct {
    gxDeviceRect a, b, expected;
  } const cases[] = {
      {{0, 0, 10, 10}, {5, -5, 20, 8}, {5, 0, 10, 8}},
      // Disjoint rectangles are not normalised.
      {{0, 0, 1, 1}, {2, 2, 3, 3}, {2, 2, 1, 1}},
  };
  // Intersect takes the larger left and top and the smaller right and bottom. In the second case
  // that gives left 2 and right 1, so an empty result shows as left past right.
  for (const auto& c : cases) {
    gxDeviceRect r = c.a;
    r.Intersect(c.b);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
  gxDeviceRect r(1, 2, 3, 4);
  r.Translate(10, -1);
  EXPECT_EQ(r.left, 11);
  EXPECT_EQ(r.right, 13);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.bottom, 3);
}

}  // namespace
