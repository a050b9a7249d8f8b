/*
 * Answers collision queries against objects that can be added, switched on and switched off while
 * the program runs. Active objects occupy the first activeCount entries of the cull data, and
 * object and entry point at each other. A query first lets CreateCandidateArray collect the
 * objects near its path in the x-y plane, then tests their world models exactly and keeps the best
 * contact. The candidate array is shared by all queries of one database, so its content lasts only
 * until the next query.
 */
#include "collision/PL_CollisionSceneDynamic.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelMeshGeneric.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDynamic_MessageHandler.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "collision/PL_CollisionSceneRender.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionTestCase.h"
#include "collision/PL_CollisionTriangle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kDynamicMaterialName = "Dynamic";
// This value serves as both the type attributes, which scene queries are matched against, and the
// surface type.
constexpr int kDynamicSceneType = 0x09000000;
// The initial mask range and its cells.
constexpr float kInitialMaskLow = -2000.0f;
constexpr float kInitialMaskHigh = 2000.0f;
constexpr float kMaskCells = 32.0f;
// The last cell a coordinate may fall into (bit 31 is never set).
constexpr float kLastMaskCell = 30.9f;
// The candidate radius of a ray.
constexpr float kRayRadius = 0.01f;
// Below this squared x-y length a query does not move across the mask.
constexpr float kStillInPlane = 1e-6f;

// Sets one bit for each cell the span touches. With the initial range a cell is 4000 / 32 = 125
// wide, so -100 to 100 gives 15.2 and 16.8, cells 15 and 16, and mask 0x18000. Values outside the
// range are clamped to the first or last usable cell, so distant objects still share a bit with
// queries out there. Low must not exceed high.
unsigned int plCollisionSceneDynamic_Mask(float low, float high, float lowest, float inverseCell) {
  const int first = static_cast<int>(std::clamp((low - lowest) * inverseCell, 0.0f, kLastMaskCell));
  const int last = static_cast<int>(std::clamp((high - lowest) * inverseCell, 0.0f, kLastMaskCell));
  unsigned int mask = 1u << first;
  for (int bit = first + 1; bit <= last; ++bit) mask |= 1u << bit;
  return mask;
}

bool plCollisionSceneDynamic_IsMesh(const plCollisionModel& model) {
  const int type = model.GetType();
  return type == plCollisionModel::kTypeMesh || type == plCollisionModel::kTypeMeshAxisAligned;
}

}  // namespace

float plCollisionSceneDynamic::s_maskMinX = kInitialMaskLow;
float plCollisionSceneDynamic::s_maskMaxX = kInitialMaskHigh;
float plCollisionSceneDynamic::s_maskMinY = kInitialMaskLow;
float plCollisionSceneDynamic::s_maskMaxY = kInitialMaskHigh;
float plCollisionSceneDynamic::s_maskInvCellX = kMaskCells / (kInitialMaskHigh - kInitialMaskLow);
float plCollisionSceneDynamic::s_maskInvCellY = kMaskCells / (kInitialMaskHigh - kInitialMaskLow);
bool plCollisionSceneDynamic::s_enableRenderAsSolidGeo = false;

// A negative capacity counts as 0. When growth is off, the capacity is the limit on objects;
// otherwise it is only the room reserved at the start.
plCollisionSceneDynamic::plCollisionSceneDynamic(int objectCapacity, bool canGrow)
    : activeCount(0), growable(canGrow), capacity(std::max(objectCapacity, 0)) {
  objects.reserve(static_cast<std::size_t>(capacity));
  cullData.reserve(static_cast<std::size_t>(capacity));
  candidates.reserve(static_cast<std::size_t>(capacity));
  // The scene's material list owns this material, which is why the destructor leaves it alone.
  material = plCollisionScene::CreateSceneMaterial(kDynamicMaterialName);
  material->SetTypeAttributes(kDynamicSceneType);
  material->surfaceType = kDynamicSceneType;
}

plCollisionSceneDynamic::~plCollisionSceneDynamic() {
  for (plCollisionSceneDynamic_Object* object : objects) delete object;
}

