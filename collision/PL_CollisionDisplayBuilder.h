// Builds the retained debug display of a collision database: strips of coloured vertices gathered into
// vertex sets of the device (closed after the strip that passes 1,000 vertices), each set a mesh surface
// under the display's root.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

#include <vector>

class gxSceneNode;

class plCollisionDisplayBuilder {
 public:
  // How a closed set colours its vertices.
  enum Shading {
    // Every third vertex black, alpha 1: the strips show their triangles.
    kShadeTrianglesOpaque,
    // Every third vertex black including its alpha.
    kShadeTriangles,
    // The colours as given.
    kShadePlain,
  };
  static constexpr int kVertexSetLimit = 1000;
  // Position, colour and one texture coordinate.
  static constexpr unsigned int kVertexFormat = 0x49;

  plCollisionDisplayBuilder(gxSceneNode* root, Shading shading) : m_root(root), m_shading(shading) {}

  // One strip, then the pending set is closed when it holds more than the limit.
  void AddStrip(const mlVector3D* positions, const gxColor* colours, int count);
  void AddStrip(const mlVector3D* positions, const gxColor& colour, int count);
  // Closes the pending set (nothing when empty): a mesh surface under the root.
  void Close();
  // The display's last step: the pending set closed, the tree optimised with `flags` and then tree bounds.
  gxSceneNode* Finish(unsigned int flags);

 private:
  gxSceneNode* m_root;
  Shading m_shading;
  std::vector<unsigned short> m_indices;
  std::vector<mlVector3D> m_positions;
  std::vector<gxColor> m_colours;
};
