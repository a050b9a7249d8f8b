// The collision entity against the static collision scene: its passes over the scene databases and the
// response to each hit.
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSubEntity.h"
#include "collision/PL_PhysicsKinematicParticle.h"
#include "foundation/maths/ML_Matrix3x4.h"

#include <algorithm>
#include <cmath>

namespace {

// The kinds of scene database: the top byte of a test mask.
constexpr int kSceneKindsMask = static_cast<int>(0xFF000000u);

// The scene query filters an entity's scene test narrows, restored on every way out of it.
class plCollisionEntity_SceneFilters {
 public:
  plCollisionEntity_SceneFilters()
      : m_ignoreMask(plCollisionScene::s_geometryIgnoreMask),
        m_maxCosAngleToUp(plCollisionScene::s_maxCosAngleToUp),
        m_upVector(plCollisionScene::s_upVector) {}
  ~plCollisionEntity_SceneFilters() {
    plCollisionScene::s_upVector = m_upVector;
    plCollisionScene::s_geometryIgnoreMask = m_ignoreMask;
    plCollisionScene::s_maxCosAngleToUp = m_maxCosAngleToUp;
  }
  plCollisionEntity_SceneFilters(const plCollisionEntity_SceneFilters&) = delete;
  plCollisionEntity_SceneFilters& operator=(const plCollisionEntity_SceneFilters&) = delete;

 private:
  int m_ignoreMask;
  float m_maxCosAngleToUp;
  mlVector3D m_upVector;
};

// Squared lengths and areas below this count as none.
constexpr float kSupportSmallest = 1e-6f;
// A corner this close to the contact plane rests on it too: the scene's push-out leaves a resting box
// this far clear of the surface.
constexpr float kSupportClearance = 0.02f;
// Halvings that find how far a face reaches beyond the point that holds it.
constexpr int kSpreadSteps = 10;
// How far beyond its region the point that would stop every turn may lie and still be clamped into it,
// in the body's own size: a body whose fall alone does not push it into the surface is held at the edge of
// its region that comes down fastest.
constexpr float kFarOutside = 1e6f;

// A contact holds a body up when its normal leans less than this cosine from straight up; a round body's
// centre of mass must lie within this distance over the point it touches at for it to stay where it stands.
constexpr float kHoldsUpCosine = 0.7f;
constexpr float kOverSupport = 0.01f;
// Room for the supports of a body at rest: the points of its contacts and the corners of a box on them.
constexpr int kSupportsMost = 32;

// Room for the points of where two box faces meet: the corners of each inside the other and the crossings
// of their sides.
constexpr int kRegionMost = 4 * plCollisionModelBoxGeneric::kPointCount;
// Points of a region closer than this are one.
constexpr float kRegionSame = 1e-8f;

// The corners of a box that reach through the plane n . x = plane (side 1, from above) or up to it (side
// -1, from below), or lie within the clearance of it, moved onto it.
int plCollisionEntity_BoxRegion(mlVector3D* out, const plCollisionModelBoxGeneric& box, const mlVector3D& n,
                                float plane, float side) {
  int count = 0;
  for (int i = 0; i < plCollisionModelBoxGeneric::kPointCount; ++i) {
    const mlVector3D p = box.GetPoint(i);
    const float height = n * p - plane;
    if (side * height < kSupportClearance) out[count++] = p - n * height;
  }
  return count;
}

// The points of a region in the plane of normal n put in order around their middle, so that each follows
// the one beside it on the region's boundary.
void plCollisionEntity_OrderAround(mlVector3D* points, int count, const mlVector3D& n) {
  if (count < 3) return;
  mlVector3D middle = mlVector3DZero;
  for (int i = 0; i < count; ++i) middle += points[i];
  middle *= 1.0f / static_cast<float>(count);
  mlVector3D e1 = points[0] - middle;
  if (!e1.NormaliseSafe()) return;
  const mlVector3D e2 = mlVectorCross(n, e1);
  const auto angle = [&](const mlVector3D& p) { return std::atan2((p - middle) * e2, (p - middle) * e1); };
  std::sort(points, points + count, [&](const mlVector3D& p, const mlVector3D& q) { return angle(p) < angle(q); });
}

void plCollisionEntity_AddPoint(mlVector3D* out, int& count, const mlVector3D& p) {
  for (int i = 0; i < count; ++i) {
    if ((out[i] - p).MagnitudeSquared() < kRegionSame) return;
  }
  if (count < kRegionMost) out[count++] = p;
}

mlVector3D plCollisionEntity_NearestInRegion(const mlVector3D* points, int count, const mlVector3D& n,
                                             const mlVector3D& target);

// The points that span the part of the plane of normal n where two regions of it meet: the points of
// each that lie in the other, and the crossings of their sides.
int plCollisionEntity_Overlap(mlVector3D* out, mlVector3D* a, int aCount, mlVector3D* b, int bCount,
                              const mlVector3D& n) {
  int count = 0;
  const auto inside = [&](const mlVector3D& p, const mlVector3D* region, int regionCount) {
    return (plCollisionEntity_NearestInRegion(region, regionCount, n, p) - p).MagnitudeSquared() < kSupportSmallest;
  };
  for (int i = 0; i < aCount; ++i) {
    if (inside(a[i], b, bCount)) plCollisionEntity_AddPoint(out, count, a[i]);
  }
  for (int i = 0; i < bCount; ++i) {
    if (inside(b[i], a, aCount)) plCollisionEntity_AddPoint(out, count, b[i]);
  }
  plCollisionEntity_OrderAround(a, aCount, n);
  plCollisionEntity_OrderAround(b, bCount, n);
  // The sides: each point to the next, closing the loop of three or more.
  const auto sides = [](int regionCount) { return regionCount < 2 ? 0 : (regionCount == 2 ? 1 : regionCount); };
  for (int i = 0; i < sides(aCount); ++i) {
    const mlVector3D& a0 = a[i];
    const mlVector3D d1 = a[(i + 1) % aCount] - a0;
    for (int j = 0; j < sides(bCount); ++j) {
      const mlVector3D& b0 = b[j];
      const mlVector3D d2 = b[(j + 1) % bCount] - b0;
      const float cross = n * mlVectorCross(d1, d2);
      if (std::fabs(cross) < kSupportSmallest) continue;
      const mlVector3D r = b0 - a0;
      const float u = (n * mlVectorCross(r, d2)) / cross;
      const float v = (n * mlVectorCross(r, d1)) / cross;
      if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) plCollisionEntity_AddPoint(out, count, a0 + d1 * u);
    }
  }
  return count;
}