// The range is shared by all databases of this type, and each highest value must differ from its
// lowest because the width is a divisor. No stored mask is recomputed here, and masks can be
// compared only if they were made with the same range.
void plCollisionSceneDynamic::SetMaskRange(float lowestX, float highestX, float lowestY, float highestY) {
  s_maskMinX = lowestX;
  s_maskMaxX = highestX;
  s_maskMinY = lowestY;
  s_maskMaxY = highestY;
  s_maskInvCellX = kMaskCells / (highestX - lowestX);
  s_maskInvCellY = kMaskCells / (highestY - lowestY);
}

unsigned int plCollisionSceneDynamic::MaskX(float low, float high) {
  return plCollisionSceneDynamic_Mask(low, high, s_maskMinX, s_maskInvCellX);
}

unsigned int plCollisionSceneDynamic::MaskY(float low, float high) {
  return plCollisionSceneDynamic_Mask(low, high, s_maskMinY, s_maskInvCellY);
}

// Each object gets one cull entry and one candidate slot, whether active or not, so activating all
// objects or finding all of them in a query cannot run past either array.
plCollisionSceneDynamic_Object* plCollisionSceneDynamic::AddObject(plCollisionSceneDynamic_Object* object) {
  const plCollisionSceneDynamic_CullData* before = cullData.data();
  objects.push_back(object);
  cullData.emplace_back();
  candidates.push_back(nullptr);
  // Growing may have moved the cull data: the active objects follow their entries.
  if (cullData.data() != before) {
    for (int i = 0; i < activeCount; ++i) cullData[static_cast<std::size_t>(i)].object->cullData = &cullData[i];
  }
  return object;
}

plCollisionSceneDynamic_Object* plCollisionSceneDynamic::CreateObject(const plCollisionModel& model,
                                                                      plCollisionMaterial* objectMaterial,
                                                                      bool active) {
  // The caller must expect null when a fixed capacity is used up.
  if (!growable && GetObjectCount() >= capacity) return nullptr;
  auto* object = new plCollisionSceneDynamic_Object(this);
  // Both models are copies, so the given model stays with the caller, and the local and world
  // forms can differ.
  object->localModel = model.CreateCopy();
  object->worldModel = model.CreateCopy();
  object->material = objectMaterial != nullptr ? objectMaterial : material;
  // The object is added first because activation needs a free cull entry.
  AddObject(object)->SetActive(active);
  return object;
}

// No model is set here. One must be supplied before the object becomes active, since the queries
// use the world model without a null check.
plCollisionSceneDynamic_Object* plCollisionSceneDynamic::CreateEmptyObject() {
  if (!growable && GetObjectCount() >= capacity) return nullptr;
  return AddObject(new plCollisionSceneDynamic_Object(this));
}

// Takes the first entry after the active ones. The object must have been added and must not be
// active already, or it would hold two entries. Both links are set before UpdateCullData runs, so
// it can reach its entry.
void plCollisionSceneDynamic::AddCullData(plCollisionSceneDynamic_Object* object) {
  plCollisionSceneDynamic_CullData& entry = cullData[static_cast<std::size_t>(activeCount++)];
  entry.object = object;
  object->cullData = &entry;
  object->UpdateCullData();
}

// Fills the gap with the last active entry so that the active ones stay contiguous. With three
// active, removing entry 0 copies entry 2 into it and points that object at entry 0. The order of
// active objects therefore changes. The object must hold an entry.
void plCollisionSceneDynamic::RemoveCullData(plCollisionSceneDynamic_Object* object) {
  --activeCount;
  plCollisionSceneDynamic_CullData& last = cullData[static_cast<std::size_t>(activeCount)];
  if (object->cullData != &last) {
    *object->cullData = last;
    object->cullData->object->cullData = object->cullData;
  }
  object->cullData = nullptr;
}

