// How the device lays out a frame's surfaces. What the surfaces and the display ask of it: its current depth
// buffer and the display field type it renders for.
#pragma once

class gxDepthBuffer;

class gxRenderScheme {
 public:
  explicit gxRenderScheme(gxDepthBuffer* depthBuffer = nullptr) : m_depthBuffer(depthBuffer) {}
  virtual ~gxRenderScheme();

  // Null when the scheme has none.
  virtual gxDepthBuffer* GetDepthBuffer() const { return m_depthBuffer; }
  // 0 even field, 1 odd field.
  int GetDisplayFieldType() const { return m_displayFieldType; }
  void SetDisplayFieldType(int fieldType) { m_displayFieldType = fieldType; }

 private:
  gxDepthBuffer* m_depthBuffer;
  int m_displayFieldType = 0;
};
