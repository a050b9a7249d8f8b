/*
 * Advances the registered effects and keeps a small table of camera movement per scene display.
 * Update locks the list while it walks it, so additions and removals requested by a running effect
 * go to two pending lists, which UnlockUpdateList merges at the end. The state is static and
 * shared by all callers: Startup has to reset it before use, and Shutdown gives back only the
 * vectors' storage. Camera records are refreshed on demand, when a display is first asked about in
 * a new frame.
 */
#include "graphics/effects/GX_EffectManager.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/effects/GX_EffectBase.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_ParticleEmitterBallistic.h"
#include "graphics/effects/GX_SplineNode.h"
#include "graphics/effects/GX_Sprite.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"

#include <algorithm>

namespace {

// Appends the effect unless the list holds it already.
void AddOnce(std::vector<gxxEffectBase*>& list, gxxEffectBase* effect) {
  if (std::find(list.begin(), list.end(), effect) == list.end()) list.push_back(effect);
}

// Erases the first occurrence, keeping the order of the rest.
void RemoveFirst(std::vector<gxxEffectBase*>& list, gxxEffectBase* effect) {
  auto found = std::find(list.begin(), list.end(), effect);
  if (found != list.end()) list.erase(found);
}

// The matrix of the display's camera node's own transform (the identity without a camera or transform).
mlMatrix3x4 CameraMatrix(const gxSceneDisplay* display) {
  const gxCamera* camera = display->GetCamera();
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetMatrix() : mlMatrix3x4Identity;
}

}  // namespace

// The pointers are borrowed: nothing here deletes an effect, so a listed effect has to outlive its
// entry.
std::vector<gxxEffectBase*> gxxEffectManager::s_effectGroupUpdateList;
std::vector<gxxEffectBase*> gxxEffectManager::s_effectGroupsPendingAdditionToUpdateList;
std::vector<gxxEffectBase*> gxxEffectManager::s_effectGroupsPendingRemovalFromUpdateList;
bool gxxEffectManager::s_lockEffectGroupUpdateList = false;
bool gxxEffectManager::s_allowUpdateViaSceneTree = true;
gxxEffectManager::DisplayInstance gxxEffectManager::s_displayInstanceArray[kDisplayInstanceCount];
int gxxEffectManager::s_displayInstanceCount = 0;
gxxEffectManager::DisplayList* gxxEffectManager::s_displayLists[kDisplayListCount] = {};
// All sixteen entries are spelled out because omitted ones would become 0, which is a valid slot
// index, instead of -1.
int gxxEffectManager::s_defaultDisplayLists[kDefaultDisplayListCount] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                                         -1, -1, -1, -1, -1, -1, -1, -1};
int gxxEffectManager::s_displayListMode = 0;

void gxxEffectManager::Startup() {
  gxxEffectGroupMaker::LinkMe();
  gxxSplineNodeMaker::LinkMe();
  gxxParticleEmitterBase::LinkMe();
  gxxParticleEmitterBallistic::LinkMe();
  gxxSprite::LinkMe();
  s_effectGroupUpdateList.clear();
  s_effectGroupsPendingAdditionToUpdateList.clear();
  s_effectGroupsPendingRemovalFromUpdateList.clear();
  s_allowUpdateViaSceneTree = true;
  s_displayInstanceCount = 0;
  s_lockEffectGroupUpdateList = false;
  s_effectGroupUpdateList.reserve(kUpdateListCapacity);
  s_effectGroupsPendingAdditionToUpdateList.reserve(kPendingListCapacity);
  s_effectGroupsPendingRemovalFromUpdateList.reserve(kPendingListCapacity);
  std::fill(std::begin(s_displayLists), std::end(s_displayLists), nullptr);
  std::fill(std::begin(s_defaultDisplayLists), std::end(s_defaultDisplayLists), -1);
  s_displayListMode = 0;
}

void gxxEffectManager::Shutdown() {
  // Swapping with an empty temporary releases the capacity as well; clear() alone would keep it.
  std::vector<gxxEffectBase*>().swap(s_effectGroupUpdateList);
  std::vector<gxxEffectBase*>().swap(s_effectGroupsPendingAdditionToUpdateList);
  std::vector<gxxEffectBase*>().swap(s_effectGroupsPendingRemovalFromUpdateList);
}

