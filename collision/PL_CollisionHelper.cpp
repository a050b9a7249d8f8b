#include "collision/PL_CollisionHelper.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModel.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/support/QOR_FatalError.h"

namespace {

// A helper used against its set-up: one debug line naming the misuse, then the fatal error.
void plCollisionHelper_Check(bool ok, const char* misuse) {
  if (ok) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("plCollisionHelper: %s\n", misuse));
  qorFatalErrorMinimal();
}

}  // namespace

plCollisionHelper::plCollisionHelper()
    : entity(nullptr), material(nullptr), model(nullptr), eventHandler(nullptr), userData(nullptr), ownsModel(true) {}

plCollisionHelper::~plCollisionHelper() {
  Disable();
  if (ownsModel) delete model;
}

void plCollisionHelper::Setup(const plCollisionModel& source, plCollisionMaterial* newMaterial) {
  SetCollisionModel(source);
  material = newMaterial;
}

void plCollisionHelper::SetCollisionModel(const plCollisionModel& source) {
  // Re-fitting or replacing a shared model would change or delete what other helpers use.
  plCollisionHelper_Check(model == nullptr || ownsModel, "set up again while sharing its model");
  if (model == nullptr) {
    ownsModel = true;
    model = source.CreateCopy();
    modelPath.SetSourceModel(model);
    return;
  }
  if (model->GetType() == source.GetType()) {
    model->TransformFrom(mlMatrix3x4Identity, 1.0f, source);
    return;
  }
  // The path compares the new source with the old one, so the old model goes only after the path has
  // taken the new one.
  plCollisionModel* old = model;
  model = source.CreateCopy();
  modelPath.SetSourceModel(model);
  if (ownsModel) delete old;
}

void plCollisionHelper::SetupDontClone(plCollisionModel* shared, plCollisionMaterial* newMaterial) {
  ownsModel = false;
  model = shared;
  if (model != nullptr) modelPath.SetSourceModel(model);
  material = newMaterial;
}

void plCollisionHelper::Enable() {
  if (entity != nullptr) return;
  plCollisionHelper_Check(model != nullptr, "enabled without a model");
  entity = plCollisionManager::CreateCollisionEntity(&transform, &modelPath, material);
  entity->eventHandler = eventHandler;
  entity->userData = userData;
}

void plCollisionHelper::Disable() {
  if (entity == nullptr) return;
  plCollisionManager::DestroyCollisionEntity(entity);
  entity = nullptr;
}

void plCollisionHelper::SetEventHandler(plCollisionEntity_EventHandler* handler) {
  eventHandler = handler;
  if (entity != nullptr) entity->eventHandler = handler;
}

void plCollisionHelper::SetUserData(void* data) {
  userData = data;
  if (entity != nullptr) entity->userData = data;
}
