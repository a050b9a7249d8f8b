// Hooks around the drawing of a whole display list (shadows, sky, screen effects, context switches).
#pragma once

class gxDisplayListRenderBehaviour {
 public:
  virtual ~gxDisplayListRenderBehaviour() = default;
  virtual void PreRender() {}
  virtual void PostRender() {}
};
