/*
 * Moves a body of particles by their last displacement and the forces on them, then repeatedly
 * corrects the positions until they roughly satisfy the constraints and stay out of the level.
 * Velocity is not stored: it is the gap between position and old position, so whatever moves one
 * without the other also changes the speed. Initialise allocates the arrays, the caller fills them
 * in, and InitialiseConstraints derives the values the solver reads; Update may run after that.
 * Collision works through the ragdoll manager's shared snapshots and is left out when there is no
 * manager.
 */
#include "game/weapons/ragdoll/GM_VerletIntegrator.h"

#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSnapshot.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/weapons/ragdoll/GM_VerletCollisionResult.h"
#include "game/weapons/ragdoll/GM_VerletIntegrator_CollisionHandler.h"

#include <algorithm>
#include <cmath>

namespace {
mlVector3D VerletNormalised(const mlVector3D& v) {
  const float length = v.Magnitude();
  // A vector of no length gives zero instead of dividing by zero; the callers then get a direction
  // that moves nothing.
  return length > 0.0f ? v * (1.0f / length) : mlVector3DZero;
}
}  // namespace

gmVerletIntegrator::gmVerletIntegrator() = default;

gmVerletIntegrator::~gmVerletIntegrator() {
  FreeArrays();
  // The integrator owns its collision handler, so whoever sets one must not delete it too.
  delete m_collisionHandler;
  m_collisionHandler = nullptr;
}

// Leaves null pointers and zero counts, so it can run again, as it does from both Initialise and
// the destructor, and loops over the arrays do nothing.
void gmVerletIntegrator::FreeArrays() {
  delete[] m_particles;
  delete[] m_stickConstraints;
  delete[] m_planeConstraints;
  delete[] m_inequalityConstraints;
  delete[] m_angleConstraints;
  m_particles = nullptr;
  m_stickConstraints = nullptr;
  m_planeConstraints = nullptr;
  m_inequalityConstraints = nullptr;
  m_angleConstraints = nullptr;
  m_numParticles = m_numStickConstraints = m_numPlaneConstraints = m_numInequalityConstraints = m_numAngleConstraints =
      0;
}

void gmVerletIntegrator::Initialise(int particles, int sticks, int planes, int inequalities, int angles,
                                    int iterations) {
  FreeArrays();
  m_numParticles = std::max(0, particles);
  m_numStickConstraints = std::max(0, sticks);
  m_numPlaneConstraints = std::max(0, planes);
  m_numInequalityConstraints = std::max(0, inequalities);
  m_numAngleConstraints = std::max(0, angles);
  // The trailing parentheses matter: they give the new elements their initial values, and the
  // unused constraint slots must hold the -1 that marks them empty.
  m_particles = new gmParticle[static_cast<std::size_t>(m_numParticles)]();
  m_stickConstraints = new gmStickConstraint[static_cast<std::size_t>(m_numStickConstraints)]();
  m_planeConstraints = new gmPlaneConstraint[static_cast<std::size_t>(m_numPlaneConstraints)]();
  m_inequalityConstraints = new gmInequalityConstraint[static_cast<std::size_t>(m_numInequalityConstraints)]();
  m_angleConstraints = new gmAngleConstraint[static_cast<std::size_t>(m_numAngleConstraints)]();
  m_numIterations = iterations;
}

