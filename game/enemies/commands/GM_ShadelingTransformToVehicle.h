// The change from robot to vehicle form: the transform animation plays forwards, the body goes 1.6 times
// as fast from then on, and a body with a mixer is carried from where it stood to where its creature's
// velocity takes it during the animation, raised 8 units, and leaves the ground at the end. The vehicle pose
// then holds at the animation's end. A body without a mixer plays the animation on its controller, fading
// its robot animations out, and the command stays active until its owner stops it.
#pragma once
#include "game/enemies/commands/GM_ShadelingTransform.h"

class gmShadelingTransformToVehicle : public gmShadelingTransform {
 public:
  // How high above its course the vehicle form ends, and how fast the robot animations hand over.
  static constexpr float c_rise = 8.0f;
  static constexpr float c_handOverTime = 0.2f;

  struct TransformData {
    int transformAnim = -1;
    // Faded out at the start on bodies without a mixer.
    int firstRobotAnim = -1;
    int secondRobotAnim = -1;
    // The transform animation's time scale (its playback speed is the inverse).
    float timeScale = 1.0f;
    // Ground mode 0 at the end.
    bool leaveTheGround = true;
    bool moveActor = true;
    int sound = 0;
  };

  explicit gmShadelingTransformToVehicle(gmActorSimple* actor);
  ~gmShadelingTransformToVehicle() override;

  void Update(float dt) override;
  void SnapStop() override { m_active = false; }
  // Without a mixer: the transform controller from the body's GetAnim.
  void Initialise() override;
  bool Start(bool snap) override;
  void Stop() override { SnapStop(); }

  TransformData* GetData() { return m_data; }

 private:
  TransformData* m_data;
};
