// The front end's depth-of-field effect: on frame buffers of less than 24 bits it keeps a full-width strip
// buffer of 32 lines with its depth buffer; nothing draws with it yet.
#pragma once

class gxRenderSurface;

class gmUIDepthOfFieldEffect {
 public:
  static constexpr int c_stripLines = 32;
  static constexpr char c_stripName[] = "FullWidthHorizontalStripBuffer";
  static constexpr char c_stripDepthName[] = "FullWidthHorizontalStripDepthBuffer";

  // Becomes the single instance.
  gmUIDepthOfFieldEffect();
  ~gmUIDepthOfFieldEffect();
  gmUIDepthOfFieldEffect(const gmUIDepthOfFieldEffect&) = delete;
  gmUIDepthOfFieldEffect& operator=(const gmUIDepthOfFieldEffect&) = delete;
  static gmUIDepthOfFieldEffect* GetInstance() { return m_instance; }

  // Off; the strip buffers made for a frame buffer under 24 bits (status 1 of the render scheme).
  void StartUp();
  void Update(float) {}
  void Render() {}
  // Each buffer made is deleted through the render device.
  void Shutdown();

  bool m_Enabled = false;
  gxRenderSurface* m_StripBuffer = nullptr;
  gxRenderSurface* m_StripDepthBuffer = nullptr;

 private:
  static gmUIDepthOfFieldEffect* m_instance;
};
