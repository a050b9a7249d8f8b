// The sample disc's static collision world in the collision scene, as the scene file's reader makes it:
// built from the sample scene description and its instances' prototypes by the disc tool's own code, its
// materials belonging to every kind of scene. A description that cannot be built ends the program.
#pragma once
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <cstdio>
#include <cstdlib>
#include <string>

inline void bnStartSampleCollisionScene(const char* sceneDescriptionPath) {
  std::string error;
  const tl::CollisionWorld world = tl::CollisionWorldFromSceneFile(sceneDescriptionPath, error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  plCollisionScene::Startup();
  tl::AddCollisionWorldToScene(world);
  for (plCollisionMaterial* m = plCollisionScene::GetFirstSceneMaterial(); m != nullptr;
       m = plCollisionScene::GetNextSceneMaterial(m)) {
    if (m->typeAttributes == 0) m->SetTypeAttributes(plCollisionSceneFormat::kSceneTypeAll);
  }
}
