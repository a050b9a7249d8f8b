// A running collision manager for a test: started with the given pools and shut down at the end, with
// colliders (sphere or any model) that follow a transform or a physics body owned by the fixture.
#pragma once
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/maths/ML_Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace ts {

class CollisionWorld {
 public:
  CollisionWorld(int maxEntities = 100, int maxPairs = 200, int maxEvents = 100, int maxMaterials = 80) {
    plCollisionManager::Startup(maxEntities, maxPairs, maxEvents, maxMaterials);
  }
  ~CollisionWorld() { plCollisionManager::Shutdown(); }
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  // A manager material with the given type attributes; the other fields keep their defaults.
  plCollisionMaterial* Material(const std::string& name, int typeAttributes) {
    plCollisionMaterial* m = plCollisionManager::CreateMaterial(qorString(name.c_str()));
    m->SetTypeAttributes(typeAttributes);
    return m;
  }

  // A path of its own over a model the fixture keeps.
  plCollisionModelPath* Path(std::unique_ptr<plCollisionModel> model) {
    models.push_back(std::move(model));
    paths.push_back(std::make_unique<plCollisionModelPath>(models.back().get()));
    return paths.back().get();
  }

  // A collider with its model at the origin of a transform placed at `position`.
  plCollisionEntity* Entity(std::unique_ptr<plCollisionModel> model, const mlVector3D& position,
                            plCollisionMaterial* material) {
    plCollisionModelPath* path = Path(std::move(model));
    transforms.push_back(std::make_unique<mlTransform>());
    transforms.back()->SetTranslation(position);
    return plCollisionManager::CreateCollisionEntity(transforms.back().get(), path, material);
  }
  plCollisionEntity* Sphere(const mlVector3D& position, float radius, plCollisionMaterial* material) {
    return Entity(std::make_unique<plCollisionModelSphere>(mlVector3DZero, radius), position, material);
  }

  // A model that follows a dynamic body of the given mass, moments of inertia and velocity (per tick).
  plCollisionEntity* Body(std::unique_ptr<plCollisionModel> model, const mlVector3D& position, float mass,
                          const mlVector3D& inertia, const mlVector3D& velocity, plCollisionMaterial* material) {
    plCollisionModelPath* path = Path(std::move(model));
    bodies.push_back(std::make_unique<plPhysicsDynamicBody>());
    plPhysicsDynamicBody& body = *bodies.back();
    body.SetMass(mass);
    body.SetInertia(inertia);
    body.SetPosition(position);
    body.SetVelocity(velocity);
    return plCollisionManager::CreateCollisionEntity(&body, path, material);
  }
  plCollisionEntity* BodySphere(const mlVector3D& position, float radius, float mass, const mlVector3D& velocity,
                                plCollisionMaterial* material) {
    const float moment = 0.4f * mass * radius * radius;
    return Body(std::make_unique<plCollisionModelSphere>(mlVector3DZero, radius), position, mass,
                mlVector3D(moment, moment, moment), velocity, material);
  }

  std::vector<std::unique_ptr<plCollisionModel>> models;
  std::vector<std::unique_ptr<plCollisionModelPath>> paths;
  std::vector<std::unique_ptr<mlTransform>> transforms;
  std::vector<std::unique_ptr<plPhysicsDynamicBody>> bodies;
};

}  // namespace ts
