/*
 * Uploads the instance entries gathered in one global cache, which all shaders of this type share
 * through a single context source. The cache must be filled before LoadContext runs, as that
 * copies its contents at the time of the call.
 */
#include "graphics/scene/GX_Shader_InstanceGroup.h"

#include "graphics/device/GX_PS2ContextTransfer.h"

#include <algorithm>
#include <cstring>

namespace gxShader_InstanceGroup_Internal {
gxShader_InstanceGroup_PS2Data g_contextCache = {};
gxShaderContextSource<gxShader_InstanceGroup_PS2Data> g_contextSource(&g_contextCache);
}  // namespace gxShader_InstanceGroup_Internal

gxShader_InstanceGroup::gxShader_InstanceGroup() {
  SetType(kShaderType);
  AddContextSource(&gxShader_InstanceGroup_Internal::g_contextSource);
}

gxShader_InstanceGroup::~gxShader_InstanceGroup() = default;

void gxShader_InstanceGroup::LoadContext() {
  using Data = gxShader_InstanceGroup_PS2Data;
  const Data& cache = *gxShader_InstanceGroup_Internal::g_contextSource.GetData();
  auto* packet = static_cast<std::uint8_t*>(gxPS2Internal_SetupContextTransferPacket(sizeof(Data), GetContextSlot()));
  std::memcpy(packet, &cache.count, sizeof cache.count);
  // A count past the packet's room sends only the entries that fit.
  const std::uint32_t entries = std::min<std::uint32_t>(cache.count, Data::kMaximumEntries);
  // A count of 3 copies 48 bytes to byte 96; a count of 25 is held to 20 entries, 320 bytes,
  // ending exactly at 416.
  std::memcpy(packet + Data::kEntryOffset, cache.entries, entries * Data::kEntryBytes);
}
