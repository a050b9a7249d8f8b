// The level's birds: the node under the creatures' partition whose children are the flocks of the episode's
// fauna database (D + "/Fauna": "BirdiesFlock" objects, each naming its bird model and the first of a chain of
// way points). A level without the database, a model that does not load, a flock without way points or a
// database without flocks leaves the level without those birds.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

#include <string>

class gmBirdieManager : public gxSceneNode {
 public:
  gmBirdieManager();
  ~gmBirdieManager() override;

  // The manager of the running level, or null.
  static gmBirdieManager* GetInstance();
};

// Builds the level's flocks from the episode directory's fauna database.
void gmBirdies_Startup(const std::string& episodeDirectory);
// Deletes the manager with its flocks and birds.
void gmBirdies_Shutdown();
