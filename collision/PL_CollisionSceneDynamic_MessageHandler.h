// Told when a moving model's first-collision query hits a dynamic object; the game derives its handlers.
#pragma once

class plCollisionModelPath;
class plCollisionResult;

class plCollisionSceneDynamic_MessageHandler {
 public:
  virtual ~plCollisionSceneDynamic_MessageHandler();
  // The path that hit, and the result as it stands after the hit. Does nothing here.
  virtual void HitObject(const plCollisionModelPath& path, const plCollisionResult& result);
};
