// The stand-in game's walker, until the game's levels bring their own characters: the walker on the disc
// ("Anim/Walker") as its embedded actor builds it, walking in place with its torch alight, in the view.
#pragma once
#include <memory>

class anAnimationActor;
class gxSceneNode;
struct mlVector3D;

class gmSampleWalker {
 public:
  // Loads the walker, compiled as `optimisations` say, builds its embedded actor and moves the actor under
  // `scene` at `position`, turned `headingDegrees` about +Z and scaled by `scale`; without the walker on the disc
  // there is none.
  gmSampleWalker(gxSceneNode& scene, unsigned int optimisations, const mlVector3D& position, float headingDegrees,
                 float scale);
  // The actor leaves the scene before the walker's prototype goes.
  ~gmSampleWalker();
  gmSampleWalker(const gmSampleWalker&) = delete;
  gmSampleWalker& operator=(const gmSampleWalker&) = delete;

  anAnimationActor* GetActor() const { return m_actor; }

 private:
  // The loaded tree: the prototype and its source sets.
  std::unique_ptr<gxSceneNode> m_walker;
  // A child of the scene.
  anAnimationActor* m_actor = nullptr;
};