// Collects active objects whose circle in the x-y plane comes within r of the segment from a to b.
// Height is ignored, so a candidate may still lie far above or below; the exact tests decide that.
int plCollisionSceneDynamic::CreateCandidateArray(const mlVector3D& a, const mlVector3D& b, float r) {
  int count = 0;
  if (activeCount == 0) return 0;
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  const unsigned int columns = MaskX(std::min(a.x, b.x) - r, std::max(a.x, b.x) + r);
  const unsigned int rows = MaskY(std::min(a.y, b.y) - r, std::max(a.y, b.y) + r);
  for (int i = 0; i < activeCount; ++i) {
    const plCollisionSceneDynamic_CullData& entry = cullData[static_cast<std::size_t>(i)];
    // Without a common column or a common row the two cannot meet, which skips most of the
    // arithmetic for distant objects.
    if ((entry.columnMask & columns) == 0 || (entry.rowMask & rows) == 0) continue;
    const plCollisionMaterial* objectMaterial = entry.object->material;
    if (objectMaterial != nullptr && (objectMaterial->surfaceType & plCollisionScene::s_geometryIgnoreMask) != 0)
      continue;
    const float wx = a.x - entry.centreX;
    const float wy = a.y - entry.centreY;
    const float w2 = wx * wx + wy * wy;
    const float R = r + entry.reach;
    bool candidate;
    // The quadratic below divides by the squared length in effect, so a query that hardly moves in
    // the plane is treated as a point inside a circle.
    if (len2 < kStillInPlane) {
      candidate = w2 <= R * R;
    } else {
      const float length = std::sqrt(len2);
      const float outer = R + length;
      // From a, the path reaches no farther than its length plus R, so a centre beyond that is out
      // before any root is taken.
      if (w2 > outer * outer) continue;
      const float p = 2.0f * (wx * dx + wy * dy);
      // Discriminant of the equation for the path crossing the circle of radius R. From (0,0) to
      // (10,0) with centre (5,3) and R = 4, p is -100 and q is 10000 - 400 * 18 = 2800. The
      // crossings are at about 0.24 and 0.76 of the path.
      const float q = p * p - 4.0f * len2 * (w2 - R * R);
      // The path meets the circle if the first crossing is not after the end and the second is not
      // before the start. Both sides are multiplied out to avoid a division.
      candidate = q >= 0.0f && -p - std::sqrt(q) <= 2.0f * len2 && p <= std::sqrt(q);
    }
    if (candidate) candidates[static_cast<std::size_t>(count++)] = entry.object;
  }
  return count;
}

// Takes a contact that is earlier, or as early and at least as deep, so on a full tie the later
// candidate wins. Contacts whose normal points too far along the up vector are refused; with the
// default limit of 1.01 no unit normal is.
bool plCollisionSceneDynamic::TakeContact(plCollisionResult& result, const plCollisionResult& contact,
                                          const plCollisionSceneDynamic_Object& object) const {
  if (contact.time > result.time) return false;
  if (contact.time == result.time && contact.depth < result.depth) return false;
  if (contact.normal * plCollisionScene::s_upVector > plCollisionScene::s_maxCosAngleToUp) return false;
  result.SetContact(contact.time, contact.depth, contact.point, contact.normal);
  result.material = object.material;
  // The cast is needed because user data is a pointer to non-const; it lets the caller get back to
  // the object.
  result.userData = const_cast<plCollisionSceneDynamic_Object*>(&object);
  return true;
}

void plCollisionSceneDynamic::TestRay(plCollisionResult& result, const mlVector3D& a, const mlVector3D& b) {
  const int count = CreateCandidateArray(a, b, kRayRadius);
  for (int i = 0; i < count; ++i) {
    plCollisionSceneDynamic_Object* object = candidates[static_cast<std::size_t>(i)];
    float t = plCollisionResult::kNoContact;
    mlVector3D normal;
    // A hit must be strictly earlier than the one held, so on a tie the first stays. Rays do not
    // go through TakeContact, so the limit on the angle to the up vector does not apply to them.
    if (!object->worldModel->TestLine(t, normal, a, b) || !(t < result.time)) continue;
    result.SetContact(t, 0.0f, a + (b - a) * t, normal);
    result.material = object->material;
    result.userData = object;
  }
}

void plCollisionSceneDynamic::TestCylinder(plCollisionResult& result, const mlVector3D& a, const mlVector3D& b,
                                           float radius) {
  const int count = CreateCandidateArray(a, b, radius);
  // Leaving here saves building the two spheres when nothing is near.
  if (count == 0) return;
  const plCollisionModelSphere start(a, radius);
  const plCollisionModelSphere end(b, radius);
  plCollisionTestCase test;
  for (int i = 0; i < count; ++i) {
    plCollisionSceneDynamic_Object* object = candidates[static_cast<std::size_t>(i)];
    if (!object->active) continue;
    int lastOutcode = 0;
    // The sphere moves from a to b while the object stands still, so its world model is passed for
    // both the start and the end.
    if (!test.Test(&start, &end, object->worldModel, object->worldModel, lastOutcode)) continue;
    TakeContact(result, test.GetResult(), *object);
  }
}