void gxxEffectManager::Update(float timeStep) {
  // Stored before the empty check, so the new step is in place even when no effect is listed.
  gxxEffectBase::s_timeStep = timeStep;
  if (s_effectGroupUpdateList.empty()) return;
  s_lockEffectGroupUpdateList = true;
  // Indexed: the list does not change while locked, and an index stays valid whatever an update does.
  for (std::size_t i = 0; i < s_effectGroupUpdateList.size(); ++i) {
    gxxEffectBase* effect = s_effectGroupUpdateList[i];
    // The root flag is one static shared by all effects, so it is set afresh before each update.
    // An effect not rendered in world space counts as root; a world-space one does so only without
    // a group or with a root-level group.
    if (!effect->RenderInWorldSpace()) {
      gxxEffectBase::s_isRootLevel = true;
    } else {
      const gxxEffectGroup* group = effect->GetGroup();
      gxxEffectBase::s_isRootLevel = group == nullptr || group->IsRootLevel();
    }
    effect->Update();
  }
  UnlockUpdateList();
}

// While the list is locked the latest request wins: adding cancels a pending removal and the other
// way round, so an effect waits in at most one pending list. An effect removed and added again
// during one walk keeps its place, as AddOnce then finds it still listed.
void gxxEffectManager::AddToUpdateList(gxxEffectBase* effect) {
  if (!s_lockEffectGroupUpdateList) {
    AddOnce(s_effectGroupUpdateList, effect);
    return;
  }
  RemoveFirst(s_effectGroupsPendingRemovalFromUpdateList, effect);
  AddOnce(s_effectGroupsPendingAdditionToUpdateList, effect);
}

void gxxEffectManager::RemoveFromUpdateList(gxxEffectBase* effect) {
  if (!s_lockEffectGroupUpdateList) {
    RemoveFirst(s_effectGroupUpdateList, effect);
    return;
  }
  // The effect stays in the main list until the unlock, so a walk that has not reached it yet
  // still updates it.
  AddOnce(s_effectGroupsPendingRemovalFromUpdateList, effect);
  RemoveFirst(s_effectGroupsPendingAdditionToUpdateList, effect);
}

void gxxEffectManager::UnlockUpdateList() {
  for (gxxEffectBase* effect : s_effectGroupsPendingAdditionToUpdateList) AddOnce(s_effectGroupUpdateList, effect);
  s_effectGroupsPendingAdditionToUpdateList.clear();
  for (gxxEffectBase* effect : s_effectGroupsPendingRemovalFromUpdateList) RemoveFirst(s_effectGroupUpdateList, effect);
  s_lockEffectGroupUpdateList = false;
  s_effectGroupsPendingRemovalFromUpdateList.clear();
}

gxxEffectManager::DisplayInstance* gxxEffectManager::GetCurrentDisplayInstance(const gxSceneDisplay* display) {
  for (int i = 0; i < s_displayInstanceCount; ++i) {
    DisplayInstance& record = s_displayInstanceArray[i];
    if (record.sceneDisplay != display) continue;
    // Refreshed at most once per frame: a second call in the same frame must not compare the
    // camera with itself, which would wipe out the linear delta.
    if (record.frame != display->GetCurrentFrame()) record.Update(CameraMatrix(display));
    return &record;
  }
  // A fifth display restarts the table: it takes record 0.
  if (s_displayInstanceCount == kDisplayInstanceCount) s_displayInstanceCount = 0;
  // After a restart the count is 1, so records 1 to 3 are no longer searched, and their displays
  // take new records when next asked for. Returned pointers refer to these reused slots and should
  // not be kept.
  DisplayInstance& record = s_displayInstanceArray[s_displayInstanceCount++];
  record.frame = display->GetCurrentFrame();
  record.cameraMatrix = CameraMatrix(display);
  record.sceneDisplay = display;
  return &record;
}

void gxxEffectManager::RenderDisplayLists() {
  for (DisplayList* list : s_displayLists) {
    if (list == nullptr) continue;
    list->RenderFirst();
    list->RenderSecond();
  }
}

void gxxEffectManager::DisplayInstance::Update(const mlMatrix3x4& newCamera) {
  // A reference, not a copy: cameraMatrix may be overwritten only after both deltas are computed.
  const mlMatrix3x4& old = cameraMatrix;
  frame = sceneDisplay->GetCurrentFrame();
  cameraDeltaLinear = newCamera.row3 - old.row3;
  // Each component is the dot product of a new axis with a different old one, close to the turn in
  // radians when it is small. With an identity old matrix and a new row0 of (0.995, 0.0998, 0),
  // the third component is 0.0998, the sine of 0.1.
  const mlVector3D angular(newCamera.row1 * old.row2, newCamera.row2 * old.row0, newCamera.row0 * old.row1);
  cameraDeltaAngular = newCamera.TransformVector(angular);
  cameraMatrix = newCamera;
}