// The point nearest to `target` of the region that the points span, all in the plane of normal n.
mlVector3D plCollisionEntity_NearestInRegion(const mlVector3D* points, int count, const mlVector3D& n,
                                             const mlVector3D& target) {
  const auto side = [&](const mlVector3D& a, const mlVector3D& b, const mlVector3D& p) {
    return n * mlVectorCross(b - a, p - a);
  };
  // Inside the region: inside one of the triangles (of some area) of its points.
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      for (int k = j + 1; k < count; ++k) {
        const float area = side(points[i], points[j], points[k]);
        if (std::fabs(area) < kSupportSmallest) continue;
        if (side(points[i], points[j], target) * area >= 0.0f && side(points[j], points[k], target) * area >= 0.0f &&
            side(points[k], points[i], target) * area >= 0.0f) {
          return target;
        }
      }
    }
  }
  // Outside: the nearest point of the segments between its points, its boundary among them.
  mlVector3D best = points[0];
  float bestSquared = (points[0] - target).MagnitudeSquared();
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      const mlVector3D d = points[j] - points[i];
      const float lengthSquared = d.MagnitudeSquared();
      float u = lengthSquared < kSupportSmallest ? 0.0f : ((target - points[i]) * d) / lengthSquared;
      u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
      const mlVector3D q = points[i] + d * u;
      const float squared = (q - target).MagnitudeSquared();
      if (squared < bestSquared) {
        bestSquared = squared;
        best = q;
      }
    }
  }
  return best;
}

