// Bodies dropped onto the sample disc's collision world and onto a box floor, at 30 ticks a second with the
// manager's gravity added by the bodies' owner: over seams and corners of the ground, fast, stacked and
// tilted. Each must come to rest on what it lands on, and no tick may give the bodies energy.
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace plCollisionRestingBodiesTest {

constexpr int kTicksPerSecond = 30;
constexpr float kTimeStep = 1.0f / kTicksPerSecond;
constexpr float kGravity = 29.4f;
// Velocities are in units a second; each tick adds one tick's worth of gravity to them.
const mlVector3D kGravityPerTick(0, 0, -kGravity / kTicksPerSecond);
constexpr float kCrateHalf = 0.5f;
constexpr float kSphereRadius = 0.2f;

// Resting: the lowest point no deeper than this into what the body landed on, ...
constexpr float kSinkAllowed = 0.05f;
// ... a crate on a face, its up axis within 8 degrees of a world axis (cos 8 degrees), ...
constexpr float kFaceCosine = 0.990268f;
// ... turning and moving no faster than these, and no further from where it was dropped than this.
constexpr float kRestingSpin = 0.2f;
constexpr float kRestingSpeed = 0.1f;
constexpr float kDriftAllowed = 1.0f;

// How much a tick may raise the bodies' energy, per unit of mass. Bodies that land square (spheres, and
// crates falling flat) get only what float rounding and the box-box test leave: positions of about 10
// carry errors of a millionth, and the box-box test ends its pushes once less than 0.001 of an edge is
// left inside, so a crate resting on a box may sit up to 0.001 higher from one tick to the next: the work
// of lifting it that far.
constexpr float kSquareLift = 0.001f;
constexpr float kSquareRise = kGravity * kSquareLift;
// A crate that turns onto a face is resolved once a tick, by a push out of the surface along the normal (a
// step of its place) and an impulse at the contact (a step of its velocities). The two agree only to the
// first order of the tick, so in a tick in which it turns about an edge it may gain up to the work gravity
// does on it in one tick, |g|^2 dt^2. The faults this table guards against (crates rocking for ever,
// tumbling, sinking) gain several times that every tick.
constexpr float kTurningRise = kGravity * kGravity * kTimeStep * kTimeStep;

enum class Ground { kSampleWorld, kBoxFloor };
enum class Shape { kSphere, kCrate };
// Lively: the materials' default rebound; dull: a crate that barely bounces; dead: no rebound at all.
enum class Bounce { kLively, kDull, kDead };

// One body: its shape, where it is dropped, turned by `tilt` radians about `axis`, with a velocity; it
// lands on the ground (-1) or on the body of that index.
struct Drop {
  Shape shape;
  mlVector3D at;
  float tilt;
  mlVector3D axis;
  mlVector3D velocity;
  int on;
};

struct Scenario {
  std::string name;
  Ground ground;
  Bounce bounce;
  // Whether a crate may turn over an edge on its way to rest (the energy allowance above).
  bool turns;
  int seconds;
  std::vector<Drop> drops;
  // The bodies' rest snap (position and orientation tolerance); 0 leaves them free.
  float restTolerance = 0.0f;
};

Drop SphereAt(float x, float y, const mlVector3D& velocity = mlVector3DZero) {
  return {Shape::kSphere, mlVector3D(x, y, 3.0f), 0.0f, mlVectorX, velocity, -1};
}

Drop CrateAt(const mlVector3D& at, int on = -1, float tilt = 0.0f, const mlVector3D& axis = mlVectorX) {
  return {Shape::kCrate, at, tilt, axis, mlVector3DZero, on};
}

const mlVector3D kDiagonal(0.70710678f, 0.70710678f, 0.0f);
// How far aside from where it would land otherwise a crate dropped off-centre lands on the one below:
// along the edge it lands on (the axis it is tilted about), so that it topples as far onto that crate.
constexpr float kOffCentre = 0.2f;

// How far a crate turned by `turn` moves across as it topples onto a face about the edge or corner it
// lands on: its centre ends beyond that edge by half its width, beyond that corner by half its diagonal.
mlVector3D ToppleShift(const mlQuaternion& turn) {
  constexpr float kSame = 1e-3f;
  float lowest = 3.4e37f;
  for (int i = 0; i < plCollisionModelBox::kPointCount; ++i) {
    lowest = std::min(lowest, turn.TransformVector(plCollisionModelBox::s_localPointArray[i] * kCrateHalf).z);
  }
  mlVector3D pivot = mlVector3DZero;
  int count = 0;
  for (int i = 0; i < plCollisionModelBox::kPointCount; ++i) {
    const mlVector3D p = turn.TransformVector(plCollisionModelBox::s_localPointArray[i] * kCrateHalf);
    if (p.z > lowest + kSame) continue;
    pivot += p;
    ++count;
  }
  pivot *= 1.0f / static_cast<float>(count);
  const mlVector3D across(pivot.x, pivot.y, 0.0f);
  const float reach = count == 1 ? kCrateHalf * 1.41421356f : kCrateHalf;
  const float distance = across.Magnitude();
  if (count > 2 || distance < kSame) return mlVector3DZero;
  return across * (1.0f - reach / distance);
}

// A crate tilted by `tilt` about `axis` dropped onto the top of `below` crates standing square on the
// sample world at `ground` (a crate, or a stack), `aside` along the axis. The crates below settle first, as the
// dropped one falls from 1 over their top. It is dropped half its topple back from their middle, so that
// it lands on its edge or corner that far to one side and ends as far to the other: dropped over the
// middle, a crate tilted 0.6 about x would end 0.13 from the edge, turning fast enough to roll over it, and
// fall off as a real one does.
Scenario TiltedOntoCrates(const char* what, int below, const mlVector3D& ground, float tilt, const mlVector3D& axis,
                          float aside = 0.0f) {
  Scenario scenario{"crate tilted " + std::to_string(tilt).substr(0, 3) + " " + what,
                    Ground::kSampleWorld,
                    Bounce::kDull,
                    true,
                    20,
                    {}};
  for (int i = 0; i < below; ++i) scenario.drops.push_back(CrateAt(ground + mlVector3D(0, 0, 0.6f + 1.2f * i), i - 1));
  mlQuaternion turn;
  turn.SetRotationAxisAndAngle(axis, tilt);
  const mlVector3D at = ground + axis * aside - ToppleShift(turn) * 0.75f + mlVector3D(0, 0, 1.2f * below + 1.5f);
  scenario.drops.push_back(CrateAt(at, below - 1, tilt, axis));
  return scenario;
}

// The ground of the sample world is 8 x 8 quads of 2 around the origin, each quad two triangles split
// along the diagonal from (x, y + 2) to (x + 2, y): its seams run along x and y = even numbers (between
// quads of one strip and between strips) and along x + y = 4k + 2 (the diagonals); six triangles meet at
// (-4, -4). The places below keep clear of the world's boxes and ramp.
std::vector<Scenario> Scenarios() {
  return {
      {"sphere over the seam x = -4", Ground::kSampleWorld, Bounce::kLively, false, 10, {SphereAt(-4, -5)}},
      {"sphere over the seam x = -2", Ground::kSampleWorld, Bounce::kLively, false, 10, {SphereAt(-2, -3.3f)}},
      {"sphere over the seam between strips", Ground::kSampleWorld, Bounce::kLively, false, 10, {SphereAt(-5, -4)}},
      {"sphere over a quad's diagonal", Ground::kSampleWorld, Bounce::kLively, false, 10, {SphereAt(-5, -5)}},
      {"sphere over the corner of six triangles", Ground::kSampleWorld, Bounce::kLively, false, 10, {SphereAt(-4, -4)}},
      {"sphere just beside the seam", Ground::kSampleWorld, Bounce::kLively, false, 10, {SphereAt(-4.001f, -5)}},
      {"sphere just across the seam", Ground::kSampleWorld, Bounce::kLively, false, 10, {SphereAt(-3.999f, -5)}},
      {"sphere just beside the corner", Ground::kSampleWorld, Bounce::kLively, false, 10, {SphereAt(-4.001f, -3.999f)}},
      {"sphere at 150 a second onto the seam",
       Ground::kSampleWorld,
       Bounce::kDead,
       false,
       10,
       {SphereAt(-4, -5, mlVector3D(0, 0, -150))}},
      {"sphere at 1500 a second onto the seam",
       Ground::kSampleWorld,
       Bounce::kDead,
       false,
       10,
       {SphereAt(-4, -5, mlVector3D(0, 0, -1500))}},
      {"sphere at 600 a second onto the corner",
       Ground::kSampleWorld,
       Bounce::kDead,
       false,
       10,
       {SphereAt(-4, -4, mlVector3D(0, 0, -600))}},
      {"sphere at 1500 a second onto the diagonal",
       Ground::kSampleWorld,
       Bounce::kDead,
       false,
       10,
       {SphereAt(-5, -5, mlVector3D(0, 0, -1500))}},
      {"crate dropped flat", Ground::kSampleWorld, Bounce::kLively, false, 10, {CrateAt(mlVector3D(-5, -5, 3))}},
      {"three crates stacked square",
       Ground::kSampleWorld,
       Bounce::kLively,
       false,
       10,
       {CrateAt(mlVector3D(-5, -5, 0.6f)), CrateAt(mlVector3D(-5, -5, 1.8f), 0), CrateAt(mlVector3D(-5, -5, 3.0f), 1)}},
      {"three crates stacked a little askew",
       Ground::kSampleWorld,
       Bounce::kLively,
       false,
       10,
       {CrateAt(mlVector3D(-5.5f, 5, 0.6f)), CrateAt(mlVector3D(-5.4f, 5.05f, 1.8f), 0),
        CrateAt(mlVector3D(-5.55f, 4.9f, 3.0f), 1)}},
      {"crate off-centre on a box floor",
       Ground::kBoxFloor,
       Bounce::kLively,
       false,
       10,
       {CrateAt(mlVector3D(-5, -5, 2))}},
      {"crate beside the middle of a box floor",
       Ground::kBoxFloor,
       Bounce::kLively,
       false,
       10,
       {CrateAt(mlVector3D(3, 0, 2))}},
      {"crate tilted 0.2 about x",
       Ground::kSampleWorld,
       Bounce::kDull,
       true,
       20,
       {CrateAt(mlVector3D(-5, -5, 2), -1, 0.2f)}},
      {"crate tilted 0.6 about x",
       Ground::kSampleWorld,
       Bounce::kDull,
       true,
       20,
       {CrateAt(mlVector3D(-5, -5, 2), -1, 0.6f)}},
      {"crate tilted 0.8 about x",
       Ground::kSampleWorld,
       Bounce::kDull,
       true,
       20,
       {CrateAt(mlVector3D(-5, -5, 2), -1, 0.8f)}},
      {"crate tilted 0.2 about a diagonal",
       Ground::kSampleWorld,
       Bounce::kDull,
       true,
       20,
       {CrateAt(mlVector3D(-5.5f, 5, 2), -1, 0.2f, kDiagonal)}},
      {"crate tilted 0.6 about a diagonal",
       Ground::kSampleWorld,
       Bounce::kDull,
       true,
       20,
       {CrateAt(mlVector3D(-5.5f, 5, 2), -1, 0.6f, kDiagonal)}},
      {"crate tilted 0.8 about a diagonal",
       Ground::kSampleWorld,
       Bounce::kDull,
       true,
       20,
       {CrateAt(mlVector3D(-5.5f, 5, 2), -1, 0.8f, kDiagonal)}},
      TiltedOntoCrates("about x onto a crate", 1, mlVector3D(-5, -5, 0), 0.2f, mlVectorX),
      TiltedOntoCrates("about x onto a crate", 1, mlVector3D(-5, -5, 0), 0.6f, mlVectorX),
      TiltedOntoCrates("about x onto a crate", 1, mlVector3D(-5, -5, 0), 0.8f, mlVectorX),
      TiltedOntoCrates("about a diagonal onto a crate", 1, mlVector3D(-5.5f, 5, 0), 0.2f, kDiagonal),
      TiltedOntoCrates("about a diagonal onto a crate", 1, mlVector3D(-5.5f, 5, 0), 0.6f, kDiagonal),
      TiltedOntoCrates("about a diagonal onto a crate", 1, mlVector3D(-5.5f, 5, 0), 0.8f, kDiagonal),
      TiltedOntoCrates("about x off-centre onto a crate", 1, mlVector3D(-5, -5, 0), 0.6f, mlVectorX, kOffCentre),
      TiltedOntoCrates("about x onto a stack of two", 2, mlVector3D(-5, -5, 0), 0.2f, mlVectorX),
      TiltedOntoCrates("about x onto a stack of two", 2, mlVector3D(-5, -5, 0), 0.6f, mlVectorX),
      TiltedOntoCrates("about x onto a stack of two", 2, mlVector3D(-5, -5, 0), 0.8f, mlVectorX),
      // Tilted about a diagonal, the crate reaches further along x than the stack, so its pair comes first
      // in the broad phase's order: it must still be met after the stack's own contacts.
      TiltedOntoCrates("about a diagonal onto a stack of two", 2, mlVector3D(-5.5f, 5, 0), 0.2f, kDiagonal),
      TiltedOntoCrates("about a diagonal onto a stack of two", 2, mlVector3D(-5.5f, 5, 0), 0.6f, kDiagonal),
      TiltedOntoCrates("about a diagonal onto a stack of two", 2, mlVector3D(-5.5f, 5, 0), 0.8f, kDiagonal),
      TiltedOntoCrates("about x off-centre onto a stack of two", 2, mlVector3D(-5, -5, 0), 0.6f, mlVectorX, kOffCentre),
      // Tilted about a diagonal the crate lands on a corner: moved along its axis, that corner passes the side
      // of the crate below by 0.07, so it lands on its face across that crate's edge. On one crate its centre
      // of mass then lies past the edge and it rightly goes over (no case); on the stack it settles on the
      // middle crate, whose top corners graze its bottom as it turns and must not push it aside.
      TiltedOntoCrates("about a diagonal off-centre onto a stack of two", 2, mlVector3D(-5.5f, 5, 0), 0.6f, kDiagonal,
                       kOffCentre),
  };
}

// One scenario's world: the collision world, the scene (the sample world's strips, or a floor 40 x 40 x 1
// with its top at 0 as an immovable box), and the dropped bodies.
class Landing {
 public:
  explicit Landing(const Scenario& scenario) {
    plCollisionManager::SetGravityAccelerationPerFrame(kGravityPerTick);
    if (scenario.ground == Ground::kSampleWorld) {
      EXPECT_NE(ts::LoadCollisionWorld(ts::SampleCollisionWorld()), nullptr);
    } else {
      plCollisionMaterial* scenery = world.Material("Scenery", 2);
      scenery->SetNormaliseTypeMask(0);
      scenery->SetReactTypeMask(0);
      scenery->SetSuggestedMass(1e6f);
      plCollisionEntity* floor =
          world.Entity(std::make_unique<plCollisionModelBox>(mlVector3D(-20, -20, -0.5f), mlVector3D(20, 20, 0.5f)),
                       mlVector3D(0, 0, -0.5f), scenery);
      floor->SetImmovable(true);
    }
    plCollisionMaterial* material = world.Material("Body", 1);
    if (scenario.bounce == Bounce::kDull) material->SetRebound(0.1f);
    if (scenario.bounce == Bounce::kDead) material->SetRebound(0.0f);
    material->restPositionTolerance = scenario.restTolerance;
    material->restOrientationTolerance = scenario.restTolerance;
    for (const Drop& drop : scenario.drops) {
      plCollisionEntity* entity = nullptr;
      if (drop.shape == Shape::kSphere) {
        entity = world.BodySphere(drop.at, kSphereRadius, 1.0f, drop.velocity, material);
      } else {
        // A solid cube of mass 1: moments m (2h)^2 / 6.
        const float moment = 4.0f * kCrateHalf * kCrateHalf / 6.0f;
        const mlVector3D half(kCrateHalf, kCrateHalf, kCrateHalf);
        entity = world.Body(std::make_unique<plCollisionModelBox>(half * -1.0f, half), drop.at, 1.0f,
                            mlVector3D(moment, moment, moment), drop.velocity, material);
      }
      mlQuaternion turn;
      turn.SetRotationAxisAndAngle(drop.axis, drop.tilt);
      world.bodies.back()->SetOrientation(turn);
      entity->Teleport();
      entities.push_back(entity);
    }
  }

  // One tick as the bodies' owner runs it: gravity into each velocity, each body's step, then the manager.
  void Tick() {
    for (auto& body : world.bodies) {
      body->SetVelocity(body->GetVelocity() + plCollisionManager::GetGravityAccelerationPerFrame());
      body->Tick(kTimeStep);
    }
    plCollisionManager::Tick(kTimeStep);
  }

  // Kinetic (moving and turning, the body's scalar moment) and potential energy of all the bodies.
  double Energy() const {
    double total = 0.0;
    for (const auto& body : world.bodies) {
      const double m = body->GetMass();
      total += 0.5 * m * body->GetVelocity().MagnitudeSquared() +
               0.5 * body->GetInertia().x * body->GetAngularVelocity().MagnitudeSquared() +
               m * kGravity * body->GetCenterOfMass().z;
    }
    return total;
  }

  double Mass() const {
    double total = 0.0;
    for (const auto& body : world.bodies) total += body->GetMass();
    return total;
  }

  // The lowest and highest points of body i where it stands now.
  float Lowest(std::size_t i) const { return Extreme(i, -1.0f); }
  float Highest(std::size_t i) const { return Extreme(i, 1.0f); }

  ts::CollisionSceneRun scene;
  ts::CollisionWorld world{100, 2000, 400};
  std::vector<plCollisionEntity*> entities;

 private:
  float Extreme(std::size_t i, float sign) const {
    const plCollisionModel* model = entities[i]->modelPath->GetModelT1();
    if (model->GetType() != plCollisionModel::kTypeBox) return model->GetCenter().z + sign * model->GetRadius();
    const auto& box = static_cast<const plCollisionModelBox&>(*model);
    float extreme = sign * -3.4e37f;
    for (int k = 0; k < plCollisionModelBox::kPointCount; ++k) {
      const float z = box.GetPoint(k).z;
      extreme = sign > 0.0f ? std::max(extreme, z) : std::min(extreme, z);
    }
    return extreme;
  }
};

void ExpectEachComesToRest(const std::vector<Scenario>& scenarios) {
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    Landing run(scenario);
    const double allowed = run.Mass() * (scenario.turns ? kTurningRise : kSquareRise);
    double before = run.Energy();
    const int ticks = scenario.seconds * kTicksPerSecond;
    std::vector<mlVector3D> lastSecondFrom;
    std::vector<mlQuaternion> lastSecondTurn;
    for (int tick = 0; tick < ticks; ++tick) {
      if (tick == ticks - kTicksPerSecond) {
        for (const auto& body : run.world.bodies) {
          lastSecondFrom.push_back(body->GetPosition());
          lastSecondTurn.push_back(body->GetOrientation());
        }
      }
      run.Tick();
      const double now = run.Energy();
      EXPECT_LE(now - before, allowed) << "tick " << tick;
      before = now;
    }
    for (std::size_t i = 0; i < scenario.drops.size(); ++i) {
      SCOPED_TRACE("body " + std::to_string(i));
      const Drop& drop = scenario.drops[i];
      const plPhysicsDynamicBody& body = *run.world.bodies[i];
      const float surface = drop.on < 0 ? 0.0f : run.Highest(static_cast<std::size_t>(drop.on));
      EXPECT_GE(run.Lowest(i), surface - kSinkAllowed);
      EXPECT_LT(run.Lowest(i), surface + kSinkAllowed) << "not on what it landed on";
      if (scenario.restTolerance == 0.0f) {
        EXPECT_LT(body.GetAngularVelocity().Magnitude(), kRestingSpin);
        EXPECT_LT(body.GetVelocity().Magnitude(), kRestingSpeed);
      } else {
        // Snapped to rest, a body is held where it lies whatever the last contacts left in its velocities.
        const mlQuaternion& q = body.GetOrientation();
        const mlQuaternion& q0 = lastSecondTurn[i];
        const float turned = std::fabs(q.w * q0.w + q.x * q0.x + q.y * q0.y + q.z * q0.z);
        EXPECT_GT(turned, 1.0f - scenario.restTolerance) << "still turning";
        EXPECT_LT((body.GetPosition() - lastSecondFrom[i]).Magnitude(), scenario.restTolerance) << "still moving";
      }
      const mlVector3D& p = body.GetPosition();
      EXPECT_LT(std::hypot(p.x - drop.at.x, p.y - drop.at.y), kDriftAllowed);
      if (drop.shape == Shape::kCrate) {
        const mlMatrix3x4& m = body.GetMatrix();
        const float up = std::max({std::fabs(m.row0.z), std::fabs(m.row1.z), std::fabs(m.row2.z)});
        EXPECT_GE(up, kFaceCosine) << "not lying on a face";
      }
    }
  }
}

