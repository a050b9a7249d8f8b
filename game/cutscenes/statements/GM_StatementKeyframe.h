// "keyframe actor key [timeToTake seconds]": moves the named actor to the named keyframe. The camera
// glides there over the time (a time of 0 cuts); the player robot jumps there. Keyframe data relative to
// the reference object is turned into world space first.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"

class gmCutSceneNamedKeyframe;

class gmStatementKeyframe : public gmCutSceneStatementBase {
 public:
  gmStatementKeyframe() : gmCutSceneStatementBase(Type_Keyframe) {}

  float Update(float timeStep) override;
  void Reset() override;
  float GetTotalTime() const override { return m_time; }
  void SetTotalTime(float seconds) override { m_time = seconds; }
  // Reading resolves the keyframe by name; an unknown one leaves a statement that ends at once.
  void Serialise(pkSerialiser& serialiser) override;
  // The actor and the keyframe must be declared before the line: either unknown is a compile message.
  bool LoadSource(const std::vector<std::string>& words) override;
  void SaveSource(pkSerialiser& serialiser) override;

  const gmCutSceneNamedKeyframe* GetKeyframe() const { return m_keyframe; }
  const std::string& GetActorName() const { return m_actorName; }

 private:
  static constexpr int c_notStarted = 4;

  void Start();

  std::string m_actorName;
  std::string m_keyframeName;  // kept for writing the script back
  const gmCutSceneNamedKeyframe* m_keyframe = nullptr;
  float m_time = 0.0f;
  float m_elapsed = 0.0f;
  int m_mode = c_notStarted;
  mlVector3D m_targetPosition = mlVector3D(0.0f, 0.0f, 0.0f);
  mlQuaternion m_targetOrientation = mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
  float m_targetFov = 90.0f;
};