// Where the surface holds up a box that reaches through the contact plane. A box rests on the region that
// its corners below the plane span (a face, an edge or a corner), and the surface pushes back anywhere in
// it. One push at the right point of a face stops both the box's fall and its turning about the axes in the
// plane (so a box that lands or rocks on a face stops there, and one lying still stays still); when that
// point lies outside the region, the push is at the nearest point of the region and the box turns about
// it, as one balanced on an edge tips over. False when no corner reaches through the plane.
bool plCollisionEntity_BoxSupport(mlVector3D& point, mlVector3D& spread, const plCollisionModelBoxGeneric& box,
                                  const plCollisionModelBoxGeneric* surfaceBox, const mlVector3D& n, float plane,
                                  const plPhysicsKinematicParticle& body) {
  mlVector3D corners[kRegionMost];
  int count = plCollisionEntity_BoxRegion(corners, box, n, plane, 1.0f);
  if (count == 0) return false;
  if (surfaceBox != nullptr) {
    // Against another box, only where both reach.
    mlVector3D own[plCollisionModelBoxGeneric::kPointCount];
    mlVector3D others[plCollisionModelBoxGeneric::kPointCount];
    for (int i = 0; i < count; ++i) own[i] = corners[i];
    const int otherCount = plCollisionEntity_BoxRegion(others, *surfaceBox, n, plane, -1.0f);
    count = plCollisionEntity_Overlap(corners, own, count, others, otherCount, n);
    if (count == 0) return false;
  }
  const mlVector3D centre = body.GetCenterOfMass();
  const mlVector3D under = centre - n * (n * centre - plane);
  // The body's speed along n over the plane is u + g . (x - under): g is how it grows across the plane.
  mlVector3D e1 = mlVectorCross(n, mlVector3D(1, 0, 0));
  if (!e1.NormaliseSafe()) e1 = mlVectorCross(n, mlVector3D(0, 1, 0));
  e1.NormaliseSafe();
  const mlVector3D e2 = mlVectorCross(n, e1);
  const float u = body.GetPointVelocityAtV(under) * n;
  const mlVector3D g =
      e1 * (body.GetPointVelocityAtV(under + e1) * n - u) + e2 * (body.GetPointVelocityAtV(under + e2) * n - u);
  mlVector3D target = under;
  mlVector3D across = g;
  if (across.NormaliseSafe()) {
    // How much a push of 1 at unit distance along g turns the body there: the inverse moment about the
    // axis in the plane square to g.
    mlVector3D k = mlVector3DZero;
    body.AddRotationalInertia(k, centre + across, n);
    const float turning = k * n;
    // The push that stops the fall, placed so that it also stops the turn.
    const float push = -u * body.GetMass();
    if (turning > 0.0f) {
      target = push > 0.0f ? under - g * (1.0f / (push * turning)) : under - across * (kFarOutside * box.GetRadius());
    }
  }
  point = plCollisionEntity_NearestInRegion(corners, count, n, target);
  // On a face, the push is shared by two points either side of that one, so that friction also stops the
  // box turning about the normal: from the point towards the farthest corner, and as far the other way as
  // the face reaches.
  spread = mlVector3DZero;
  if (count < 3) return true;
  int farthest = 0;
  for (int i = 1; i < count; ++i) {
    if ((corners[i] - point).MagnitudeSquared() > (corners[farthest] - point).MagnitudeSquared()) farthest = i;
  }
  const mlVector3D toward = corners[farthest] - point;
  float inside = 0.0f;
  float outside = 1.0f;
  for (int step = 0; step < kSpreadSteps; ++step) {
    const float middle = 0.5f * (inside + outside);
    const mlVector3D probe = point - toward * middle;
    if ((plCollisionEntity_NearestInRegion(corners, count, n, probe) - probe).MagnitudeSquared() < kSupportSmallest) {
      inside = middle;
    } else {
      outside = middle;
    }
  }
  spread = toward * inside;
  return true;
}

}  // namespace

