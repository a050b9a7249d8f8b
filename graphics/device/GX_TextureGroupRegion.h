// A texture region filled by capturing whole texture groups: each capture packs the group's levels at fixed
// addresses from the capture pointer on, laying 8-bit and 4-bit images into the unused high bits of 24-bit
// ones. In high-8 mode the region lies over the high bytes of a 24-bit or 32-bit surface and holds only
// such overlays, their palettes going to the device's palette area.
#pragma once
#include "graphics/device/GX_TextureRegion.h"

#include <vector>

class gxTextureGroup;

// The group whose render-state blocks are being compiled (null while none is), and whether a compile makes
// the render scheme's back buffer the render target first.
extern gxTextureGroup* g_gxTextureGroupBeingCompiled;
extern bool g_gxTextureGroupCompileSetsRenderTarget;

class gxTextureGroupRegion : public gxTextureRegion {
 public:
  // In the device's current video partition; context flag bit 16 asks for high-8 mode (and a fixed size).
  gxTextureGroupRegion(int sizeBytes, const gxVideoObjectAllocationContext& context);
  // Empty, after the last object: the device's system-texture region, which grows as its group is captured.
  gxTextureGroupRegion();

  // The next capture starts at the bottom again.
  void HandleResize() override;
  // Every registered group unloaded.
  void Flush() override;
  bool LoadTexture(gxTexturePS2*) override { return true; }

  void AddTextureGroup(gxTextureGroup* group);
  int GetTextureGroupCount() const { return static_cast<int>(m_groups.size()); }
  gxTextureGroup* GetTextureGroup(int index) const { return m_groups[static_cast<std::size_t>(index)]; }
  int GetCapturePointer() const { return m_capturePointer; }
  void SetCapturePointer(int block) { m_capturePointer = block; }
  bool IsHigh8() const { return m_high8; }

  // Places the group's levels and records their upload list. False when the group is empty or does not fit
  // a fixed-size region.
  bool CaptureTextureGroup(gxTextureGroup* group);
  // Unloads every other loaded group whose blocks meet the group's; false (and nothing unloaded) when one of
  // them is locked.
  bool UnloadOverlappingGroups(gxTextureGroup* group, bool);
  // Between these, the group's levels are resident at their capture addresses and the region is the device's
  // texture region, so that compiled state blocks hold those addresses.
  void BeginStateBlockCompile(gxTextureGroup* group);
  // Null: the group being compiled.
  void EndStateBlockCompile(gxTextureGroup* group);

 private:
  bool m_high8;
  std::vector<gxTextureGroup*> m_groups;
  int m_capturePointer;
  gxTextureGroup* m_compiling;
  std::vector<gxTextureGroup*> m_overlapping;
  bool m_savedStateBlocksEnabled;
};
