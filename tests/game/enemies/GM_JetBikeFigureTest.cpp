// The jet bike's figure as the disc holds it (made from data/Anim/JetBike.figure), loaded as a level loads it:
// the prototype carries every node the body names and every node of its dismemberment list, "IDLE" loops, and
// a body made over it once the type has started up (its "Body" raised) seats its riders and carries its guns
// where the robot's ride and the bike's own code expect them: the same frame as a bike without the model.
#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/game/enemies/TS_SoldierFigure.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace jetBikeFigureTest {

class BikeCreature : public gmCreatureJetBike {
 public:
  BikeCreature() : gmCreatureJetBike(nullptr) { SetStatus(Status_Active); }
  ~BikeCreature() override { gmCreatureJetBike::SetActor(nullptr); }
  void Ride(gmActorBase* actor) { gmCreatureJetBike::SetActor(actor); }
};

class JetBikeFigure : public tsSoldierFigure::SoldierFigure {
 protected:
  using B = gmActorJetBike;
  JetBikeFigure()
      : SoldierFigure({"JetBike", B::c_prototypeName, B::c_mixerSourceSet, B::c_animTable, B::Anim_Count, false}) {}
  void TearDown() override { gmActorJetBike::StaticShutdown(); }
};

TEST_F(JetBikeFigure, ItHasEveryNodeItsBodyAndItsPiecesNameAndItsHoverLoops) {
  for (const char* node : {B::c_bodyNodeName, B::c_rootNodeName}) EXPECT_TRUE(HasNode(node)) << node;
  const std::vector<std::string> pieces =
      ts::MatchingNames(ts::SampleDataFile("Animation/Explosions/dismembernodes_JetBike.txt"),
                        std::regex(R"re(^\s*"([^"]+)"\s*$)re"));
  ASSERT_FALSE(pieces.empty());
  ASSERT_EQ(pieces.size() % 3, 0u);
  for (std::size_t i = 0; i < pieces.size(); i += 3) EXPECT_TRUE(HasNode(pieces[i])) << "piece " << pieces[i + 1];
  ASSERT_TRUE(mixer.AnimExists(B::Anim_Idle));
  EXPECT_EQ(mixer.GetPlaybackType(B::Anim_Idle), anAnimationPlaybackType_Loop);
  EXPECT_GT(mixer.GetLength(B::Anim_Idle), 0.5f);
}

TEST_F(JetBikeFigure, OnTheRaisedModelTheSeatsAndGunsLieWhereTheBodilessBikesDoAndEachBikeHoversInItsOwnTime) {
  gmCreatureInvitationManager::Startup();
  // The level's model archive makes the type's bodies.
  gmModelArchive archive;
  gmActorJetBike::StaticStartup();
  ASSERT_NE(gmActorJetBike::GetStaticDataOfType(), nullptr);
  ASSERT_NE(gmActorJetBike::GetStaticDataOfType()->GetPrototypeActor(), nullptr);
  // Started twice (a second level), the body rises once.
  gmActorJetBike::StaticShutdown();
  gmActorJetBike::StaticStartup();
  BikeCreature creatures[2];
  std::unique_ptr<gmActorJetBike> bikes[2] = {std::make_unique<gmActorJetBike>(), std::make_unique<gmActorJetBike>()};
  const mlVector3D at(10.0f, 20.0f, 3.0f);
  const mlQuaternion facing(mlAxis::Z, mlPi / 2.0f);
  for (int i = 0; i < 2; ++i) {
    bikes[i]->Startup();
    bikes[i]->Initialise(at, facing, &creatures[i]);
    creatures[i].Ride(bikes[i].get());
  }
  gmActorJetBike& bike = *bikes[0];
  ASSERT_NE(bike.GetBodyNode(), nullptr);
  ASSERT_NE(bike.GetRootNode(), nullptr);
  // The bike faces +y: the driver 1.2 over its origin, the passenger 2.26 behind him and 0.5 above.
  mlVector3D driver;
  mlVector3D passenger;
  bike.GetSeatPosition(0, driver);
  bike.GetSeatPosition(1, passenger);
  EXPECT_NEAR((driver - (at + mlVector3D(0.0f, 0.0f, gmActorJetBike::c_seatHeight))).Magnitude(), 0.0f, 2e-3f);
  EXPECT_NEAR((passenger - driver - mlVector3D(0.0f, -2.26f, 0.5f)).Magnitude(), 0.0f, 2e-3f);
  mlQuaternion seat;
  bike.GetSeatOrientation(0, seat);
  EXPECT_NEAR(seat.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)).y, 1.0f, 1e-3f);
  // Both guns sit on "Body", 7.5 ahead of it and 2.7 either side, toed in towards the centre line.
  for (int gun = 0; gun < 2; ++gun) {
    SCOPED_TRACE(gun);
    const gmActorWeaponSetup& s = *bike.GetGun(gun)->GetSetup();
    EXPECT_EQ(s.muzzleNodeIndex, gmActorJetBike::GetStaticDataOfType()->m_bodyNode);
    EXPECT_EQ(static_cast<int>(s.weaponType), 38);
    EXPECT_FLOAT_EQ(s.muzzleOffset.x, 7.5f);
    EXPECT_FLOAT_EQ(s.muzzleOffset.y, gun == 0 ? 2.7f : -2.7f);
    const mlVector3D aim = s.muzzleRotation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_LT(aim.y * s.muzzleOffset.y, 0.0f) << "towards the centre line";
    EXPECT_NEAR(aim.x, 1.0f, 1e-3f);
  }
  // The hover: looping, at a speed and weight of each bike's own in [0.5, 1.5].
  for (const auto& b : bikes) {
    gmAnimationMixer* hover = b->GetMixer();
    ASSERT_NE(hover, nullptr);
    EXPECT_TRUE(hover->IsPlaying(gmActorJetBike::Anim_Idle));
    EXPECT_GE(hover->GetPlaybackSpeed(gmActorJetBike::Anim_Idle), 0.5f);
    EXPECT_LE(hover->GetPlaybackSpeed(gmActorJetBike::Anim_Idle), 1.5f);
  }
  EXPECT_NE(bikes[0]->GetMixer()->GetPlaybackSpeed(gmActorJetBike::Anim_Idle),
            bikes[1]->GetMixer()->GetPlaybackSpeed(gmActorJetBike::Anim_Idle))
      << "two bikes placed together hover out of step";
  // Banked by a turn, the hull's root takes the bank and the seats go with it.
  for (int i = 0; i < 30; ++i) {
    bike.SetOrientation(mlQuaternion(mlAxis::Z, mlPi / 2.0f + 0.05f * static_cast<float>(i + 1)));
    bike.UpdateBodyBehaviour(1.0f / 30.0f);
  }
  EXPECT_GT(bike.GetBankSpring().m_value, 0.1f);
  mlTransform root = bike.GetRootNode()->transform;
  EXPECT_NEAR(root.GetRotation().w, bike.GetRootRotation().w, 1e-5f);
  bike.GetSeatPosition(0, driver);
  mlTransform body = bike.BodyTransform();
  EXPECT_GT(std::fabs(body.GetRotation().TransformVector(mlVector3D(0.0f, 0.0f, 1.0f)).x) +
                std::fabs(body.GetRotation().TransformVector(mlVector3D(0.0f, 0.0f, 1.0f)).y),
            0.01f)
      << "the hull leans";
  // Handed to the player, the root returns to its rest pose.
  bike.SetPlayerControlled(true);
  EXPECT_NEAR(bike.GetRootNode()->transform.GetRotation().w, 1.0f, 1e-5f);
  bike.SetPlayerControlled(false);
  for (int i = 0; i < 2; ++i) {
    creatures[i].Ride(nullptr);
    bikes[i].reset();
  }
  gmActorJetBike::StaticShutdown();
  gmCreatureInvitationManager::Shutdown();
}

// Fired on the model, in the level's world, each gun's shot leaves its muzzle on the wing, 5.4 ahead of the driver
// and 2.7 to its side, along the bike's heading toed in by a degree: ahead of both riders and away from them,
// wherever the bike stands and however it is turned; the gun's line of fire that the bike reports is that one.
TEST_F(JetBikeFigure, EachGunFiresFromItsMuzzleAheadOfTheRidersAlongTheBikesHeading) {
  gmCreatureInvitationManager::Startup();
  gmModelArchive archive;
  gmActorJetBike::StaticStartup();
  BikeCreature creature;
  auto bike = std::make_unique<gmActorJetBike>();
  bike->Startup();
  gxSceneNode world;
  const mlVector3D at(10.0f, 20.0f, 3.0f);
  for (const float heading : {mlPi / 2.0f, -2.5f}) {
    SCOPED_TRACE(heading);
    const mlQuaternion facing(mlAxis::Z, heading);
    bike->Initialise(at, facing, &creature);
    creature.Ride(bike.get());
    bike->GetAnimationActor()->SetParent(&world, gxSceneNode::kLastChild);
    const mlVector3D forward = facing.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    const mlVector3D left = facing.TransformVector(mlVector3D(0.0f, 1.0f, 0.0f));
    mlVector3D driver;
    mlVector3D passenger;
    bike->GetSeatPosition(0, driver);
    bike->GetSeatPosition(1, passenger);
    for (int gun = 0; gun < 2; ++gun) {
      SCOPED_TRACE(gun);
      bike->FireWeapon(gun);
      const mlTransform& muzzle = bike->GetGun(gun)->GetMuzzleTransform();
      const mlVector3D from = muzzle.GetTranslation() - driver;
      EXPECT_NEAR(from * forward, 7.5f - gmActorJetBike::s_seatPos[0].x, 1e-2f) << "ahead of the driver";
      EXPECT_NEAR(from * left, gun == 0 ? 2.7f : -2.7f, 1e-2f) << "on its wing";
      EXPECT_GT((muzzle.GetTranslation() - passenger) * forward, 7.0f) << "far ahead of the passenger";
      const mlVector3D along = muzzle.GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
      EXPECT_NEAR(along * forward, 1.0f, 1e-3f) << "along the heading";
      EXPECT_LT((along * left) * (from * left), 0.0f) << "toed in towards the centre line, away from no rider";
      // The line of fire the bike's attack aims by is the shot's own.
      mlVector3D lineFrom;
      mlVector3D lineAlong;
      ASSERT_TRUE(bike->GetGunLine(gun, lineFrom, lineAlong));
      EXPECT_NEAR((lineFrom - muzzle.GetTranslation()).Magnitude(), 0.0f, 1e-3f);
      EXPECT_NEAR((lineAlong - along).Magnitude(), 0.0f, 1e-4f);
    }
    bike->GetAnimationActor()->SetParent(nullptr, 0);
    creature.Ride(nullptr);
    bike->Uninitialise();
  }
  bike.reset();
  gmActorJetBike::StaticShutdown();
  gmCreatureInvitationManager::Shutdown();
}

}  // namespace jetBikeFigureTest
