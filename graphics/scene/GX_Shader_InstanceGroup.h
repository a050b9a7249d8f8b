// The shader of instance groups: its context is the cache of per-instance entries that the instance
// drawing fills, uploaded to the shader's context slot before the group draws.
#pragma once
#include "graphics/device/GX_Shader.h"

#include <cstdint>

// The context cache as it is uploaded: the entry count in the first word, the entries from byte 96.
struct gxShader_InstanceGroup_PS2Data {
  static constexpr int kEntryOffset = 96;
  static constexpr int kEntryBytes = 16;
  static constexpr int kMaximumEntries = 20;

  std::uint32_t count;
  std::uint8_t header[kEntryOffset - sizeof(std::uint32_t)];
  std::uint8_t entries[kMaximumEntries][kEntryBytes];
};
static_assert(sizeof(gxShader_InstanceGroup_PS2Data) == 416);

namespace gxShader_InstanceGroup_Internal {
// The context cache (empty at start) and the source over it that every instance-group shader lists.
extern gxShader_InstanceGroup_PS2Data g_contextCache;
extern gxShaderContextSource<gxShader_InstanceGroup_PS2Data> g_contextSource;
}  // namespace gxShader_InstanceGroup_Internal

class gxShader_InstanceGroup : public gxShader {
 public:
  static constexpr int kShaderType = 30;

  gxShader_InstanceGroup();
  ~gxShader_InstanceGroup() override;

  // A 416-byte context packet for the shader's slot: the cache's count, then that many entries (at most the
  // packet's 20).
  void LoadContext() override;
};
