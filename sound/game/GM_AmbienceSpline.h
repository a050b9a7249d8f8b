// A sound spread along a path ("SplinePoints"): heard from the path's nearest point, widened into a sphere
// and played as a left and a right voice.
#pragma once
#include "sound/game/GM_Ambience.h"

#include <memory>
#include <vector>

class auSplinePositionBehaviour;
class auSpherePositionBehaviour;
class auSpreadPositionBehaviour;

class gmAmbienceSpline : public gmAmbience {
 public:
  static constexpr float kSpreadWidth = 1.0f;

  gmAmbienceSpline();
  ~gmAmbienceSpline() override;

  // `parameter` points at the sphere radius (float). A "SplinePoints" that is not a list of vectors is
  // fatal, naming the object.
  void Initialise(const dbObject* object, void* parameter) override;
  void Update(float dt) override;
  void Start() override;
  void Stop() override;
  void UpdateMasterVolume(float master) override;

  const std::vector<mlVector3D>& GetPoints() const { return m_points; }
  unsigned int GetVoice(int i) const { return m_voices[i]; }

 private:
  std::vector<mlVector3D> m_points;
  unsigned int m_voices[2] = {0, 0};
  std::unique_ptr<auSplinePositionBehaviour> m_spline;
  std::unique_ptr<auSpherePositionBehaviour> m_sphere;
  std::unique_ptr<auSpreadPositionBehaviour> m_spread[2];
};
