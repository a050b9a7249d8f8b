// The jet-bike riding command: refused until initialised and while riding; riding plays the rider type's pose
// on the mixer with the body carried (ground mode 0), and a stop ends the pose and snaps the body to the ground
// again (1); a stop while idle touches nothing.
#include "game/ai/commands/GM_Command_RideJetBike.h"

#include "game/actors/animation/GM_AnimationMixer.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

namespace rideJetBikeTest {

using tsCommand::Anim;

class RideJetBike : public tsCommand::Fixture {};

TEST_F(RideJetBike, ItRidesOnlyOnceInitialisedCarriedInItsPoseUntilStopped) {
  tsCommand::Actor& actor = Make();
  gmCommand_RideJetBike_StaticData pose;
  EXPECT_EQ(pose.ridingAnim, -1);
  pose.ridingAnim = Anim::Loop;
  // The actor owns its commands.
  gmCommand_RideJetBike& ride = *new gmCommand_RideJetBike(&actor, &pose);
  EXPECT_EQ(ride.GetData(), &pose) << "shared, not copied";
  EXPECT_TRUE(ride.IsActive()) << "not initialised yet: counts as active";
  EXPECT_FALSE(ride.StartCommand());
  EXPECT_FALSE(ride.Interruptable());
  actor.AddCommand(&ride);
  EXPECT_FALSE(ride.IsActive());
  EXPECT_FALSE(ride.IsMoving());
  actor.SetGroundMode(1);
  ASSERT_TRUE(ride.StartCommand());
  EXPECT_TRUE(ride.IsActive());
  EXPECT_TRUE(ride.IsMoving());
  EXPECT_EQ(actor.GetActiveCommand(), &ride);
  EXPECT_EQ(actor.GetGroundMode(), 0) << "the bike carries the body";
  gmAnimationMixer* mixer = actor.GetMixer();
  EXPECT_TRUE(tsCommand::Wanted(*mixer, Anim::Loop));
  ride.Update(5.0f);
  EXPECT_TRUE(ride.IsActive()) << "it rides until stopped";
  EXPECT_FALSE(ride.StartCommand()) << "refused while riding";
  ride.SnapStop();
  EXPECT_FALSE(ride.IsActive());
  EXPECT_EQ(actor.GetGroundMode(), 1) << "snapped to the ground again";
  EXPECT_FALSE(tsCommand::Wanted(*mixer, Anim::Loop));
  EXPECT_TRUE(ride.StartCommand()) << "and it may ride again";
  ride.SnapStop();
}

TEST_F(RideJetBike, AStopWhileIdleLeavesTheGroundModeAndTheAnimationAlone) {
  tsCommand::Actor& actor = Make();
  static gmCommand_RideJetBike_StaticData pose{Anim::Loop};
  gmCommand_RideJetBike& ride = *new gmCommand_RideJetBike(&actor, &pose);
  actor.AddCommand(&ride);
  actor.SetGroundMode(0);
  actor.GetMixer()->StartAnim(Anim::Loop, c_defaultStartAnimDesc);
  ride.SnapStop();
  EXPECT_EQ(actor.GetGroundMode(), 0);
  EXPECT_TRUE(tsCommand::Wanted(*actor.GetMixer(), Anim::Loop));
  EXPECT_EQ(ride.GetState(), gmCommand_RideJetBike::State_Idle);
}

}  // namespace rideJetBikeTest
