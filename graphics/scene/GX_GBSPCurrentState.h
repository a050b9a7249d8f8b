// The surface a GBSP render pass last applied to the device, so that polygons of one surface share it and
// one strip set; counts the surface changes.
#pragma once

class gxSurfaceProperties;
struct gxxGBSPPrimitiveStream;

class gxxGBSPCurrentState {
 public:
  gxxGBSPCurrentState() = default;
  virtual ~gxxGBSPCurrentState();

  // Nothing when `surface` is the one last applied. Otherwise closes the stream's open strip set, sends the
  // surface's texture (stage 0), render-state group and material to the device and remembers it.
  virtual void Apply(gxSurfaceProperties& surface, gxxGBSPPrimitiveStream* stream);
  // Something else changed the device: the next Apply sends its surface whatever it is.
  virtual void StateChangedExternally();

  const gxSurfaceProperties* GetLastApplied() const { return m_lastApplied; }
  int GetSurfaceChangeCount() const { return m_surfaceChangeCount; }

 private:
  const gxSurfaceProperties* m_lastApplied = nullptr;
  int m_surfaceChangeCount = 0;
};
