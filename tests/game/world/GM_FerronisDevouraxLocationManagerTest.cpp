#include "game/world/GM_FerronisDevouraxLocationManager.h"

#include "graphics/scene/GX_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <memory>

// The systems object registers it once the graphics library (and its factory) runs.
TEST(FerronisDevouraxLocationManager, LevelFilesMakeItByItsClassName) {
  gxSceneNodeFactory::Startup();
  EXPECT_EQ(gxSceneNodeFactory::CreateInstance("gmFerronisDevouraxLocationManager"), nullptr);
  gmFerronisDevouraxLocationManager::RegisterClass();
  std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance("gmFerronisDevouraxLocationManager"));
  ASSERT_NE(node, nullptr);
  EXPECT_NE(dynamic_cast<gmFerronisDevouraxLocationManager*>(node.get()), nullptr);
  EXPECT_STREQ(gxSceneNodeFactory::FindTypeClassName(typeid(*node)).c_str(), "gmFerronisDevouraxLocationManager");
  node.reset();
  gxSceneNodeFactory::Shutdown();
}
