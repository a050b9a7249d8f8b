// The game's plain display list: entries in insertion order in pool chunks, each node drawn between its own
// render behaviour's hooks.
#pragma once
#include "game/render/displaylists/GM_DisplayListBase.h"

class gmDisplayList : public gmDisplayListBase {
 public:
  gmDisplayList();

  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  // While display-list rendering is switched on: the list behaviour around every entry in insertion order.
  void Render() override;

  // Draws one node as the lists do: its matrix, then its behaviour around its Render.
  static void RenderEntry(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags);
};
