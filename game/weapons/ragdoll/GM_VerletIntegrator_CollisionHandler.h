// Receives the contacts a Verlet integrator reports during the first collision pass of each step. The base
// does nothing; the integrator owns its handler and deletes it through this class.
#pragma once

class gmVerletCollisionResult;

class gmVerletIntegrator_CollisionHandler {
 public:
  virtual ~gmVerletIntegrator_CollisionHandler() = default;
  virtual void SceneCollisionHandler(const gmVerletCollisionResult&) {}
};