bool plCollisionEntity::RestsInPlace() const {
  if (body == nullptr) return false;
  mlVector3D up = plCollisionManager::GetGravityAccelerationPerFrame() * -1.0f;
  if (!up.NormaliseSafe()) return true;
  const plCollisionModel* model = modelPath->GetModelT1();
  const int type = model->GetType();
  const auto* box = type == plCollisionModel::kTypeBox || type == plCollisionModel::kTypeBoxAA
                        ? static_cast<const plCollisionModelBoxGeneric*>(model)
                        : nullptr;
  mlVector3D supports[kSupportsMost];
  int count = 0;
  const auto add = [&](const mlVector3D& p) {
    for (int i = 0; i < count; ++i) {
      if ((supports[i] - p).MagnitudeSquared() < kRegionSame) return;
    }
    if (count < kSupportsMost) supports[count++] = p;
  };
  for (const plCollisionEvent* event = events; event != nullptr; event = event->GetNext()) {
    const mlVector3D& n = event->GetNormal();
    if (!(n * up > kHoldsUpCosine)) continue;
    add(event->GetPosition());
    if (box == nullptr) continue;
    // The corners that lie on the surface the contact is with: within the clearance of the lowest along n.
    float lowest = n * box->GetPoint(0);
    for (int i = 1; i < plCollisionModelBoxGeneric::kPointCount; ++i) lowest = std::fmin(lowest, n * box->GetPoint(i));
    for (int i = 0; i < plCollisionModelBoxGeneric::kPointCount; ++i) {
      if (n * box->GetPoint(i) < lowest + kSupportClearance) add(box->GetPoint(i));
    }
  }
  if (count == 0) return false;
  // All in the plane square to gravity through the centre of mass.
  const mlVector3D centre = body->GetCenterOfMass();
  for (int i = 0; i < count; ++i) supports[i] -= up * (up * (supports[i] - centre));
  const float off = (plCollisionEntity_NearestInRegion(supports, count, up, centre) - centre).MagnitudeSquared();
  // A box stands only on a face of it (an edge or a corner under the centre is a balance it falls from); a
  // round body touches at a point, which must lie under its centre.
  return box != nullptr ? off < kSupportSmallest * kSupportSmallest : off < kOverSupport * kOverSupport;
}

void plCollisionEntity::SceneTest() {
  if ((flags & (kFlagHiddenFromScene | kFlagImmovable)) != 0) return;
  if ((material->testTypeMask & kSceneKindsMask) == 0) return;
  const plCollisionEntity_SceneFilters saved;
  if (material->geometryIgnoreMask != 0) plCollisionScene::s_geometryIgnoreMask |= material->geometryIgnoreMask;
  plCollisionScene::s_maxCosAngleToUp = material->upAngleLimit;
  if ((material->flags & plCollisionMaterial::kFlagUseEntityUpAxis) != 0) {
    plCollisionScene::s_upVector = GetMatrix().row2;
  }
  plCollisionSceneDatabase** databases = plCollisionScene::GetCollisionDatabaseArray();
  const int databaseCount = plCollisionScene::GetCollisionDatabaseCount();
  plCollisionResult result;
  for (int pass = 0; pass < plCollisionManager::GetMaxSceneFacesPassCount(); ++pass) {
    bool pushed = false;
    for (int i = 0; i < databaseCount; ++i) {
      plCollisionSceneDatabase* database = databases[i];
      if ((material->testTypeMask & database->material->typeAttributes) == 0) continue;
      result.Reset();
      database->GetFirstCollision(result, *modelPath);
      if (!(result.depth > 0.0f)) continue;
      SceneProcessCollision(result);
      if ((material->normaliseTypeMask & result.material->typeAttributes) != 0) pushed = true;
    }
    if (!pushed) break;
  }
  if (plCollisionScene::GetIntersection(result, *modelPath->GetModelT1(), material->testTypeMask)) {
    SceneProcessCollision(result);
  }
}

