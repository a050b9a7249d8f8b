// The sample disc's static collision world in the collision scene, as the scene file's reader makes it:
// read from the sample scene description, its materials belonging to every kind of scene.
#pragma once
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <fstream>
#include <iterator>
#include <string>

inline void bnStartSampleCollisionScene(const char* sceneDescriptionPath) {
  std::ifstream in(sceneDescriptionPath);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  plCollisionScene::Startup();
  tl::AddCollisionWorldToScene(tl::CollisionWorldFromScene(tl::ParseSceneDescription(text, error)));
  for (plCollisionMaterial* m = plCollisionScene::GetFirstSceneMaterial(); m != nullptr;
       m = plCollisionScene::GetNextSceneMaterial(m)) {
    if (m->typeAttributes == 0) m->SetTypeAttributes(plCollisionSceneFormat::kSceneTypeAll);
  }
}
