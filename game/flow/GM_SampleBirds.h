// The stand-in game's flock, until the game's levels bring their own creatures: birds made as instanced
// actors of the bird on the disc ("Anim/Bird"), each flapping from a start of its own, in the sky of the view.
#pragma once
#include <memory>
#include <vector>

class anAnimationActor;
class gxSceneNode;

class gmSampleBirds {
 public:
  static constexpr int kBirdCount = 50;

  // Loads the bird, compiled as `optimisations` say, and adds the birds under `scene`; without the bird on
  // the disc there are none.
  gmSampleBirds(gxSceneNode& scene, unsigned int optimisations);
  // The birds leave the scene before their prototype goes.
  ~gmSampleBirds();
  gmSampleBirds(const gmSampleBirds&) = delete;
  gmSampleBirds& operator=(const gmSampleBirds&) = delete;

  // One frame of the animation of every actor.
  static void Update(float dt);
  int GetCount() const { return static_cast<int>(m_birds.size()); }

 private:
  // The loaded tree: the prototype and its source set.
  std::unique_ptr<gxSceneNode> m_bird;
  // Children of the scene.
  std::vector<anAnimationActor*> m_birds;
};
