// What the sprite manager asks before drawing each particle: the particle's opacity, size and colour for its
// age, left in the manager's particle data.
#pragma once

class gmParticleManager_SpritesContext {
 public:
  virtual void DoParticle(float age) = 0;

 protected:
  ~gmParticleManager_SpritesContext() = default;
};
