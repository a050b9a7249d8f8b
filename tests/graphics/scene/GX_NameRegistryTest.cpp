/*
 * Checks that registered names are kept per category, matched by exact case and held as a set, so
 * a single removal undoes two registrations of the same name. The registry's state belongs to the
 * process and not to a test object, so the test empties it with Shutdown before it starts and
 * again at its end.
 */
#include "graphics/scene/GX_NameRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(NameRegistry, RegisteredNamesAreASetPerCategory) {
  gxNameRegistry::Shutdown();
  gxNameRegistry::RegisterName(gxNameRegistry::kCategorySceneNode, "ExporterInfo");
  gxNameRegistry::RegisterName(gxNameRegistry::kCategorySceneNode, "ExporterInfo");
  EXPECT_TRUE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, "ExporterInfo"));
  EXPECT_FALSE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, "exporterinfo"));
  gxNameRegistry::UnregisterName(gxNameRegistry::kCategorySceneNode, "ExporterInfo");
  EXPECT_FALSE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, "ExporterInfo"));

  gxNameRegistry::RegisterName(gxNameRegistry::kCategoryOther, "Door");
  EXPECT_FALSE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, "Door"));
  EXPECT_TRUE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategoryOther, "Door"));

  // Registering an empty name leaves nothing to find, and a null name is answered with false.
  gxNameRegistry::RegisterName(gxNameRegistry::kCategorySceneNode, "");
  EXPECT_FALSE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, ""));
  EXPECT_FALSE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, nullptr));

  gxNameRegistry::Shutdown();
  EXPECT_FALSE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategoryOther, "Door"));
}

}  // namespace