// Call it once the particles stand in their rest pose, with masses that are not zero. It replaces
// the inverse masses and measures the stick lengths from the current positions, so calling it in
// another pose changes the body's proportions.
void gmVerletIntegrator::InitialiseConstraints() {
  for (int i = 0; i < m_numParticles; ++i) m_particles[i].m_inverseMass = 1.0f / m_particles[i].m_mass;
  for (int i = 0; i < m_numStickConstraints; ++i) {
    gmStickConstraint& c = m_stickConstraints[i];
    if (c.m_particleA == -1) continue;
    const mlVector3D d = m_particles[c.m_particleB].m_position - m_particles[c.m_particleA].m_position;
    c.m_lengthSquared = d.MagnitudeSquared();
    c.m_length = std::sqrt(c.m_lengthSquared);
  }
  for (int i = 0; i < m_numInequalityConstraints; ++i) {
    gmInequalityConstraint& c = m_inequalityConstraints[i];
    if (c.m_particleA == -1) continue;
    c.m_minLengthSquared = c.m_minLength * c.m_minLength;
    // A limit as large as gmRagDoll::c_noLimit overflows to infinity when squared, and no length
    // exceeds that, so the upper test never fires.
    c.m_maxLengthSquared = c.m_maxLength * c.m_maxLength;
  }
  for (int i = 0; i < m_numAngleConstraints; ++i) {
    gmAngleConstraint& c = m_angleConstraints[i];
    if (c.m_vertex == -1) continue;
    // Cosine falls as the angle grows, so the largest angle gives the lower bound. Limits of 60
    // and 120 degrees allow cosines from -0.5 to 0.5.
    c.m_cosMaxAngle = mlCosFast(mlAngleNormalise(c.m_maxAngle));
    c.m_cosMinAngle = mlCosFast(mlAngleNormalise(c.m_minAngle));
  }
}

void gmVerletIntegrator::Update(float dt) {
  m_timeStep = dt;
  if (!m_active) return;
  m_time += m_timeStep;
  // The clock still runs for a resting body, but forces are neither used nor cleared: a push stays
  // in m_force until something wakes the body.
  if (m_atRest) return;
  for (int i = 0; i < m_numParticles; ++i) m_particles[i].m_force = m_particles[i].m_force - m_upAxis * m_gravity;
  Verlet();
  SatisfyConstraints();
  mlVector3D mean = mlVector3DZero;
  for (int i = 0; i < m_numParticles; ++i) {
    // Forces last for one step, so a lasting push has to be applied again before each update.
    m_particles[i].m_force = mlVector3DZero;
    mean = mean + (m_particles[i].m_oldPosition - m_particles[i].m_position);
  }
  // A body of no particles has no mean movement: it never rests.
  if (m_numParticles == 0) {
    m_atRest = false;
    return;
  }
  mean = mean * (1.0f / static_cast<float>(m_numParticles));
  // Rest needs a contact as well as little mean movement; otherwise a body at the top of its
  // flight would freeze in the air. The movement is averaged as a vector, so limbs moving in
  // opposite ways cancel out.
  m_atRest = mean.MagnitudeSquared() <= c_restMovementSquared && m_numContacts > 0;
}

void gmVerletIntegrator::Verlet() {
  const float dt2 = m_timeStep * m_timeStep;
  for (int i = 0; i < m_numParticles; ++i) {
    gmParticle& p = m_particles[i];
    const mlVector3D v = p.m_position - p.m_oldPosition;
    const float speed2 = v.MagnitudeSquared();
    // Pulls the old position closer, leaving the displacement times limit squared over speed
    // squared. A displacement of twice the limit keeps a quarter of itself, which is half the
    // limit.
    if (speed2 > c_runawaySquared) p.m_oldPosition = p.m_oldPosition + v * (1.0f - c_runawaySquared / speed2);
    // This is the position plus 0.99 of the last displacement plus acceleration times dt squared.
    // From 9 to 10 with no force, the next position is 19.9 - 8.91 = 10.99. The one percent is
    // lost per step, not per second, so damping depends on the step rate.
    const mlVector3D next = p.m_position * 1.99f - p.m_oldPosition * 0.99f + p.m_force * (p.m_inverseMass * dt2);
    p.m_oldPosition = p.m_position;
    p.m_position = next;
  }
}

