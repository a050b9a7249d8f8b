// The "Shadow" component: each instance owns one spot sprite in the spot texture's list, which a run places,
// sizes, colours by its intensity and switches on; the end of a run switches it off where it was, a new run
// switches the same sprite on again, and the instance takes its sprite with it when it goes.
#include "game/effects/components/GM_Component_ShadowSprite.h"

#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "tests/game/effects/TS_EffectFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace shadowSpriteComponentTest {

// The fixture builds the texture archive, the sprite manager and the effect system in member
// order, then loads the sprite textures in its constructor body, when all three exist. Components
// and instances are locals of the tests, so they are destroyed before the manager whose spot list
// holds their sprites.
class ShadowComponent : public ::testing::Test {
 protected:
  ShadowComponent() { sprites.LoadTextures(); }
  // A new component of the registered type, its parameters set to their initial values.
  std::unique_ptr<gmDataDrivenEffectComponent> Make() {
    // The type is looked up by its registered name. EXPECT_NE is used because the fatal ASSERT
    // form cannot stand in a function that returns a value, so a missing type is carried on as an
    // empty pointer.
    gmDataDrivenEffectComponentType* type = gmDataDrivenEffectSystem::GetInstance()->GetComponentType("Shadow");
    EXPECT_NE(type, nullptr);
    return std::unique_ptr<gmDataDrivenEffectComponent>(type != nullptr ? type->CreateComponent(nullptr, true)
                                                                         : nullptr);
  }
  static int Index(const gmDataDrivenEffectComponent& c, const char* name) { return c.FindFormalIndex(name); }
  // Writes the three parameters a run reads. Indices are found by name, so this does not depend on
  // the parameter order, and the position goes in as four floats with the last one 0.
  static void Set(gmDataDrivenEffectComponent& c, const mlVector3D& position, float size, float intensity) {
    const float p[4] = {position.x, position.y, position.z, 0.0f};
    c.SetVector3DConstant(Index(c, "Position"), p);
    c.SetFloatConstant(Index(c, "Size"), size);
    c.SetFloatConstant(Index(c, "Intensity"), intensity);
  }
  // The cast is unchecked: it holds only for instances created by the Shadow component.
  static gmProjectedSprite* SpriteOf(gmDataDrivenEffectComponentInstance* instance) {
    return static_cast<gmComponent_ShadowSpriteInstance*>(instance)->GetSprite();
  }

  gmTextureArchive archive;
  gmProjectedSpriteManager sprites;
  tsEffects::System system;
};

TEST_F(ShadowComponent, IsRegisteredAsShadowWithPositionSizeAndIntensityStartingAtZero) {
  const auto component = Make();
  ASSERT_NE(component, nullptr);
  EXPECT_NE(dynamic_cast<gmComponent_ShadowSprite*>(component.get()), nullptr);
  EXPECT_EQ(Index(*component, "Position"), 0);
  EXPECT_EQ(Index(*component, "Size"), 1);
  EXPECT_EQ(Index(*component, "Intensity"), 2);
  EXPECT_TRUE(component->DoUpdate());
  EXPECT_EQ(component->KillComponent(0.0f, nullptr), 0.0f) << "ends at once";
  std::unique_ptr<gmDataDrivenEffectComponentInstance> instance(component->CreateInstance());
  gmProjectedSprite* sprite = SpriteOf(instance.get());
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->IsEnabled());
  EXPECT_EQ(sprite->GetSize(), 0.0f);
  EXPECT_EQ(sprite->GetColour(), 0xFF000000u);
  EXPECT_EQ(sprite->GetGroundX(), c_invalidPosition.x);
  EXPECT_EQ(sprites.GetSpotList()->Begin(), sprite) << "in the spot texture's list";
  // Initial values: the run places a spot of size 0 and black, on.
  component->UpdateComponent(0.1f, 0.1f, instance.get());
  EXPECT_TRUE(sprite->IsEnabled());
  EXPECT_EQ(sprite->GetSize(), 0.0f);
  EXPECT_EQ(sprite->GetColour(), 0xFF000000u);
  // Destroying the instance takes its sprite along, so the sprite pointer must not be used from
  // here on; the list is asked instead.
  instance.reset();
  EXPECT_TRUE(sprites.GetSpotList()->IsEmpty()) << "the sprite goes with its instance";
}