void plCollisionEntity::SceneProcessCollision(const plCollisionResult& hit) {
  const plCollisionMaterial& hitMaterial = *hit.material;
  if ((subEntityTestUnion & hitMaterial.typeAttributes) != 0) {
    if (eventHandler != nullptr) eventHandler->UpdateSubEntities();
    if (subEntities != nullptr) {
      plCollisionResult subResult;
      for (plCollisionSubEntity* sub : *subEntities) {
        if ((sub->material->testTypeMask & hitMaterial.typeAttributes) == 0) continue;
        if (plCollisionScene::GetFirstCollision(subResult, sub->modelPath, sub->material->testTypeMask)) {
          AddEventSceneSub(subResult, sub);
        }
      }
    }
    if ((material->flags & plCollisionMaterial::kFlagSubEntitiesOnly) != 0) return;
  }
  const bool reacts = body != nullptr && (material->reactTypeMask & hitMaterial.typeAttributes) != 0;
  // The body as the impulses already found this tick leave it.
  ApplyEventImpulses(1.0f);
  // The hit point relative to the centre of mass where they met.
  mlVector3D contact = hit.point;
  if (body != nullptr) {
    const mlVector3D centreNow = body->GetCenterOfMass();
    contact = centreNow + hit.point - mlInterpolate(hit.time, centreOfMass, centreNow);
  }
  Contact response;
  ContactResponse(response, contact, hit.normal, hit.normal * hit.point, hitMaterial, reacts, nullptr, mlVector3DZero,
                  false);
  ApplyEventImpulses(-1.0f);
  // The contact offsets are taken from the centre of mass where the impulses were found, before the push.
  const mlVector3D centre = body != nullptr ? body->GetCenterOfMass() : mlVector3DZero;
  if ((material->normaliseTypeMask & hitMaterial.typeAttributes) != 0) {
    PushOut(response.held, hit.normal, hit.depth);
    flags |= kFlagPushedOut;
  }
  const bool twoPoints = response.count == 2;
  for (int i = 0; i < response.count; ++i) {
    plCollisionResult at = hit;
    if (twoPoints) at.point = response.points[i];
    AddEventScene(at, twoPoints ? 0.5f * response.impulse : response.impulse, response.impulses[i],
                  reacts ? response.points[i] - centre : mlVector3DZero);
  }
}

