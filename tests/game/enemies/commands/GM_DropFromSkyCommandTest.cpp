// The soldiers' drop from the sky over the command tests' body, with a mixer, onto a flat floor inside a
// navigation map (or off it): the fall time for a height at the game's acceleration and terminal speed, the
// fall animation stretched to the fall, a hovering or a moving drop ship's passenger, the landing, its
// animation and sound, and the stops that do not end a drop.
#include "game/enemies/commands/GM_DropFromSkyCommand.h"

#include "animation/AN_AnimationActor.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "foundation/maths/ML_Transform.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/enemies/commands/TS_JumpBody.h"
#include "tests/game/enemies/commands/TS_MovingShip.h"
#include "tests/game/enemies/commands/TS_SlideMap.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace dropFromSkyCommandTest {

using D = gmDropFromSkyCommand;
using tsJumpBody::Anim;
constexpr float c_dt = 1.0f / 60.0f;

using tsMovingShip::Ship;

class DropFromSky : public tsJumpBody::Fixture {
 protected:
  DropFromSky() { D::ResetDropTuning(); }
  ~DropFromSky() override { D::ResetDropTuning(); }

  static void UseTestAnims(D& drop) {
    drop.GetData()->fallAnim = Anim::Arc;
    drop.GetData()->landingAnim = Anim::Land;
  }
  // A soldier's body `height` above the floor at (x, 0), with its drop.
  struct Dropper {
    Dropper(DropFromSky& test, float height, float x = 0.0f)
        : actor(test.Make()), soldier(std::make_unique<Soldier>(actor)), drop(&actor) {
      UseTestAnims(drop);
      drop.GetData()->sound = 12;
      drop.GetData()->soundTime = 0.1f;
      drop.GetData()->surfaceSound = true;
      drop.Initialise();
      actor.GetAnimationActor()->SetPosition(mlVector3D(x, 0, height));
    }
    ~Dropper() {
      soldier.reset();
      actor.SetActiveCommand(nullptr);
    }
    // Frames of dt until it lands (or 600); the time it fell.
    float FallOut(float dt = c_dt) {
      int frames = 0;
      while (drop.IsActive() && !drop.IsLanded() && frames++ < 600) {
        actor.GetMixer()->UpdateAnimation(dt);
        drop.Update(dt);
      }
      return drop.GetElapsed();
    }
    tsCommand::Actor& actor;
    std::unique_ptr<Soldier> soldier;
    D drop;
  };

  tsLevelCollision::LevelCollision m_floor{tsLevelCollision::Floor(), {"Floor"}};
};

