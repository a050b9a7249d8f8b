// Triangle strips streamed through the device's primitive renderer with a reduced render-state block, for as
// long as the object lives: state-block mode off meanwhile, every clip bit on, the strip set opened at
// construction and closed at destruction. Such renderers are not nested.
#pragma once

class gmGenericInterfaceReduced_RenderStateBlock;
class gxRenderDevicePrimitive;

class gmTriStripRenderer {
 public:
  // The clip status strips are drawn with.
  static constexpr int kClipStatus = 0x1B00003F;

  explicit gmTriStripRenderer(const gmGenericInterfaceReduced_RenderStateBlock* block = nullptr);
  ~gmTriStripRenderer();
  gmTriStripRenderer(const gmTriStripRenderer&) = delete;
  gmTriStripRenderer& operator=(const gmTriStripRenderer&) = delete;

  // The device's primitive renderer while the set is open (null when the device has none).
  gxRenderDevicePrimitive* GetPrimitive() const { return m_primitive; }
  static bool IsActive() { return s_nestingCheck; }

 private:
  gxRenderDevicePrimitive* m_primitive = nullptr;
  int m_savedStateBlockMode = 0;
  static bool s_nestingCheck;
};
