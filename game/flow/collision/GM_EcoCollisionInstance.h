// One tree that collides: its type, the dynamic scene's object that stands for it (made with the system and
// kept for its life), and where the tree stands.
#pragma once
#include "collision/PL_CollisionSceneDynamic_MessageHandler.h"
#include "foundation/maths/ML_Vector3D.h"

class gmEcoCollisionType;
class plCollisionSceneDynamic_Object;

class gmEcoCollisionInstance {
 public:
  // What a moving model meeting the tree is told: nothing happens to the tree; the first meeting since the
  // tree took collision goes to the debug output.
  class TreeCollisionMessageHandler : public plCollisionSceneDynamic_MessageHandler {
   public:
    void HitObject(const plCollisionModelPath& path, const plCollisionResult& result) override;
    gmEcoCollisionInstance* instance = nullptr;
  };

  gmEcoCollisionInstance() { handler.instance = this; }
  gmEcoCollisionInstance(const gmEcoCollisionInstance&) = delete;
  gmEcoCollisionInstance& operator=(const gmEcoCollisionInstance&) = delete;

  // Exchanges what two instances hold, the objects included, and points each object's handler back at
  // the instance that now holds it.
  void SwapWith(gmEcoCollisionInstance& other);
  // Hands the object to this instance's handler.
  void Attach(plCollisionSceneDynamic_Object* newObject);

  gmEcoCollisionType* type = nullptr;
  plCollisionSceneDynamic_Object* object = nullptr;
  TreeCollisionMessageHandler handler;
  mlVector3D position = mlVector3DZero;
  bool hitReported = false;
};
