// The level's low mist: a scene node that fills a 75-unit box around the camera with drifting sprites of the
// texture "fxtxtr/Mist". The box repeats endlessly: the particles keep positions inside one box, and every
// frame the box is laid over the grid cell around the camera. A sprite's opacity follows its distance from the
// camera (a clear core, full further out, fading at the box's edge) times the mist's alpha. The weather's
// current mist gives the number of particles, their alpha, colour and vertical drift, the mist globals the
// fade distances, sprite size and wind scale; particles fade in and out over two seconds as the number
// changes. Drawn in display list 27; at most one exists (GetInstance).
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/GM_MistParticle.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>
#include <vector>

class gxTexture;

// Debug switches, read every frame.
extern bool gmMist_Enabled;
extern bool gmMist_UpdateSector;
extern bool gmMist_ForceOpaque;
extern bool gmMist_NoMotion;

class gmMist : public gxSceneNode {
 public:
  static constexpr int c_particleCount = 392;
  static constexpr int c_initiallyActive = 200;
  static constexpr int c_displayList = 27;
  static constexpr int c_managedNodeType = 14;
  static constexpr float c_boxSize = 75.0f;
  // Alpha per second of a fade.
  static constexpr float c_fadeRate = 0.5f;

  // The first 200 particles active at alpha 1, the rest free; the texture from the texture archive.
  gmMist();
  // Gives the texture back to the archive.
  ~gmMist() override;
  gmMist(const gmMist&) = delete;
  gmMist& operator=(const gmMist&) = delete;

  static gmMist* GetInstance() { return s_instance; }

  // Steps the mist by the game time since the last render, then draws its sprites around the current scene
  // display's camera. The first call only records the time.
  void Render() override;
  void Optimise(gxSceneOptimiserInfo&) override {}

  // The packed colour (alpha << 24 | red << 16 | green << 8 | blue); the sensor abilities replace it.
  std::uint32_t GetColor() const { return m_colour; }
  void SetColor(std::uint32_t colour) { m_colour = colour; }

  void SetParticleCount(int count);
  void UpdateParticles(float timeStep);
  void UpdateFadingInParticles(float timeStep);
  void UpdateFadingOutParticles(float timeStep);
  void InitialiseParticle(gmMistParticle* particle, float alpha);

  // The opacity factor at r = 2 x distance from the reference point / box size, before the mist's alpha:
  // 0 within the near alpha 0 distance and from 1 on, rising to 1 at the near alpha 1 distance, 1 up to the
  // far alpha distance, then falling to 0 at 1.
  static float OpacityAt(float r);

  const std::vector<gmMistParticle*>& GetFadingIn() const { return m_fadingIn; }
  const std::vector<gmMistParticle*>& GetActive() const { return m_active; }
  const std::vector<gmMistParticle*>& GetFadingOut() const { return m_fadingOut; }
  const std::vector<gmMistParticle*>& GetFree() const { return m_free; }
  const mlVector3D& GetSectorOrigin() const { return m_sectorOrigin; }
  float GetLastTime() const { return m_lastTime; }
  gxTexture* GetTexture() const { return m_texture; }
  // Sprites sent by the last render.
  int GetSpritesDrawn() const { return m_spritesDrawn; }

 private:
  // Moves up to `count` particles from the back of `from` to the back of `to`; returns how many moved.
  static int MoveFromBack(std::vector<gmMistParticle*>& from, std::vector<gmMistParticle*>& to, int count);
  void Draw();

  std::vector<gmMistParticle*> m_fadingIn;
  std::vector<gmMistParticle*> m_active;
  std::vector<gmMistParticle*> m_fadingOut;
  std::vector<gmMistParticle*> m_free;
  mlVector3D m_sectorOrigin = mlVector3D(0.0f, 0.0f, 0.0f);
  float m_boxSize = c_boxSize;
  float m_lastTime = -1.0f;
  gxTexture* m_texture = nullptr;
  std::uint32_t m_colour = 0xFFFFFFFFu;
  float m_rise = 0.0f;
  int m_spritesDrawn = 0;
  gmMistParticle m_particles[c_particleCount];

  static gmMist* s_instance;
};
