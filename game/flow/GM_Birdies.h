// The level's birds: the flocks of the episode's fauna database (D + "/Fauna": "BirdiesFlock" objects, each
// of one creature with four way points), a flock's birds shared out over its way points in a ring around each,
// flapping where they are, each from a start of its own. A creature's file lies below
// "animation/miscellaneous/birds/" (its name and ".zip"), loaded once through the game's animation manager; its
// birds are instanced actors of its prototype "AnimProto_" + creature. A level without the database, or a
// creature without its file, has no birds; a file without the creature's prototype is fatal.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <string>
#include <vector>

class dbObject;

struct gmBirdiesFlock {
  static constexpr int c_wayPoints = 4;
  static constexpr int c_maxBirds = 64;
  // Metres between a way point and its birds.
  static constexpr float c_ringRadius = 1.2f;

  std::string creature;
  int count = 0;
  mlVector3D wayPoints[c_wayPoints];

  // The flock's fields, the count held to 0..64.
  static gmBirdiesFlock Read(const dbObject& object);
  // Where each bird flaps: bird i at way point i mod 4, the birds of a way point spread evenly around it.
  std::vector<mlVector3D> Places() const;
};

void gmBirdies_Startup(const char* directory);
void gmBirdies_Shutdown();
// The birds made by the last start-up, and its flocks.
int gmBirdies_GetBirdCount();
int gmBirdies_GetFlockCount();
