// The device's immediate primitive renderer: triangle strips sent vertex by vertex, grouped in sets; a set's
// strips are drawn when it closes.
#pragma once

class gxRenderDevicePrimitive {
 public:
  virtual ~gxRenderDevicePrimitive() = default;

  // Opens a set of triangle strips.
  virtual void PrimitiveStartTriStripSet() = 0;
  // Starts a new strip in the open set.
  virtual void PrimitiveStartTriStrip() = 0;
  // Adds a vertex to the current strip; the colour is packed RGBA.
  virtual void PrimitiveAddTriStripVertex(float x, float y, float z, unsigned int colour, float u, float v) = 0;
  // Closes the set, after which its strips are drawn.
  virtual void PrimitiveEndTriStripSet() = 0;
};
