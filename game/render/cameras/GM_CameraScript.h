// The base of every camera script: the outputs the camera blends (position, clip origin, up, focus, field of
// view, motion blur), the blend weight with its smoothstep tween on the camera clock, and the hooks that the
// scripts fill in. An additive script (the shake) is added on top of the blend with its own weight.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gxSceneNode;

class gmCameraScript {
 public:
  gmCameraScript() = default;
  virtual ~gmCameraScript() = default;
  gmCameraScript(const gmCameraScript&) = delete;
  gmCameraScript& operator=(const gmCameraScript&) = delete;

  // The main hook, with the camera as it stands.
  virtual void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                        float cameraFieldOfView);
  // The hook of the scripts that follow the last blended focus.
  virtual void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlVector3D& lastBlendedFocus,
                        float cameraFieldOfView);
  virtual void UpdateCameraBookmarks(float dt);
  virtual void SetActive(bool active);
  virtual void SetTarget(gmCreatureBase* creature, gxSceneNode* node);
  virtual void SetOffsetFromTarget(const mlVector3D& offset);
  virtual mlVector3D GetOffsetFromTarget() const;

  // Stops any running tween.
  void SetWeight(float weight);
  // From the current weight to `targetWeight` over `duration` seconds of the camera clock.
  void Tween(float targetWeight, float duration);
  // Takes over from `from` (may be null) without moving the picture: both tweens complete next update.
  void SeamlessScriptSwitch(gmCameraScript* from);
  // The tween, then both hooks; called by the camera for every active script.
  void Update(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
              const mlVector3D& lastBlendedFocus, float cameraFieldOfView);

  bool IsActive() const { return m_active; }
  bool IsJustActivated() const { return m_justActivated; }
  bool IsAdditive() const { return m_additive; }
  bool IsTweening() const { return m_tweening; }
  // Fading out: a tween runs towards a weight of 0 or less.
  bool IsFadingOut() const { return m_tweening && m_tweenTargetWeight <= 0.0f; }
  float GetWeight() const { return m_weight; }
  float GetTweenTargetWeight() const { return m_tweenTargetWeight; }
  float GetTweenElapsed() const { return m_tweenElapsed; }

  float GetFieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
  const mlVector3D& GetPosition() const { return m_position; }
  void SetPosition(const mlVector3D& position) { m_position = position; }
  const mlVector3D& GetClipOrigin() const { return m_clipOrigin; }
  void SetClipOrigin(const mlVector3D& origin) { m_clipOrigin = origin; }
  const mlVector3D& GetUpVector() const { return m_upVector; }
  void SetUpVector(const mlVector3D& up) { m_upVector = up; }
  const mlVector3D& GetFocusPoint() const { return m_focusPoint; }
  void SetFocusPoint(const mlVector3D& focus) { m_focusPoint = focus; }
  float GetMotionBlurWeight() const { return m_motionBlurWeight; }
  void SetMotionBlurWeight(float weight) { m_motionBlurWeight = weight; }

  // The camera clock's step: the game's frame time step times its third time-scale factor (the step of
  // the localisation without a game). Zero while the game is paused.
  static float CameraClockStep();

 protected:
  void SetAdditive(bool additive) { m_additive = additive; }

  bool m_justActivated = false;
  float m_fieldOfView = 90.0f;
  mlVector3D m_position = mlVector3DZero;
  mlVector3D m_clipOrigin = mlVector3DZero;
  mlVector3D m_upVector = mlVector3D(0.0f, 0.0f, 1.0f);
  mlVector3D m_focusPoint = mlVector3D(1.0f, 0.0f, 0.0f);
  float m_motionBlurWeight = 0.3f;
  float m_weight = 0.0f;
  float m_tweenDuration = 0.0f;
  float m_tweenElapsed = 0.0f;
  float m_tweenStartWeight = 1.0f;
  float m_tweenTargetWeight = 1.0f;
  bool m_active = true;
  bool m_tweening = false;
  bool m_additive = false;
};
