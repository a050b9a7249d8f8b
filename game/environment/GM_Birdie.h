// One bird of a flock: an animation actor of the flock's model that steers itself each frame by a small boid
// model (towards the flockmates it sees, away from a too-near one, to the flock's way point, to a cruising
// speed and between two heights above the ground), banks into its turns and beats its wings with its speed.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

#include <string>

class anAnimationActor;
class anAnimationController;
class gmBirdiesFlock;
class mlRandomGeneratorRange;

class gmBirdie : public gxSceneNode {
 public:
  // The actor of prototype "AnimProto_" + model with the set "AnimSourceSet_" + model, looping from a random
  // phase; none when the prototype is missing.
  gmBirdie(gmBirdiesFlock& flock, const std::string& modelName);
  ~gmBirdie() override;

  // The steer of this frame, from the flockmates, the way point, the speed and the height.
  mlVector3D Navigate() const;
  // Steers, turns and moves the bird by the flock's step, then sets the wing beat.
  void Render() override;
  void Optimise(gxSceneOptimiserInfo& info) override;

  mlVector3D GetPosition() const;
  const mlVector3D& GetVelocity() const { return m_velocity; }
  void SetVelocity(const mlVector3D& velocity) { m_velocity = velocity; }
  anAnimationActor* GetActor() const { return m_actor; }
  anAnimationController* GetController() const { return m_controller; }

  // The birds' own generator (seed 1234): the wing phases and the starting places.
  static mlRandomGeneratorRange& GetRandom();
  // One draw in [0, 1].
  static float Random();

 private:
  gmBirdiesFlock* m_flock;
  anAnimationController* m_controller = nullptr;
  mlVector3D m_velocity = mlVector3D(10.0f, 0.0f, 0.0f);
  anAnimationActor* m_actor = nullptr;
};
