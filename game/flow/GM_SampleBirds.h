// The stand-in game's flock, until the game's levels bring their own creatures: birds made as instanced
// actors of the bird on the disc ("Anim/Bird"), each flapping from a start of its own, in the sky of the view.
#pragma once
#include <memory>
#include <vector>

struct mlVector3D;
class anAnimationActor;
class gxSceneNode;

class gmSampleBirds {
 public:
  static constexpr int kBirdCount = 50;

  // Loads the bird, compiled as `optimisations` say, and adds the birds under `scene`; without the bird on
  // the disc there are none.
  gmSampleBirds(gxSceneNode& scene, unsigned int optimisations);
  // One bird at each of `positions` instead, of the disc's `creature` ("Anim/" + creature).
  gmSampleBirds(gxSceneNode& scene, unsigned int optimisations, const char* creature,
                const std::vector<mlVector3D>& positions);
  // The birds leave the scene before their prototype goes.
  ~gmSampleBirds();
  gmSampleBirds(const gmSampleBirds&) = delete;
  gmSampleBirds& operator=(const gmSampleBirds&) = delete;

  // One frame of the animation of every actor.
  static void Update(float dt);
  int GetCount() const { return static_cast<int>(m_birds.size()); }

 private:
  void Add(gxSceneNode& scene, int index, const mlVector3D& position, const char* prototype, const char* set);

  // The loaded tree: the prototype and its source set.
  std::unique_ptr<gxSceneNode> m_bird;
  // Children of the scene.
  std::vector<anAnimationActor*> m_birds;
};
