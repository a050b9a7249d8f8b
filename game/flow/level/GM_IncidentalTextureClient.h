// A scene node of the incidental partition that brings its own models (the iceberg renderer): the level
// manager has it capture its textures into the incidental partition's group before the incidental scene
// resolves that group, and compile its state blocks after. At most one is registered.
#pragma once

class gxTextureGroup;
class gxTextureGroupRegion;

class gmIncidentalTextureClient {
 public:
  gmIncidentalTextureClient() = default;
  virtual ~gmIncidentalTextureClient() = default;
  gmIncidentalTextureClient(const gmIncidentalTextureClient&) = delete;
  gmIncidentalTextureClient& operator=(const gmIncidentalTextureClient&) = delete;

  virtual void CaptureTextures(gxTextureGroup* group) = 0;
  virtual void CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region) = 0;

  // The registered client, or null.
  static gmIncidentalTextureClient* s_registered;
};