// Each correction disturbs the ones before it, so the passes are repeated, and what runs later in
// a pass holds best. Sticks come last of the constraints to keep the bone lengths. The doll axes
// are renewed first because the plane constraints read them.
void gmVerletIntegrator::SatisfyConstraints() {
  m_numContacts = 0;
  BuildCollisionTriangleCandidates();
  if (bCollisionsFirst) CollideBonesWithScene(0);
  for (int i = 0; i < m_numIterations; ++i) {
    CalculateDollAxes();
    DoPlaneConstraints();
    DoAngleConstraints();
    DoInequalityConstraints();
    DoStickConstraints();
    if (bCollisionsInMainLoop) CollideBonesWithScene(i);
  }
  // Passing 0 makes this pass report its contacts too, so one contact can reach the handler more
  // than once in a step if several collision switches are on.
  if (bCollisionsSecond) CollideBonesWithScene(0);
}

void gmVerletIntegrator::SolveDistance(int a, int b, float length) {
  gmParticle& pa = m_particles[a];
  gmParticle& pb = m_particles[b];
  const float weights = pa.m_inverseMass + pb.m_inverseMass;
  const mlVector3D d = pb.m_position - pa.m_position;
  const float l = d.Magnitude();
  // Two pinned ends, or two ends at one point: nothing to move, nor a direction to move along.
  if (weights <= 0.0f || l <= 0.0f) return;
  // Shares the error by inverse mass. With ends 3 apart, length 2 and both inverse masses 1, s is
  // 1/6 and each end moves 0.5. If one inverse mass is 0, that end stays and the other moves the
  // whole 1.
  const float s = (l - length) / (l * weights);
  pa.m_position = pa.m_position + d * (s * pa.m_inverseMass);
  pb.m_position = pb.m_position - d * (s * pb.m_inverseMass);
}

void gmVerletIntegrator::DoStickConstraints() {
  if (!bStickConstraints) return;
  for (int i = 0; i < m_numStickConstraints; ++i) {
    const gmStickConstraint& c = m_stickConstraints[i];
    if (c.m_particleA == -1) continue;
    SolveDistance(c.m_particleA, c.m_particleB, c.m_length);
  }
}

void gmVerletIntegrator::DoInequalityConstraints() {
  if (!bInequalityConstraints) return;
  for (int i = 0; i < m_numInequalityConstraints; ++i) {
    const gmInequalityConstraint& c = m_inequalityConstraints[i];
    if (c.m_particleA == -1) continue;
    const float l2 = (m_particles[c.m_particleB].m_position - m_particles[c.m_particleA].m_position).MagnitudeSquared();
    // Between the limits the pair is left free; outside them it is solved like a stick set to the
    // nearer limit.
    if (l2 < c.m_minLengthSquared) {
      SolveDistance(c.m_particleA, c.m_particleB, c.m_minLength);
    } else if (l2 > c.m_maxLengthSquared) {
      SolveDistance(c.m_particleA, c.m_particleB, c.m_maxLength);
    }
  }
}

void gmVerletIntegrator::DoPlaneConstraints() {
  if (!bPlaneConstraints) return;
  for (int i = 0; i < m_numPlaneConstraints; ++i) {
    const gmPlaneConstraint& c = m_planeConstraints[i];
    if (c.m_origin == -1) continue;
    const mlVector3D o = m_particles[c.m_origin].m_position;
    mlVector3D n;
    if (c.m_useDollAxis) {
      n = m_dollAxes[c.m_axisOrPointB];
    } else {
      // If the three points lie on one line the normal is zero, the distance below is zero as
      // well, and the particle stays put.
      n = VerletNormalised(
          mlVectorCross(m_particles[c.m_axisOrPointB].m_position - o, m_particles[c.m_pointC].m_position - o));
    }
    // The normal is turned before the offset is applied, so the offset is measured towards the
    // allowed side.
    if (!c.m_keepPositiveSide) n = n * -1.0f;
    const mlVector3D q = o + n * c.m_offset;
    mlVector3D& t = m_particles[c.m_particle].m_position;
    const float s = n * (t - q);
    // A negative distance means the particle is behind the plane. It is put exactly onto it, and
    // the particles that define the plane do not give way.
    if (s < 0.0f) t = t - n * s;
  }
}