TEST_F(ShadowComponent, TheIntensityIsAnOpaqueGreyOfItsLowEightBits) {
  // The grey is intensity x 255, cut to a whole number and reduced to its low 8 bits: 0.5 gives
  // 127.5, so 127 (0x7F); 2.0 gives 510, and 510 - 256 = 254 (0xFE); 0.004 gives 1.02, so 1.
  // Nothing clamps values above 1.
  const struct {
    float intensity;
    std::uint32_t colour;
  } cases[] = {{1.0f, 0xFFFFFFFFu}, {0.5f, 0xFF7F7F7Fu}, {0.0f, 0xFF000000u},
               {1.5f, 0xFF7E7E7Eu},  // 382: wraps to 126
               {2.0f, 0xFFFEFEFEu}, {0.004f, 0xFF010101u}};
  const auto component = Make();
  std::unique_ptr<gmDataDrivenEffectComponentInstance> instance(component->CreateInstance());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intensity);
    Set(*component, mlVector3D(1.0f, 2.0f, 3.0f), 1.0f, c.intensity);
    component->UpdateComponent(0.1f, 0.1f, instance.get());
    EXPECT_EQ(SpriteOf(instance.get())->GetColour(), c.colour);
  }
}

TEST_F(ShadowComponent, ARunPlacesTheSpotTheEndSwitchesItOffAndARestartReusesIt) {
  const auto component = Make();
  std::unique_ptr<gmDataDrivenEffectComponentInstance> instance(component->CreateInstance());
  gmProjectedSprite* sprite = SpriteOf(instance.get());
  // Switched off by hand, so that the check after the run can only pass if the run itself switches
  // the sprite on.
  sprite->SetEnabled(false);
  Set(*component, mlVector3D(4.0f, -6.0f, 9.0f), 2.5f, 1.0f);
  component->UpdateComponent(0.1f, 0.1f, instance.get());
  EXPECT_TRUE(sprite->IsEnabled());
  EXPECT_EQ(sprite->GetGroundX(), 4.0f);
  EXPECT_EQ(sprite->GetGroundY(), -6.0f) << "z is not used";
  EXPECT_EQ(sprite->GetSize(), 2.5f);
  // Of the values checked here, ending a run changes just the enabled flag; place, size and colour
  // stay.
  component->EndComponent(instance.get());
  EXPECT_FALSE(sprite->IsEnabled());
  EXPECT_EQ(sprite->GetGroundX(), 4.0f) << "left where it was";
  EXPECT_EQ(sprite->GetSize(), 2.5f);
  EXPECT_EQ(sprite->GetColour(), 0xFFFFFFFFu);
  Set(*component, mlVector3D(-1.0f, 1.0f, 0.0f), 1.0f, 0.5f);
  component->UpdateComponent(0.1f, 0.1f, instance.get());
  EXPECT_EQ(SpriteOf(instance.get()), sprite) << "no second sprite";
  EXPECT_TRUE(sprite->IsEnabled());
  EXPECT_EQ(sprite->GetGroundX(), -1.0f);
  // The list is walked by its links from Begin to End; a restart that made a new sprite would
  // leave two here.
  int listed = 0;
  for (const gmProjectedSprite_Base* n = sprites.GetSpotList()->Begin(); n != sprites.GetSpotList()->End();
       n = n->GetNext())
    ++listed;
  EXPECT_EQ(listed, 1);
}

}  // namespace shadowSpriteComponentTest
