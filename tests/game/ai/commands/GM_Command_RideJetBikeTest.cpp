// The jet-bike riding command in its least form: a start notes the rider type's riding pose and makes it the
// actor's active command, a start while riding is refused, and a stop ends the ride so that it can start
// again.
#include "game/ai/commands/GM_Command_RideJetBike.h"

#include "game/flow/executor/GM_CallRecord.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rideJetBikeTest {

class RideJetBike : public tsCommand::Fixture {
 protected:
  RideJetBike() { gmCallRecord::SetRecord(&calls); }
  ~RideJetBike() override { gmCallRecord::SetRecord(nullptr); }
  std::vector<std::string> calls;
};

TEST_F(RideJetBike, AStartHoldsTheRidingPoseUntilStoppedAndIsRefusedWhileRiding) {
  tsCommand::Actor& actor = Make();
  gmCommand_RideJetBike_StaticData pose;
  EXPECT_EQ(pose.ridingAnim, -1);
  pose.ridingAnim = 49;
  gmCommand_RideJetBike ride(&actor, &pose);
  EXPECT_EQ(ride.GetData(), &pose) << "shared, not copied";
  EXPECT_FALSE(ride.IsActive());
  EXPECT_TRUE(ride.StartCommand());
  EXPECT_TRUE(ride.IsActive());
  EXPECT_EQ(actor.GetActiveCommand(), &ride);
  ride.Update(5.0f);
  EXPECT_TRUE(ride.IsActive()) << "it rides until stopped";
  EXPECT_FALSE(ride.StartCommand()) << "refused while riding";
  ride.SnapStop();
  EXPECT_FALSE(ride.IsActive());
  EXPECT_TRUE(ride.StartCommand());
  const std::vector<std::string> expected = {"gmCommand_RideJetBike::StartCommand 49", "gmCommand_RideJetBike::SnapStop",
                                             "gmCommand_RideJetBike::StartCommand 49"};
  EXPECT_EQ(calls, expected);
}

}  // namespace rideJetBikeTest
