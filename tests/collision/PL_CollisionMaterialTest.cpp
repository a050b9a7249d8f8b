/*
 * Pins down the observable contract of plCollisionMaterial: the defaults a new one starts from,
 * its random display colour, how two materials' factors merge, and its links in a list whose head
 * pointer the caller owns. The materials live on the stack and the list code only rewires next,
 * prev and head. Expected values are mostly compared exactly, so a change in a default or in the
 * order of random draws shows up here.
 */
#include "collision/PL_CollisionMaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

TEST(CollisionMaterial, NewMaterialsMeetEverythingWithTheDefaults) {
  plCollisionMaterial m;
  EXPECT_EQ(m.typeAttributes, 1);
  EXPECT_EQ(m.testTypeMask, -1);
  EXPECT_EQ(m.reactTypeMask, -1);
  EXPECT_EQ(m.normaliseTypeMask, -1);
  EXPECT_EQ(m.suggestedMass, 1.0f);
  EXPECT_EQ(m.rebound, 0.5f);
  EXPECT_EQ(m.friction, 0.5f);
  EXPECT_EQ(m.suggestedMaxVelocity, 3.4028235e37f);
  EXPECT_EQ(m.flags, 16);
  EXPECT_EQ(m.upAngleLimit, 1.01f);
  EXPECT_EQ(m.restPositionTolerance, 0.0f);
  EXPECT_EQ(m.normaliseDirectionScale.y, 1.0f);
  EXPECT_TRUE(m.name.empty());
  EXPECT_EQ(m.next, nullptr);
  EXPECT_EQ(m.prev, nullptr);

  const plCollisionMaterial scene("CollSceneStrips", 0x01000000, true);
  EXPECT_EQ(scene.name, qorString("CollSceneStrips"));
  EXPECT_EQ(scene.typeAttributes, 0x01000000);
  // The third constructor argument set to true adds 8 to the default 16, giving 24; false leaves
  // 16.
  EXPECT_EQ(scene.flags, 16 | 8);
  const plCollisionMaterial entity("Robot", 4, false);
  EXPECT_EQ(entity.flags, 16);
}

TEST(CollisionMaterial, DisplayColourIsDrawnZFirstInHundredths) {
  std::srand(1234);
  const int z = std::rand() % 100, y = std::rand() % 100, x = std::rand() % 100;
  // Reseeding replays the three draws above, so the constructor must call rand for z, then y, then
  // x, with no other draw before them.
  std::srand(1234);
  plCollisionMaterial m;
  EXPECT_EQ(m.displayColour.z, z * 0.01f);
  EXPECT_EQ(m.displayColour.y, y * 0.01f);
  EXPECT_EQ(m.displayColour.x, x * 0.01f);
  for (int i = 0; i < 200; ++i) {
    m.Initialise();
    for (float c : {m.displayColour.x, m.displayColour.y, m.displayColour.z}) {
      ASSERT_GE(c, 0.0f);
      ASSERT_LE(c, 0.99f);
      ASSERT_EQ(c, std::round(c * 100.0f) * 0.01f);
    }
  }
}

TEST(CollisionMaterial, ReboundAndFrictionCombineAsTheRootOfTheProduct) {
  plCollisionMaterial a, b;
  a.SetRebound(0.5f);
  b.SetRebound(0.0f);
  a.SetFriction(0.25f);
  b.SetFriction(1.0f);
  // One zero factor cancels the other: sqrt(0.5 * 0) is 0, while sqrt(1 * 0.25) is 0.5.
  EXPECT_EQ(a.GetCombinedRebound(b), 0.0f);
  EXPECT_EQ(b.GetCombinedFriction(a), 0.5f);
  EXPECT_EQ(plCollisionMaterial::CombineFactors(0.5f, 0.5f), 0.5f);
}

TEST(CollisionMaterial, ListsLinkAtTheHeadAndUnlinkFromAnywhere) {
  plCollisionMaterial a, b, c;
  plCollisionMaterial* head = nullptr;
  a.AddToList(head);
  b.AddToList(head);
  c.AddToList(head);  // c, b, a
  EXPECT_EQ(head, &c);
  EXPECT_EQ(c.next, &b);
  EXPECT_EQ(a.prev, &b);
  b.RemoveFromList(head);
  EXPECT_EQ(c.next, &a);
  EXPECT_EQ(a.prev, &c);
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(b.prev, nullptr);
  c.RemoveFromList(head);
  EXPECT_EQ(head, &a);
  EXPECT_EQ(a.prev, nullptr);
  a.RemoveFromList(head);
  EXPECT_EQ(head, nullptr);
}

}  // namespace
