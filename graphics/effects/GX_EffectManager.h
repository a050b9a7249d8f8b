// Keeps the effects that advance once per game frame, records per scene display how its camera moved since
// the previous frame (for motion-blurred particles) and holds the slots of the effect display lists.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class gxSceneDisplay;
class gxxEffectBase;

class gxxEffectManager {
 public:
  // An effect display list: draws the effects routed to it, in two operations. No list is made in this
  // program, so every slot stays empty and groups draw their effects themselves.
  class DisplayList {
   public:
    virtual ~DisplayList() = default;
    virtual void RenderFirst() = 0;
    virtual void RenderSecond() = 0;
  };

  // One per scene display that asked for camera deltas.
  class DisplayInstance {
   public:
    DisplayInstance() {}
    // Brings the record to the display's current frame with the camera matrix of that frame.
    void Update(const mlMatrix3x4& newCamera);

    const gxSceneDisplay* sceneDisplay;
    int frame;
    // The camera node's own matrix at `frame`.
    mlMatrix3x4 cameraMatrix;
    mlVector3D cameraDeltaLinear;
    mlVector3D cameraDeltaAngular;
  };

  static constexpr int kDisplayInstanceCount = 4;
  static constexpr int kDisplayListCount = 8;
  static constexpr int kDefaultDisplayListCount = 16;
  static constexpr int kUpdateListCapacity = 256;
  static constexpr int kPendingListCapacity = 32;

  // Empty lists (capacities reserved), update through the scene tree allowed, no display instances, empty
  // display-list slots, every default display-list index -1, display-list mode 0. Also makes the effect
  // node classes known to the scene's node factory.
  static void Startup();
  // Frees the lists' storage; the effects themselves are not touched.
  static void Shutdown();
  // Stores the time step for every effect, then updates each effect of the list in order with the list
  // locked: changes made meanwhile wait in the pending lists until the walk ends.
  static void Update(float timeStep);
  static void AddToUpdateList(gxxEffectBase* effect);
  static void RemoveFromUpdateList(gxxEffectBase* effect);
  // Applies the pending additions, then the pending removals, and unlocks.
  static void UnlockUpdateList();
  static void SetAllowUpdateViaSceneTree(bool allow) { s_allowUpdateViaSceneTree = allow; }
  static bool GetAllowUpdateViaSceneTree() { return s_allowUpdateViaSceneTree; }
  // The display's record, taken (a fifth display restarts the table at record 0) or brought up to date.
  static DisplayInstance* GetCurrentDisplayInstance(const gxSceneDisplay* display);
  // Both drawing operations of each display list present, in slot order.
  static void RenderDisplayLists();

  static const std::vector<gxxEffectBase*>& GetUpdateList() { return s_effectGroupUpdateList; }
  static const std::vector<gxxEffectBase*>& GetPendingAdditions() { return s_effectGroupsPendingAdditionToUpdateList; }
  static const std::vector<gxxEffectBase*>& GetPendingRemovals() { return s_effectGroupsPendingRemovalFromUpdateList; }
  static bool IsUpdateListLocked() { return s_lockEffectGroupUpdateList; }
  static int GetDisplayInstanceCount() { return s_displayInstanceCount; }
  static DisplayInstance& GetDisplayInstance(int index) { return s_displayInstanceArray[index]; }
  static DisplayList* GetDisplayList(int slot) { return s_displayLists[slot]; }
  static int GetDefaultDisplayList(int pixelBlend) { return s_defaultDisplayLists[pixelBlend]; }
  static int GetDisplayListMode() { return s_displayListMode; }

 private:
  static std::vector<gxxEffectBase*> s_effectGroupUpdateList;
  static std::vector<gxxEffectBase*> s_effectGroupsPendingAdditionToUpdateList;
  static std::vector<gxxEffectBase*> s_effectGroupsPendingRemovalFromUpdateList;
  static bool s_lockEffectGroupUpdateList;
  static bool s_allowUpdateViaSceneTree;
  static DisplayInstance s_displayInstanceArray[kDisplayInstanceCount];
  static int s_displayInstanceCount;
  static DisplayList* s_displayLists[kDisplayListCount];
  static int s_defaultDisplayLists[kDefaultDisplayListCount];
  static int s_displayListMode;
};