TEST(RestingBodies, EveryDroppedBodyComesToRestOnWhatItLandsOnWithoutGainingEnergy) {
  ExpectEachComesToRest(Scenarios());
}

// Crates dropped tilted onto a box floor, about axes square to the fall and leaning into it: each must
// settle on a face, not balance on an edge or a corner and stay there; snapped to rest as well, the snap
// holding the pose whenever it turns less than this in a tick.
constexpr float kSnapTolerance = 0.02f;

std::vector<Scenario> TiltedOntoABoxFloor() {
  mlVector3D leaning(0.6f, -0.7f, 0.4f);
  leaning.Normalise();
  std::vector<Scenario> scenarios;
  for (const float tilt : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f}) {
    for (const mlVector3D& axis : {mlVectorX, kDiagonal, leaning}) {
      const std::string name = "crate tilted " + std::to_string(tilt).substr(0, 3) + " about (" +
                               std::to_string(axis.x).substr(0, 4) + ", " + std::to_string(axis.y).substr(0, 4) +
                               ", " + std::to_string(axis.z).substr(0, 4) + ") onto a box floor";
      scenarios.push_back({name, Ground::kBoxFloor, Bounce::kDull, true, 20,
                           {CrateAt(mlVector3D(2, 3, 2), -1, tilt, axis)}});
      // The same crate snapped to rest once it lies still: it may only sleep where it would stay.
      scenarios.push_back({name + ", snapped to rest", Ground::kBoxFloor, Bounce::kDull, true, 20,
                           {CrateAt(mlVector3D(2, 3, 2), -1, tilt, axis)}, kSnapTolerance});
    }
  }
  return scenarios;
}

TEST(RestingBodies, CratesDroppedTiltedOntoABoxFloorSettleOnAFace) { ExpectEachComesToRest(TiltedOntoABoxFloor()); }

}  // namespace plCollisionRestingBodiesTest