void plCollisionSceneDynamic::GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path) {
  const plCollisionModel* start = path.GetModelT0();
  const plCollisionModel* end = path.GetModelT1();
  const int count = CreateCandidateArray(start->GetCenter(), end->GetCenter(), end->GetRadius());
  plCollisionTestCase test;
  for (int i = 0; i < count; ++i) {
    plCollisionSceneDynamic_Object* object = candidates[static_cast<std::size_t>(i)];
    int lastOutcode = 0;
    if (!test.Test(start, end, object->worldModel, object->worldModel, lastOutcode)) continue;
    if (!TakeContact(result, test.GetResult(), *object)) continue;
    // The handler is called as soon as a contact is taken, with the result as it then stands. A
    // later candidate can still replace that contact, so one query may call several handlers.
    if (object->messageHandler != nullptr) object->messageHandler->HitObject(path, result);
  }
}

void plCollisionSceneDynamic::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& a,
                                                              const mlVector3D& b, float radius) {
  const int count = CreateCandidateArray(a, b, radius);
  for (int i = 0; i < count; ++i) {
    plCollisionSceneDynamic_Object* object = candidates[static_cast<std::size_t>(i)];
    const plCollisionModel& model = *object->worldModel;
    // Remembers where this object's triangles begin, so that the loop at the end marks only those.
    const int first = snapshot.triangleCount;
    if (plCollisionSceneDynamic_IsMesh(model)) {
      model.GetCollisionSnapshotSweptSphere(snapshot, a, b, radius);
    } else {
      float t;
      // The qualified call uses the base class test and bypasses any override, as a first check
      // before the model is added.
      if (!model.plCollisionModel::TestSweptSphere(t, a, b, radius)) continue;
      // If the snapshot does not take the model itself, the model adds its own collision data
      // instead.
      if (!snapshot.AddModel(&model, object->material, object))
        model.GetCollisionSnapshotSweptSphere(snapshot, a, b, radius);
    }
    for (int k = first; k < snapshot.triangleCount; ++k) {
      snapshot.triangles[k].material = object->material;
      snapshot.triangles[k].userData = object;
    }
  }
}

void plCollisionSceneDynamic::GetIntersectionPoints(plCollisionResult* results, int& count, int maximum,
                                                    const mlVector3D& centre, float radius) {
  // Equal end points give length 0, so the candidates are chosen by distance from the centre
  // alone.
  const int candidateCount = CreateCandidateArray(centre, centre, radius);
  for (int i = 0; i < candidateCount; ++i) {
    plCollisionSceneDynamic_Object* object = candidates[static_cast<std::size_t>(i)];
    if (!plCollisionSceneDynamic_IsMesh(*object->worldModel)) continue;
    // The cast relies on the type check above: both mesh types are handled as
    // plCollisionModelMeshGeneric.
    static_cast<const plCollisionModelMeshGeneric*>(object->worldModel)
        ->GetIntersectionPoints(results, count, maximum, centre, radius);
    for (int k = 0; k < count; ++k) {
      // The count runs on across objects, so only points without a material are filled in and
      // those already marked keep theirs.
      if (results[k].material == nullptr) results[k].material = object->material;
    }
  }
}

void plCollisionSceneDynamic::Render() {
  plCollisionSceneRender_SetWireFrameColor(gxColorWhite);
  for (plCollisionSceneDynamic_Object* object : objects) {
    // This loop visits all objects, not just the cull entries, so it must skip inactive ones and
    // those without a world model.
    if (!object->active || object->worldModel == nullptr) continue;
    if (s_enableRenderAsSolidGeo) {
      plRenderCollisionModel_AsSolidGeo(*object->worldModel, plColor_DefaultWireFrame);
    } else {
      plRenderCollisionModel_AsWireFrame(*object->worldModel, plColor_DefaultWireFrame);
    }
  }
}