void gmVerletIntegrator::DoAngleConstraints() {
  for (int i = 0; i < m_numAngleConstraints; ++i) {
    const gmAngleConstraint& c = m_angleConstraints[i];
    if (c.m_vertex == -1) continue;
    gmParticle& pb = m_particles[c.m_particleB];
    gmParticle& pc = m_particles[c.m_particleC];
    const mlVector3D v = m_particles[c.m_vertex].m_position;
    const mlVector3D e1 = pb.m_position - v;
    const mlVector3D e2 = pc.m_position - v;
    const float l1 = e1.Magnitude();
    const float l2 = e2.Magnitude();
    // An arm of no length has no direction: the angle is skipped for this pass.
    if (l1 <= 0.0f || l2 <= 0.0f) continue;
    const mlVector3D u1 = e1 * (1.0f / l1);
    const mlVector3D u2 = e2 * (1.0f / l2);
    const float cosine = u1 * u2;
    if (cosine >= c.m_cosMaxAngle && cosine <= c.m_cosMinAngle) continue;
    const mlVector3D sum = u1 + u2;
    const float sumLength = sum.Magnitude();
    // Arms pointing exactly apart have no bisector: skipped too.
    if (sumLength <= 0.0f) continue;
    const mlVector3D h = sum * (1.0f / sumLength);
    const float theta = mlArcCosFast(cosine);
    if (theta <= 0.0f) continue;
    // The share of the present angle that is allowed: at 120 degrees with a maximum of 90 it is
    // 0.75, which draws both arms towards the bisector. Below the minimum it exceeds 1 and spreads
    // them. The blend is linear, so the angle is approached over the passes and arm lengths shift
    // a little.
    const float t = (cosine < c.m_cosMaxAngle ? c.m_maxAngle : c.m_minAngle) / theta;
    const mlVector3D w1 = mlInterpolate(t, h, u1);
    const mlVector3D w2 = mlInterpolate(t, h, u2);
    const float weights = pb.m_inverseMass + pc.m_inverseMass;
    if (weights <= 0.0f) continue;
    // With two inverse masses of 1 this is 1 and each arm takes its own correction. If one is 0 it
    // becomes 2, so the free arm makes up for the fixed one. The vertex never moves here.
    const float k = 2.0f / weights;
    pb.m_position = pb.m_position + (w1 - u1) * (l1 * pb.m_inverseMass * k);
    pc.m_position = pc.m_position + (w2 - u2) * (l2 * pc.m_inverseMass * k);
  }
}

void gmVerletIntegrator::CalculateDollAxes() {
  // The highest particle used is 12. A smaller body keeps whatever axes it already has.
  if (m_numParticles < 13) return;
  const gmParticle* p = m_particles;
  const mlVector3D a = VerletNormalised(p[3].m_position - p[0].m_position);
  const mlVector3D b = VerletNormalised(p[6].m_position - p[7].m_position);
  const mlVector3D c = VerletNormalised(p[9].m_position - p[12].m_position);
  // Axis 0 points from right to left, averaged over hips, waist and shoulders; axis 2 points from
  // the hips to the shoulders. Axis 1 is square to both, but those two need not be square to each
  // other.
  m_dollAxes[0] = VerletNormalised(a + b + c);
  m_dollAxes[2] = VerletNormalised(((p[9].m_position + p[12].m_position) - (p[0].m_position + p[3].m_position)) * 0.5f);
  m_dollAxes[1] = VerletNormalised(mlVectorCross(m_dollAxes[0], m_dollAxes[2]));
}

