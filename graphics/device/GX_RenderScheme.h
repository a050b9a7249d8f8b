// A render scheme decides which surfaces a frame is drawn into and which one is shown: it owns a video
// memory partition with its frame and depth buffers, begins and ends the device frame on them, applies the
// frame-level filters and hands the finished frame buffer to the device as the display target.
#pragma once
#include <string>

class gxDepthBuffer;
class gxFrameBuffer;
class gxRenderSurface;
class gxVideoMemoryPartition;
struct gxVideoObjectAllocationContext;

enum gxFrameBufferStatus : int {
  gxFrameBufferStatus_Front = 0,  // the buffer to be shown
  gxFrameBufferStatus_Back = 1,   // the buffer being rendered
};

class gxRenderScheme {
 public:
  // The partition inside the device's current one, both named "RenderScheme #n".
  gxRenderScheme();
  // Deletes the partition; no longer the device's scheme.
  virtual ~gxRenderScheme();
  gxRenderScheme(const gxRenderScheme&) = delete;
  gxRenderScheme& operator=(const gxRenderScheme&) = delete;

  // Rendering, the field type and refresh count of the frame pipeline, one more frame.
  virtual void BeginFrame();
  virtual void EndFrame();
  // Null for a status other than front and back.
  virtual gxFrameBuffer* GetFrameBuffer(gxFrameBufferStatus) const { return nullptr; }
  virtual gxDepthBuffer* GetDepthBuffer() const { return nullptr; }
  virtual void DownsampleToFrontBuffer() {}

  gxVideoMemoryPartition* GetVideoPartition() const { return m_partition; }
  // Renames scheme and partition.
  void SetName(const std::string& name);
  const std::string& GetName() const { return m_name; }
  void SetDisplayMode(int mode) { m_displayMode = mode; }
  int GetDisplayMode() const { return m_displayMode; }
  // 0 even, 1 odd, 2 before the first frame.
  int GetDisplayFieldType() const { return m_displayFieldType; }
  int GetFrameCount() const { return m_frameCount; }
  int GetRefreshCount() const { return m_refreshCount; }
  bool IsRendering() const { return m_rendering; }

 protected:
  // Surfaces made between these land in the scheme's partition, which then shrinks to fit them.
  void BeginSurfaces();
  void EndSurfaces();
  // A surface through the device (null without one); type as gxRenderSurfaceType, context null for the
  // default placement.
  static gxRenderSurface* CreateSurface(int width, int height, int depth, int type,
                                        gxVideoObjectAllocationContext* context = nullptr);
  static void DeleteSurface(gxRenderSurface* surface);

  bool m_rendering;

 private:
  gxVideoMemoryPartition* m_partition;
  std::string m_name;
  int m_displayMode;
  int m_frameCount;
  int m_displayFieldType;
  int m_refreshCount;
};
