// A small position-based particle solver: Verlet steps (the velocity is implicit in the previous position)
// under gravity along -up, stick, inequality, plane and angle constraints relaxed by repeated projection, and
// particles colliding with the level as spheres through the collision snapshots the ragdoll manager keeps.
// It decides when the body has come to rest. The body axes and the per-joint snapshots assume the ragdoll's
// skeleton of 13 to 15 particles.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/ragdoll/GM_AngleConstraint.h"
#include "game/weapons/ragdoll/GM_InequalityConstraint.h"
#include "game/weapons/ragdoll/GM_Particle.h"
#include "game/weapons/ragdoll/GM_PlaneConstraint.h"
#include "game/weapons/ragdoll/GM_StickConstraint.h"

class gmVerletIntegrator_CollisionHandler;

class gmVerletIntegrator {
 public:
  // Which parts of the relaxation run; nothing changes them while the program runs.
  static constexpr bool bPlaneConstraints = true;
  static constexpr bool bStickConstraints = true;
  static constexpr bool bInequalityConstraints = true;
  static constexpr bool bCollisionsFirst = false;
  static constexpr bool bCollisionsInMainLoop = true;
  static constexpr bool bCollisionsSecond = false;
  // The rest test: the squared mean movement of a step at most this, with a contact.
  static constexpr float c_restMovementSquared = 2.5e-5f;
  // A squared step movement above this is scaled back to it.
  static constexpr float c_runawaySquared = 1.0e14f;
  // The geometry the candidate sweep ignores, and the dynamic entity types it asks for.
  static constexpr int c_candidateIgnoreMask = 0x80;
  static constexpr int c_candidateEntityTypes = 0x18;

  // No arrays: the owner calls Initialise.
  gmVerletIntegrator();
  virtual ~gmVerletIntegrator();
  gmVerletIntegrator(const gmVerletIntegrator&) = delete;
  gmVerletIntegrator& operator=(const gmVerletIntegrator&) = delete;

  // New arrays of these sizes, every element at its initial values; then the iterations. Other fields stay.
  void Initialise(int particles, int sticks, int planes, int inequalities, int angles, int iterations);
  // Inverse masses from the masses (freeing every pin), stick lengths from the current positions, the
  // squares of the inequality limits and the cosines of the angle limits.
  void InitialiseConstraints();
  // One step of dt seconds.
  virtual void Update(float dt);

  // The stages of a step.
  void Verlet();
  void SatisfyConstraints();
  void DoStickConstraints();
  void DoInequalityConstraints();
  void DoPlaneConstraints();
  void DoAngleConstraints();
  virtual void CalculateDollAxes();
  void BuildCollisionTriangleCandidates();
  void CollideBonesWithScene(int iteration);

  int m_numParticles = 0;
  gmParticle* m_particles = nullptr;
  int m_numStickConstraints = 0;
  gmStickConstraint* m_stickConstraints = nullptr;
  int m_numPlaneConstraints = 0;
  gmPlaneConstraint* m_planeConstraints = nullptr;
  int m_numInequalityConstraints = 0;
  gmInequalityConstraint* m_inequalityConstraints = nullptr;
  int m_numAngleConstraints = 0;
  gmAngleConstraint* m_angleConstraints = nullptr;
  float m_time = 0.0f;
  mlVector3D m_upAxis = mlVector3D(0.0f, 0.0f, 1.0f);
  float m_gravity = 19.6f;
  float m_timeStep = 1.0f / 30.0f;
  bool m_active = false;
  float m_broadPhaseRadius = 4.0f;
  bool m_atRest = false;
  int m_numIterations = 5;
  // Owned; may be null.
  gmVerletIntegrator_CollisionHandler* m_collisionHandler = nullptr;
  mlVector3D m_dollAxes[3] = {mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)};
  int m_numContacts = 0;

 protected:
  // Moves particle a by d*s*wa and b by -d*s*wb toward `length`.
  void SolveDistance(int a, int b, float length);

 private:
  void FreeArrays();
};
