// The level geometry's display list: each node added in its own model space with its full model-to-camera
// matrix, and, at the moment it is added, marked for the extra passes it needs this frame (projected shadows
// of up to two casters, the ecosystem's shadow, grass or drift cover, a detail texture). Render draws the
// geometry (each node followed by its detail splat); RenderGrass and RenderShadows are called from the grass
// renderer and the fogged translucent list's behaviour. Optionally the target's alpha is cleared first.
#pragma once
#include "game/render/displaylists/GM_DisplayListBase.h"

#include <cstdint>

// How far (plus the node's radius) from the camera grass is drawn, and the factor on every grass density.
extern float g_gmGrassCoverRadius;
extern float g_gmGrassDensityMultiplier;
// The ecosystem-shadow mark and pass, and the grass pass.
extern bool g_gmUseEcosystemShadows;
extern bool g_gmRenderGrass;

class gxRenderDeviceBase;

class gmDisplayList_StaticScene : public gmDisplayListBase {
 public:
  // One record per node, in the list's 80-byte stride.
  struct StaticSceneData {
    alignas(16) mlMatrix3x4 matrix;
    gxSceneNode* node;
    std::uint32_t clipFlags;
    std::uint8_t shadowCasters[2];
    std::uint8_t shadowCasterCount;
    std::uint8_t marks;
  };
  static constexpr std::uint8_t kMarkEcoShadow = 1;
  static constexpr std::uint8_t kMarkGrass = 2;
  static constexpr std::uint8_t kMarkDetailTexture = 4;
  static constexpr int kMaxCastersPerNode = 2;

  // Node flags read here.
  static constexpr unsigned int kReceivesShadows = 0x10000;
  static constexpr unsigned int kWorldSpace = 0x40000;
  static constexpr unsigned int kGrassCover = 0x80000;
  static constexpr unsigned int kDetailTexture = 0x400000;

  explicit gmDisplayList_StaticScene(bool clearAlphaFirst);

  // Appends the record and sets its marks.
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  void Render() override;
  // No grass this frame, then the chunks given back.
  void Clear() override;
  // Depth write off and on; the grass-marked records splatted with the destination alpha kept; off and on again.
  void RenderGrass();
  // The ecosystem's and the casters' shadows onto the marked records, every channel written.
  virtual void RenderShadows();

  bool HasGrass() const { return m_hasGrass; }
  bool ClearsAlphaFirst() const { return m_clearAlphaFirst; }
  unsigned int GetProjectedShadowShaderBlock() const { return m_projectedShadowShaderBlock; }
  unsigned int GetEcoShadowShaderBlock() const { return m_ecoShadowShaderBlock; }
  unsigned int GetGrassShaderBlock() const { return m_grassShaderBlock; }
  unsigned int GetDriftShaderBlock() const { return m_driftShaderBlock; }

  // The per-record splats, from the ecosystem's grass types and shadow, the casters and the detail textures as
  // their managers register them (gmStaticSceneSplatSources): without them the splats draw nothing.
  void SplatGrassCoverOntoNode(StaticSceneData* record);
  void SplatEcoShadowOntoNode(StaticSceneData* record);
  void SplatShadowsOntoNode(StaticSceneData* record);
  void SplatDetailTextureOntoNode(StaticSceneData* record);

 protected:
  // The GS register FRAME_1, whose write mask the static scene's passes change and restore.
  static constexpr unsigned long c_frame1Register = 0x4C;
  // The record appended and filled with the node, flags and (when `storeMatrix`) the matrix, marks cleared.
  StaticSceneData* AppendRecord(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags,
                                bool storeMatrix);
  // Marks the record from its node's flags, given the node's sphere (in camera space, or in world space for
  // the world-space list), its squared distance from the camera and the node's scale. The ecosystem's
  // shadow sphere is taken into camera space by the record's matrix, its radius scaled like the node's.
  void Mark(StaticSceneData& record, const mlVector3D& centre, float radius, float squaredDistance, float scale,
            bool worldSpace);
  // The ecosystem's shadow projection into its shader context source, when its shadows take part.
  static void LoadEcoShadowProjection();
  // Draws each element with the attribute once more with the shader block, no state block.
  static void SplatElements(gxRenderDeviceBase& device, const StaticSceneData& record, unsigned int attribute,
                            unsigned int shaderBlock);
  // FRAME_1 with the frame buffer and its pixel format as they are, and `writeMask` (set bits not written).
  static void WriteFrameMask(std::uint64_t saved, std::uint32_t writeMask);
  static void SetDepthWriteOffThenOn();
  // How the records' nodes are placed while they draw: before the first, and for each. Here each record sets
  // its own model-to-camera matrix with its clip flags.
  virtual void BeginRecords() {}
  virtual void PlaceRecord(gxRenderDeviceBase& device, const StaticSceneData& record);

  bool m_hasGrass = false;

 private:
  unsigned int m_projectedShadowShaderBlock;
  unsigned int m_ecoShadowShaderBlock;
  unsigned int m_grassShaderBlock;
  unsigned int m_driftShaderBlock;
  bool m_clearAlphaFirst;
};

static_assert(sizeof(gmDisplayList_StaticScene::StaticSceneData) <= gmDisplayListBase::kEntrySize);
