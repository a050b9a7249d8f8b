// The game's render-state manager: applies the game's base render state and defaults on the device,
// brackets each frame, and holds changes to device state blocks in queues until the start of a later frame
// (kinds 0 and 1 two frames on, colour changes one), so no block changes in the middle of a frame. It owns
// the regulated render-state environment. One instance, made by the systems object at start-up.
#pragma once
#include "graphics/device/GX_Color.h"

class gmRegulatedRenderStateEnvironment;
class gmRenderStateBlockChange;

class gmRenderStateManager {
 public:
  static constexpr int kCapacity = 512;

  // Becomes the single instance; the queues filled with new changes; the environment made; the defaults
  // reset and applied.
  gmRenderStateManager();
  virtual ~gmRenderStateManager();
  gmRenderStateManager(const gmRenderStateManager&) = delete;
  gmRenderStateManager& operator=(const gmRenderStateManager&) = delete;

  static gmRenderStateManager* GetInstance() { return s_instance; }

  // The base state on the device (both drawing contexts), depth write and test on, then the defaults.
  virtual void ApplyBaseState();
  // The base state, then the changes due this frame (the current queue, then the colour queue); the next
  // frame's queue becomes the current one.
  virtual void BeginFrame();
  virtual void EndFrame();
  // Alpha fade off, then the defaults.
  virtual void InitialiseDevice();
  virtual void VerifyVolatileRenderStatesPreserved();
  virtual void RenderStateBlock_SetPixelBlend(void* block, int mode);
  virtual int RenderStateBlock_GetPixelBlend(void* block);
  virtual void RenderStateBlock_SetMaterialDiffuseAndOpacity(void* block, const gxColor& colour);
  virtual gxColor RenderStateBlock_GetMaterialDiffuseAndOpacity(void* block);
  virtual void RenderStateBlock_SetMaterialDiffuseNoOpacity(void* block, const gxColor& colour);
  virtual void RenderStateBlock_SetOpacity(void* block, float opacity);
  virtual void RenderStateBlock_SetTextureBlend(void* block, int mode);
  virtual int RenderStateBlock_GetTextureBlend(void* block);
  virtual void ResetDefaults();
  virtual void ApplyDefaults();
  virtual void VerifyRenderStatePreserved(int state, int value);
  virtual gmRenderStateBlockChange* RenderStateBlockChange_CreationMethod();

  int GetCurrentCount() const { return m_currentCount; }
  int GetNextCount() const { return m_nextCount; }
  int GetColourCount() const { return m_colourCount; }
  gmRegulatedRenderStateEnvironment* GetEnvironment() const { return m_environment; }

 private:
  void Queue(const gmRenderStateBlockChange& change);
  void ApplyAndEmpty(gmRenderStateBlockChange** queue, int& count);

  static gmRenderStateManager* s_instance;

  int m_capacity = kCapacity;
  int m_currentCount = 0;
  int m_nextCount = 0;
  int m_colourCount = 0;
  gmRenderStateBlockChange** m_currentQueue = nullptr;
  gmRenderStateBlockChange** m_nextQueue = nullptr;
  gmRenderStateBlockChange** m_colourQueue = nullptr;
  gmRegulatedRenderStateEnvironment* m_environment = nullptr;
};
