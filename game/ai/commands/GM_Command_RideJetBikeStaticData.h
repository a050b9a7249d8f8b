// What a rider type tells its jet-bike riding command: the riding pose of its animation table (-1 none).
#pragma once

struct gmCommand_RideJetBike_StaticData {
  int ridingAnim = -1;
};