void gmVerletIntegrator::BuildCollisionTriangleCandidates() {
  gmRagDollManager* manager = gmRagDollManager::GetInstance();
  if (manager == nullptr || m_numParticles == 0) return;
  plCollisionSnapshot& snapshot = manager->GetCandidateSnapshot();
  snapshot.Reset();
  const gmParticle& root = m_particles[0];
  const int mask = plCollisionScene::s_geometryIgnoreMask;
  // The ignore mask is shared by the whole scene, so it is changed for this one query and put back
  // straight after.
  plCollisionScene::s_geometryIgnoreMask = c_candidateIgnoreMask;
  plCollisionScene::GetCollisionSnapshotSweptSphere(snapshot, root.m_oldPosition, root.m_position, m_broadPhaseRadius);
  plCollisionScene::s_geometryIgnoreMask = mask;
  // Models recorded so far come from the scene and are kept; the filter below starts at the first
  // one added by the entities.
  const int firstModel = snapshot.modelCount;
  plCollisionManager::GetCollisionSnapshotSweptSphere(snapshot, root.m_oldPosition, root.m_position, m_broadPhaseRadius,
                                                      c_candidateEntityTypes);
  // Only meshes of the moving entities are collided with; the last record fills a rejected one's place.
  for (int i = firstModel; i < snapshot.modelCount;) {
    const int type = snapshot.models[i].model != nullptr ? snapshot.models[i].model->GetType() : -1;
    if (type == 1 || type == 7) {
      ++i;
      continue;
    }
    snapshot.models[i] = snapshot.models[snapshot.modelCount - 1];
    --snapshot.modelCount;
  }
  manager->ResetNodeCollisionSnapshots();
  for (int i = 0; i < m_numParticles; ++i) {
    const gmParticle& p = m_particles[i];
    const mlVector3D centre = (p.m_oldPosition + p.m_position) * 0.5f;
    // A sphere around the middle of the path that covers all of it: a particle of radius 0.5 that
    // moved 2 gets 1.5.
    const float radius = p.m_collisionRadius + 0.5f * (p.m_position - p.m_oldPosition).Magnitude();
    manager->BuildNodeCollisionSnapshot(i, centre, radius);
  }
}

void gmVerletIntegrator::CollideBonesWithScene(int iteration) {
  gmRagDollManager* manager = gmRagDollManager::GetInstance();
  if (manager == nullptr || manager->GetCandidateSnapshot().IsEmpty()) return;
  for (int i = 0; i < m_numParticles; ++i) {
    gmParticle& p = m_particles[i];
    const plCollisionSnapshot* snapshot = manager->GetNodeCollisionSnapshot(i);
    if (snapshot == nullptr) continue;
    plCollisionResult result;
    snapshot->ResolveSphereCollision(result, p.m_oldPosition, p.m_position, p.m_collisionRadius);
    // A time of 1 or more means nothing was hit on the way; written this way round, the test also
    // skips a time that is not a number.
    if (!(result.time < 1.0f)) continue;
    const mlVector3D n = result.normal;
    const float depth = result.depth;
    // Reported before the response below changes the positions, so the handler sees the speed of
    // the impact itself.
    if (iteration == 0 && m_collisionHandler != nullptr) {
      gmVerletCollisionResult contact;
      contact.m_velocity = (p.m_position - p.m_oldPosition) * (1.0f / m_timeStep);
      contact.m_point = result.point;
      contact.m_normal = n;
      contact.m_material = result.material;
      m_collisionHandler->SceneCollisionHandler(contact);
    }
    const mlVector3D v = p.m_position - p.m_oldPosition;
    const mlVector3D vt = v - n * (v * n);
    const float tangential = vt.Magnitude();
    // Friction: the old position is moved along the surface by at most the depth, which shortens
    // the slide. A slide of 0.3 at depth 0.1 keeps 0.2; at depth 0.5 it stops, and the minimum
    // keeps it from reversing.
    if (tangential > 0.0f) p.m_oldPosition = p.m_oldPosition + vt * (std::min(depth, tangential) / tangential);
    // The old position does not follow along the normal, so pushing the particle out also takes
    // that much off its inward speed.
    p.m_position = p.m_position + n * depth;
    ++m_numContacts;
  }
}