TEST_F(DropFromSky, TheFallTimeAcceleratesToTheTerminalSpeedThenKeepsIt) {
  struct Case {
    float height, a, v, time;
  };
  const Case cases[] = {
      {10.0f, 8.0f, 17.5f, 1.5811388f},            // under the 19.14 units it takes to reach the speed
      {40.0f, 8.0f, 17.5f, 3.3794643f},            // 2.1875 + (40 - 19.140625) / 17.5
      {19.140625f, 8.0f, 17.5f, 2.1875f},          // exactly at the speed
      {40.0f, 9.81f, 30.0f, 2.8557095f},           // the sample disc's values: never at the speed
      {0.0f, 8.0f, 17.5f, 0.0f}, {-3.0f, 8.0f, 17.5f, 0.0f}, {10.0f, 0.0f, 17.5f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(D::FallTime(c.height, c.a, c.v), c.time, 1e-4f) << c.height << " " << c.a;
}

// The game's global creature data with these two values (each line left out when empty).
class GlobalDrop {
 public:
  GlobalDrop(const std::string& acceleration, const std::string& speed) {
    std::string body;
    if (!acceleration.empty()) body += "\t\tFloat \"False\" \"BadBotDropAcceleration\" " + acceleration + " \"\"\n";
    if (!speed.empty()) body += "\t\tFloat \"False\" \"BadBotDropTerminalVelocity\" " + speed + " \"\"\n";
    m_root.Write("creature.tmd", "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~GlobalCreatureData\n\t{\n" + body +
                                     "\t}\n}\n");
    dbDictionaryManager::Startup(true);
    EXPECT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
    gmCreatureDataManager::Startup();
    gmCreatureDataManager::Initialise();
  }
  ~GlobalDrop() {
    gmCreatureDataManager::Shutdown();
    dbDictionaryManager::Shutdown();
  }

 private:
  tsTempDataRoot m_root;
};

TEST_F(DropFromSky, EachStartTakesTheGamesValuesAndOneOfNoSizeKeepsTheValueBefore) {
  tsSlide::SlideMap map(50.0f);
  struct Case {
    const char* name;
    const char* acceleration;
    const char* speed;
    float a, v;  // after the start
  };
  // In order: each start begins from the values the one before left.
  const Case cases[] = {
      {"the sample disc's", "9.81", "30", 9.81f, 30.0f},
      {"no acceleration: the last kept", "0", "20", 9.81f, 20.0f},
      {"both below 0: both kept", "-4", "-1", 9.81f, 20.0f},
      {"neither given: both kept", "", "", 9.81f, 20.0f},
      {"fresh ones", "5", "12.5", 5.0f, 12.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalDrop global(c.acceleration, c.speed);
    Dropper d(*this, 30.0f);
    d.drop.Start();
    EXPECT_FLOAT_EQ(D::GetDropAcceleration(), c.a);
    EXPECT_FLOAT_EQ(D::GetMaxDropSpeed(), c.v);
    EXPECT_NEAR(d.drop.GetFallTime(), D::FallTime(30.0f, c.a, c.v), 1e-4f);
    EXPECT_FALSE(std::isnan(d.drop.GetFallTime()));
    d.FallOut();
    EXPECT_TRUE(d.drop.IsLanded());
    EXPECT_NEAR(d.drop.GetElapsed(), d.drop.GetFallTime(), 2.0f * c_dt);
  }
}

TEST_F(DropFromSky, ADropFallsForItsTimeWithItsArcStretchedToTheFallThenLands) {
  tsSlide::SlideMap map(50.0f);
  for (const float height : {10.0f, 40.0f}) {
    SCOPED_TRACE(height);
    Dropper d(*this, height);
    ASSERT_TRUE(d.drop.Start());
    EXPECT_FLOAT_EQ(D::GetDropAcceleration(), 8.0f) << "no data elements: the values stay";
    EXPECT_FLOAT_EQ(D::GetMaxDropSpeed(), 17.5f);
    EXPECT_TRUE(d.drop.IsActive());
    EXPECT_EQ(d.actor.GetActiveCommand(), &d.drop);
    EXPECT_EQ(d.actor.GetGroundMode(), 0);
    EXPECT_NEAR(d.drop.GetFallHeight(), height, 1e-3f);
    const float expected = D::FallTime(height, 8.0f, 17.5f);
    EXPECT_NEAR(d.drop.GetFallTime(), expected, 1e-4f);
    gmAnimationMixer& mixer = *d.actor.GetMixer();
    ASSERT_TRUE(mixer.IsPlaying(Anim::Arc));
    EXPECT_NEAR(mixer.GetPlaybackSpeed(Anim::Arc), 0.6f / expected, 1e-4f) << "the 0.6 s arc lasts the fall";
    const float fell = d.FallOut();
    ASSERT_TRUE(d.drop.IsLanded());
    EXPECT_NEAR(fell, expected, 2.0f * c_dt) << "it falls as computed";
    EXPECT_NEAR(mixer.GetPercent(Anim::Arc), 1.0f, 0.03f) << "the arc ends as it lands";
    EXPECT_NEAR(Place(d.actor).z, 0.0f, 0.5f);
    EXPECT_EQ(d.actor.GetGroundMode(), 1);
    EXPECT_TRUE(mixer.IsPlaying(Anim::Land));
    // The landing plays out, with its sound 0.1 s in: the floor has no flags, so the rock landing.
    int frames = 0;
    while (d.drop.IsActive() && frames++ < 100) {
      mixer.UpdateAnimation(c_dt);
      d.drop.Update(c_dt);
    }
    EXPECT_FALSE(d.drop.IsActive());
    EXPECT_EQ(d.drop.GetLandingSoundCount(), 1);
    EXPECT_EQ(d.drop.GetLastLandingSound(), 18);
  }
}

TEST_F(DropFromSky, AHoveringShipsPassengerFallsStraightAndAMovingOnesLandsWhereItsWayTakesHim) {
  tsSlide::SlideMap map(50.0f);
  struct Case {
    const char* name;
    bool inherits;
    mlVector3D shipVelocity;
    float expectedX;  // 0.5 T v along x
  };
  const float t = D::FallTime(40.0f, 8.0f, 17.5f);
  const Case cases[] = {
      {"hovering (no momentum flag)", false, mlVector3D(6, 0, 0), 0.0f},
      {"moving", true, mlVector3D(6, 0, 2), 0.5f * t * 6.0f},
      {"standing still, the flag set", true, mlVector3DZero, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ship ship;
    ship.SetInheritMomentum(c.inherits);
    ship.Fly(c.shipVelocity);
    Dropper d(*this, 40.0f);
    d.soldier->SetParent(&ship, 0);
    d.drop.Start();
    d.FallOut();
    ASSERT_TRUE(d.drop.IsLanded());
    EXPECT_NEAR(Place(d.actor).x, c.expectedX, 0.05f);
    EXPECT_NEAR(Place(d.actor).y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(d.drop.GetCarriedVelocity().z, 0.0f) << "the ship's climb is not carried";
    d.soldier->SetParent(nullptr, 0);
  }
}

TEST_F(DropFromSky, LandingOffTheMapEndsTheDropUprightWithoutALanding) {
  tsSlide::SlideMap map(-10.0f);
  Dropper d(*this, 10.0f);
  // Facing along y, tipped over sideways.
  d.actor.GetAnimationActor()->SetOrientation(mlQuaternion(mlAxis::Z, 1.5707964f) * mlQuaternion(mlAxis::X, 0.5f));
  d.drop.Start();
  d.FallOut();
  EXPECT_TRUE(d.drop.IsLanded());
  EXPECT_FALSE(d.drop.IsActive()) << "no landing to play";
  EXPECT_FALSE(d.actor.GetMixer()->IsPlaying(Anim::Land));
  EXPECT_EQ(d.actor.GetGroundMode(), 1);
  const mlMatrix3x4& m = d.actor.GetAnimationActor()->GetLocalToParentTransform()->GetMatrix();
  EXPECT_NEAR(m.row2.z, 1.0f, 1e-4f) << "upright";
  EXPECT_NEAR(std::atan2(m.row0.y, m.row0.x), 1.5707964f, 1e-3f) << "its heading kept";
  EXPECT_EQ(d.drop.GetLandingSoundCount(), 0);
}

TEST_F(DropFromSky, StopsDoNotEndADropAndNoHeightLandsAtOnce) {
  tsSlide::SlideMap map(50.0f);
  {
    Dropper d(*this, 20.0f);
    d.drop.Start();
    for (int i = 0; i < 10; ++i) d.drop.Update(c_dt);
    const float z = Place(d.actor).z;
    d.drop.Stop();
    d.drop.SnapStop();
    EXPECT_TRUE(d.drop.IsActive());
    EXPECT_FALSE(d.drop.IsLanded());
    d.drop.Update(c_dt);
    EXPECT_LT(Place(d.actor).z, z) << "still falling";
  }
  for (const float height : {0.0f, -0.5f}) {
    SCOPED_TRACE(height);
    Dropper d(*this, height);
    d.drop.Start();
    EXPECT_TRUE(d.drop.IsLanded()) << "nothing to fall";
    EXPECT_FLOAT_EQ(d.drop.GetFallTime(), 0.0f);
    EXPECT_TRUE(d.actor.GetMixer()->IsPlaying(Anim::Land));
    EXPECT_FALSE(std::isnan(Place(d.actor).z));
  }
}

}  // namespace dropFromSkyCommandTest
