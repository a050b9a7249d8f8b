// A view's scene camera. It does not move by itself: every frame it updates the camera scripts registered
// with it, blends their outputs by weight, keeps the result out of walls, water and lava and places itself
// there. It owns its scripts.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_Camera.h"

class gmCameraScript;
class gmCreatureBase;

// The orientation whose rows are forward (the direction normalised), side (up x forward) and top
// (forward x side); a side or top that cannot be normalised falls back to (0, 0, 1).
mlQuaternion CalcCameraOrientation(const mlVector3D& direction, const mlVector3D& up);

class gmCamera : public gxCamera {
 public:
  enum CameraEffect : int { CameraEffect_None = 0 };
  static constexpr int c_maxScripts = 32;
  // The clipped point is lifted this far along +Z off what it hit.
  static constexpr float s_extraDistanceFromCollisionFudge = 0.25f;
  // Settling eases out by this part of the gap a frame, and in by half of it.
  static constexpr float c_letOutFactor = 0.0666667f;
  static constexpr float c_pullInFactor = 0.5f;
  static constexpr float c_settledDistance = 0.001f;
  // Never below water or lava by less than this.
  static constexpr float c_minHeightAboveWater = 1.0f;

  explicit gmCamera(int playerIndex);
  ~gmCamera() override;

  // A 33rd script is not registered (and not owned).
  void RegisterScript(gmCameraScript* script);
  // Puts `replacement` in the place of the registered `script`, which is deleted; false (nothing changed)
  // when `script` is not registered.
  bool ReplaceScript(gmCameraScript* script, gmCameraScript* replacement);
  int GetScriptCount() const { return m_scriptCount; }
  gmCameraScript* GetScript(int index) const { return m_scripts[index]; }

  // The blend of the active scripts.
  virtual void UpdateScripts(float dt);
  virtual int Effect(CameraEffect effect);

  // The next update jumps instead of smoothing.
  void Teleport();
  bool IsTeleportPending() const { return m_teleportPending; }
  gmCreatureBase* GetTarget() const { return m_target; }
  void SetTarget(gmCreatureBase* target) { m_target = target; }
  int GetPlayerIndex() const { return m_playerIndex; }
  // The blended field of view as the scripts gave it, before the widescreen widening (90 until the first
  // blend).
  float GetFieldOfViewBeforeWidescreen() const { return m_fieldOfViewBeforeWidescreen; }
  const mlVector3D& GetLastBlendedFocus() const { return m_lastBlendedFocus; }
  float GetSmoothedClipDistance() const { return m_smoothedClipDistance; }
  bool IsRetracted() const { return m_retracted; }
  bool IsSettling() const { return m_settling; }
  // Where the node stands; zero without a transform.
  mlVector3D GetWorldPosition() const;

  static void CollisionSceneClippingOn(bool clip) { s_clipToCollisionScene = clip; }
  static void CollisionSceneRetractionOn(float distance) { s_minCollisionDistanceForRetraction = distance; }

  // Keeps the line from clipOrigin to position out of the scene, and position above water and lava.
  void ClipToCollisionScene(mlVector3D& position, mlVector3D& clipOrigin);

  static bool s_clipToCollisionScene;
  static float s_minCollisionDistanceForRetraction;

 private:
  void ClipToWaterAndLava(mlVector3D& position) const;

  int m_playerIndex;
  gmCameraScript* m_scripts[c_maxScripts] = {};
  int m_scriptCount = 0;
  mlVector3D m_lastBlendedFocus = mlVector3DZero;
  float m_smoothedClipDistance = 0.0f;
  float m_fieldOfViewBeforeWidescreen = 90.0f;
  gmCreatureBase* m_target = nullptr;
  bool m_retracted = false;
  bool m_settling = false;
  bool m_teleportPending = false;
};
