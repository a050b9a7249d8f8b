// Particle managers drawing through the console device into the host GS: sprites round their particles and
// a plane square lying flat below the camera, each in its colour.
#include "game/effects/particles/GM_ParticleManager.h"
#include "game/effects/particles/GM_ParticleManager_Plane.h"
#include "tests/game/effects/TS_SpriteScenes.h"

#include <gtest/gtest.h>

namespace particle_pictures {

using tsSprites::kGrey;

class ParticlePicture : public tsSprites::Picture {};

// A unit sprite five units ahead spans 20 pixels across and 14 down (the shader scales a sprite's height by
// the frame's aspect).
TEST_F(ParticlePicture, EachParticleIsASquareSpriteRoundItsPointInItsColour) {
  gmParticleManager manager;
  manager.BeginPermanentUse(10, 1.0f);
  manager.CreateParticle(0.0f, mlVector3D(5, 0, 0), mlVector3D(0, 0, 0), static_cast<int>(0xFF60C020u));
  manager.CreateParticle(0.0f, mlVector3D(5, 1, 0.5f), mlVector3D(0, 0, 0), static_cast<int>(0xFFE02020u));
  manager.SetRenderRequested(true);
  Frame([&] { manager.Render(); });
  Save("particle_sprites");
  const auto centre = PixelOf(mlVector3D(5, 0, 0));
  const std::uint32_t green = 0x1FBF5Fu;
  EXPECT_EQ(At(centre), green) << std::hex << At(centre);
  // 20 x 14 pixels, from 9 left of the point's pixel to 10 right and from 6 above to 7 below.
  for (const auto& p : {std::array<int, 2>{10, 7}, {-9, -6}, {10, -6}, {-9, 7}})
    EXPECT_EQ(At({centre[0] + p[0], centre[1] + p[1]}), green) << p[0] << ", " << p[1];
  for (const auto& p : {std::array<int, 2>{11, 0}, {-10, 0}, {0, 8}, {0, -7}})
    EXPECT_EQ(At({centre[0] + p[0], centre[1] + p[1]}), kGrey) << p[0] << ", " << p[1];
  const std::uint32_t red = AtWorld(mlVector3D(5, 1, 0.5f));
  EXPECT_EQ(red, 0x1F1FDFu) << std::hex << red;
  // Drawn once only: the request was used up.
  Frame([&] { manager.Render(); });
  EXPECT_EQ(At(centre), kGrey);
}

TEST_F(ParticlePicture, APlaneParticleIsAFlatSquareThatSlidesWithoutLeavingItsHeight) {
  gmParticleManager_Plane plane;
  plane.SetStartSize(1.0f);
  plane.SetStartColour(0xFF2080E0u);
  plane.SetEndColour(0xFF2080E0u);
  plane.BeginPermanentUse(10, 10.0f);
  plane.CreateParticle(0.0f, mlVector3D(5, 0, -1), mlVector3D(0, 2, 5), 0);
  Frame([&] { plane.Render(); });
  Save("particle_plane");
  // Pixels read blue, green, red: 0xE0, 0x80, 0x20 as the device draws them.
  const std::uint32_t blue = 0xDF7F1Fu;
  const struct {
    mlVector3D at;
    bool inside;
  } first[] = {{mlVector3D(5, 0, -1), true},        {mlVector3D(4.1f, 0.9f, -1), true},
               {mlVector3D(5.9f, -0.9f, -1), true}, {mlVector3D(6.1f, 0, -1), false},
               {mlVector3D(3.9f, 0, -1), false},    {mlVector3D(5, 1.1f, -1), false},
               {mlVector3D(5, -1.1f, -1), false},   {mlVector3D(5, 0, -0.8f), false}};
  for (const auto& p : first) EXPECT_EQ(AtWorld(p.at), p.inside ? blue : kGrey) << p.at.x << ", " << p.at.y;
  // Half a second on, 1 to the left and still at -1 for all its upward velocity.
  plane.Update(0.5f);
  Frame([&] { plane.Render(); });
  const struct {
    mlVector3D at;
    bool inside;
  } second[] = {{mlVector3D(5, 1.5f, -1), true},
                {mlVector3D(5, 0.1f, -1), true},
                {mlVector3D(5, -0.5f, -1), false},
                {mlVector3D(5, 2.1f, -1), false}};
  for (const auto& p : second) EXPECT_EQ(AtWorld(p.at), p.inside ? blue : kGrey) << p.at.x << ", " << p.at.y;
}

}  // namespace particle_pictures
