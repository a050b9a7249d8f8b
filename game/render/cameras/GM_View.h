// What one player sees: a viewport, a scene display with the game's display lists, the camera with one
// script of each camera-script type (where the type has one) and a shake script, and the player's HUD.
// Game code asks for a camera-script type through one of five view-controller slots (0 the highest
// priority, 4 the player's own); the view arbitrates once a frame and switches its camera to the winner.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCamera;
class gmCameraScript;
class gmCreatureBase;
class gmDisplayListManager;
class gmMorphonCreature;
class gmPlayerHUD;
class gmShakeScript;
class gxSceneDisplay;
class gxSceneNode;
class gxViewport;

class gmView {
 public:
  enum CameraScriptType : int {
    PunctuationOrbiting = 0,
    PunctuationLinearMovement = 1,
    PunctuationGizmiteDiscovery = 2,
    PunctuationCutScene = 3,
    ThirdPersonThree = 5,
    FirstPerson = 6,
    ThirdPersonCreature = 8,
    ThirdPersonBehind = 9,
    ThirdPersonOrbit = 10,
    ThirdPersonFixedOrbit = 11,
    ThirdPersonMultiplayer = 12,
    FixedLookat = 13,
    Fixed = 14,
    Glide = 15,
    JetPack = 16,
    Ragdoll = 17,
    ReverseRagdoll = 18,
    FerronisRagdoll = 19,
    TransformToVehicle = 20,
    Vehicle = 21,
    JetBike = 22,
    JetBikeSecond = 23,
    FusebondSequence = 24,
    WarpOutSequence = 25,
    Orbit = 26,
    NumCameraScriptTypes = 28,
  };
  static constexpr int c_slotCount = 5;
  static constexpr int c_noSlot = 5;
  static constexpr int c_baseSlot = 4;
  static constexpr float c_idleTweenTime = 1000000.0f;
  static constexpr float c_initialTweenTime = 100000.0f;
  // The pause that waits for a missing controller: nothing moves the camera meanwhile.
  static constexpr int c_controllerMissingPause = 3;
  // The device viewport's depth layer the view's scene is drawn on.
  static constexpr int c_sceneDepthLayer = 4;

  struct ViewControllerSlot {
    int requestedType = NumCameraScriptTypes;
    float tweenTime = c_initialTweenTime;
    float externalTweenTime = 0.0f;
    bool seamless = false;
    bool sceneCollisions = false;
    float retractionDistance = 0.0f;
    bool shakes = false;
    bool pending = false;
  };

  gmView(gxSceneNode* sceneRoot, int playerIndex);
  ~gmView();
  gmView(const gmView&) = delete;
  gmView& operator=(const gmView&) = delete;

  void Initialise();
  void ResetView();
  void SetRect(float left, float top, float right, float bottom);
  // The player's creature: the HUD's player and the camera's target.
  void RegisterPlayer(gmMorphonCreature* player);
  void ShowHUD(bool show, bool immediately);

  void SetCameraScriptType(int slot, CameraScriptType type, float tweenTime, bool seamless);
  void DisableViewController(int slot);
  void SetViewControllerShakes(int slot, bool shakes);
  void SetViewControllerExternalTween(int slot, float seconds);
  void EnableSceneCollisions(int slot, bool clip, float retractionDistance);
  // The script of `type`, or every script with NumCameraScriptTypes.
  void SetScriptTarget(gmCreatureBase* creature, gxSceneNode* node, CameraScriptType type);
  bool IsCameraScriptActive(CameraScriptType type) const;
  CameraScriptType GetCameraScriptType() const { return m_currentType; }

  void Update(float dt);
  // The scene, then the HUD over it.
  void Render();
  // The two halves: every view's scene is drawn before any HUD, which draws over the down-sampled picture.
  void RenderScene();
  void RenderHUD();

  gmCamera* GetCamera() const { return m_camera; }
  gxSceneDisplay* GetSceneDisplay() const { return m_sceneDisplay; }
  gxViewport* GetViewport() const { return m_viewport; }
  gmShakeScript* GetShakeScript() const { return m_shakeScript; }
  gmPlayerHUD* GetHUD() const { return m_hud; }
  gmCameraScript* GetScript(CameraScriptType type) const;
  const ViewControllerSlot& GetSlot(int slot) const { return m_slots[slot]; }
  int GetCurrentSlot() const { return m_currentSlot; }
  // Registers `script` with the camera (which takes it) as the script of `type`, deactivated, in the place
  // of the type's own script when it has one (that one is deleted); refused (and deleted) for no type.
  void InstallScript(CameraScriptType type, gmCameraScript* script);

 private:
  void SetCameraScriptType_Internal(CameraScriptType type, float tweenTime, bool seamless);
  void Register(CameraScriptType type, gmCameraScript* script);
  static bool ValidSlot(int slot) { return slot >= 0 && slot < c_slotCount; }

  gmCamera* m_camera = nullptr;
  gxSceneNode* m_sceneRoot = nullptr;
  gxViewport* m_viewport = nullptr;
  gxSceneDisplay* m_sceneDisplay = nullptr;
  gmDisplayListManager* m_displayListManager = nullptr;
  gmCameraScript* m_scripts[NumCameraScriptTypes] = {};
  gmShakeScript* m_shakeScript = nullptr;
  CameraScriptType m_currentType = NumCameraScriptTypes;
  ViewControllerSlot m_slots[c_slotCount];
  int m_currentSlot = c_noSlot;
  gmPlayerHUD* m_hud = nullptr;
};
