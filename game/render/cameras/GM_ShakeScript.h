// A view's camera shake: an additive camera script at weight 1 that moves the blended camera's position and
// focus by the same dying oscillation, so the camera shakes without turning. Shakes with the same parameters
// gather in one of eight records; each axis oscillates with its own period and decays each update. The
// controller rumbles with the strongest record.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/render/cameras/GM_CameraShakeParameters.h"
#include "game/render/cameras/GM_CameraScript.h"

class gmShakeScript : public gmCameraScript {
 public:
  static constexpr int c_maxRecords = 8;
  // Only a camera at the characters' standard field of view shakes.
  static constexpr float c_shakingFieldOfView = 55.0f;
  static constexpr float c_rumbleDivisor = 15.0f;
  // The meta-game state of a level being played.
  static constexpr int c_playingState = 1;

  struct ShakeRecord {
    gmCameraShakeParameters parameters;
    mlVector3D phase;
    mlVector3D amplitude;
  };

  gmShakeScript();
  ~gmShakeScript() override = default;

  // The shake script of view `view`; null without that view.
  static gmShakeScript* GetViewShakeScript(int view);

  // Adds the amplitude to the record of these parameters (a new one while fewer than eight are in use),
  // each component kept within the record's limit. A period component not above 0 is fatal.
  void AddShake(const mlVector3D& amplitude, const gmCameraShakeParameters& parameters);
  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;

  int GetRecordCount() const { return m_recordCount; }
  const ShakeRecord& GetRecord(int index) const { return m_records[index]; }
  // The rumble strength of the last update (the strongest record over its limit, over 15); the controller
  // rumbles with it only while a level is played. 0 when the last update shook nothing.
  float GetRumbleStrength() const { return m_rumbleStrength; }

 private:
  ShakeRecord m_records[c_maxRecords] = {};
  int m_recordCount = 0;
  float m_rumbleStrength = 0.0f;
};