void plCollisionEntity::ContactResponse(Contact& out, const mlVector3D& contact, const mlVector3D& normal, float plane,
                                        const plCollisionMaterial& surface, bool reacts,
                                        const plCollisionModelBoxGeneric* surfaceBox, const mlVector3D& surfaceVelocity,
                                        bool surfaceFalls) {
  // Where the surface meets the body: at the contact point; a box that reaches through the contact plane
  // is held over the part of it that does (within the surface's box, when the surface is one), at one point
  // or, on a face, at two points either side of it. Against a moving surface everything is found in the
  // surface's frame, the body moving by its velocity less the surface's.
  const mlVector3D savedVelocity = body != nullptr ? body->GetVelocity() : mlVector3DZero;
  if (body != nullptr) body->SetVelocity(savedVelocity - surfaceVelocity);
  mlVector3D held = contact;
  mlVector3D spread = mlVector3DZero;
  if (body != nullptr) {
    const plCollisionModel* model = modelPath->GetModelT1();
    const int type = model->GetType();
    mlVector3D point;
    if ((type == plCollisionModel::kTypeBox || type == plCollisionModel::kTypeBoxAA) &&
        plCollisionEntity_BoxSupport(point, spread, static_cast<const plCollisionModelBoxGeneric&>(*model), surfaceBox,
                                     normal, plane, *body)) {
      held = point;
    }
  }
  out.held = held;
  out.impulse = 0.0f;
  out.impulses[0] = mlVector3DZero;
  out.impulses[1] = mlVector3DZero;
  out.points[0] = held + spread;
  out.points[1] = held - spread;
  const bool twoPoints = spread.MagnitudeSquared() > 0.0f;
  out.count = twoPoints ? 2 : 1;
  if (!twoPoints) out.points[0] = held;
  if (reacts) {
    const float rebound = plCollisionMaterial::CombineFactors(material->rebound, surface.rebound);
    const float friction = plCollisionMaterial::CombineFactors(material->friction, surface.friction);
    const mlVector3D& gravity = plCollisionManager::GetGravityAccelerationPerFrame();
    const auto stop = [&](const mlVector3D& at, const mlVector3D& along) {
      return body->GetBaseCollisionImpulse(at, along);
    };
    const auto rub = [&](const mlVector3D& at, float j, float mu) { return body->GetFrictionForce(at, normal, j, mu); };
    // The contact point stops, this frame's gravity included; the rebound answers only the approach the
    // body had before that gravity was added, so a body resting on the surface is not bounced by its own
    // weight and keeps no velocity into it. An approach whose rebound one frame of gravity would take back
    // is a body coming to rest, not a bounce. A surface that falls too shares that gravity.
    const mlVector3D fallen = surfaceFalls ? mlVector3DZero : gravity;
    const float stopping = stop(held, normal);
    const mlVector3D velocity = body->GetVelocity();
    body->SetVelocity(velocity - fallen);
    const float approach = stop(held, normal);
    const float approachSpeed = -(body->GetPointVelocityAtV(held) * normal);
    body->SetVelocity(velocity);
    const bool bounces = rebound * approachSpeed > std::fabs(gravity * normal);
    out.impulse = stopping + (bounces ? approach * rebound : 0.0f);
    // Friction holds this frame's gravity along the surface too, so a body resting on a slope stays. Of two
    // points, each takes half the push and its own friction against the sliding the other leaves.
    if (!twoPoints) {
      out.impulses[0] = normal * out.impulse;
      if (friction > 0.0f) out.impulses[0] += rub(held, out.impulse, friction);
    } else {
      const float half = 0.5f * out.impulse;
      const auto give = [&](const mlVector3D& push, const mlVector3D& at, float scale) {
        body->ApplyForceAt(push * scale, at);
        body->Integrate(1.0f);
      };
      out.impulses[0] = normal * half;
      out.impulses[1] = normal * half;
      if (friction > 0.0f) {
        give(out.impulses[1], out.points[1], 1.0f);
        out.impulses[0] += rub(out.points[0], half, friction);
        give(out.impulses[1], out.points[1], -1.0f);
        give(out.impulses[0], out.points[0], 1.0f);
        out.impulses[1] += rub(out.points[1], half, friction);
        give(out.impulses[0], out.points[0], -1.0f);
      }
    }
  }
  if (body != nullptr) body->SetVelocity(savedVelocity);
}

void plCollisionEntity::PushOut(const mlVector3D& contact, const mlVector3D& normal, float depth) {
  // Inside a pair pass the manager only asks how far the scene pushes the entity back, and takes the move
  // back again: a turn would outlast it.
  if (body == nullptr || g_collisionManagerPairTestLoop) {
    Translate(normal * depth);
    return;
  }
  const float inverseMass = 1.0f / body->GetMass();
  mlVector3D k = normal * inverseMass;
  body->AddRotationalInertia(k, contact, normal);
  const float resistance = k * normal;
  const float turning = resistance - inverseMass;
  const mlVector3D centre = body->GetCenterOfMass();
  mlVector3D axis = mlVectorCross(contact - centre, normal);
  const float lever = axis.Magnitude();
  if (!(turning > 0.0f) || !axis.NormaliseSafe()) {
    Translate(normal * depth);
    return;
  }
  // The push of depth / resistance at the contact: the centre of mass rises by its share, and the body
  // turns by the rest about the axis square to the lever and the normal.
  mlQuaternion turn;
  turn.SetRotationAxisAndAngle(axis, depth * turning / (resistance * lever));
  mlQuaternion orientation = turn * body->GetOrientation();
  orientation.Normalise();
  const mlVector3D position = body->GetPosition();
  body->SetOrientation(orientation);
  const mlVector3D turned = centre - turn.TransformVector(centre - position);
  Translate(turned + normal * (depth * inverseMass / resistance) - position);
  modelPath->GetModelT1()->TransformFrom(body->GetMatrix(), 1.0f, *modelPath->GetSourceModel());
}
