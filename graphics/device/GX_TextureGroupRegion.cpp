/*
 * Packs the image levels of texture groups into a range of GS memory and writes the upload lists
 * that fill it. A capture sorts a group's levels by format, gives them block addresses from a
 * moving capture pointer, and queues their transfers into the group's capture buffer. Groups may
 * share addresses, so loading one first unloads the others it overlaps. A state block compile
 * temporarily makes the captured addresses the current ones, and its begin and end calls must be
 * paired.
 */
#include "graphics/device/GX_TextureGroupRegion.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupCapture.h"
#include "graphics/device/GX_TexturePS2.h"

#include <algorithm>

namespace {

constexpr unsigned int kHigh8ContextFlag = 1u << 16;
constexpr std::size_t kReservedGroups = 32;
constexpr unsigned int kGrowFlags = 4;

// Format classes, by a level's transfer format: 3 four-bit, 2 eight-bit, 1 24-bit, 0 everything else.
int FormatClass(int transferFormat) {
  switch (transferFormat) {
    case gxPSMT4:
    case gxPSMT4HL:
    case gxPSMT4HH:
      return 3;
    case gxPSMT8:
    case gxPSMT8H:
      return 2;
    case gxPSMCT24:
      return 1;
    default:
      return 0;
  }
}

struct Placement {
  gxTextureNative_Playstation2_ImageData* level;
  gxTexturePS2* texture;
  int formatClass;
  bool placed;
};

// The levels of a group in capture order: every level of an ordinary texture, the active palette of an 8-bit
// surface view.
template <class Visit>
void ForEachGroupLevel(const gxTextureGroup& group, Visit visit) {
  // Capture and state block compile both walk levels through here, so they agree on which levels
  // belong to the group.
  for (int i = 0; i < group.GetTextureCount(); ++i) {
    auto* texture = static_cast<gxTexturePS2*>(group.GetTexture(i));
    if (texture->GetOptions() & gxTexture::TextureOptionSurface) {
      if (auto* level = texture->ImageData(texture->GetActivePalette())) visit(texture, level);
      continue;
    }
    for (int l = 0; l < texture->ImageDataCount(); ++l) visit(texture, texture->ImageData(l));
  }
}

}  // namespace

gxTextureGroup* g_gxTextureGroupBeingCompiled = nullptr;
bool g_gxTextureGroupCompileSetsRenderTarget = true;

gxTextureGroupRegion::gxTextureGroupRegion(int sizeBytes, const gxVideoObjectAllocationContext& context)
    : gxTextureRegion(DevicePartition()),
      m_high8((context.flags & kHigh8ContextFlag) != 0),
      m_capturePointer(0),
      m_compiling(nullptr),
      m_savedStateBlocksEnabled(false) {
  m_groups.reserve(kReservedGroups);
  m_overlapping.reserve(kReservedGroups);
  if (m_high8) SetAttribute(TextureRegionFixedSize, true);
  if (GetPartition()) {
    Allocate(sizeBytes, context);
  } else {
    // Without a partition nothing is allocated; the region just describes a range starting at
    // zero.
    SetMemoryRange({0, sizeBytes});
  }
  // Read after the allocation, which decides the base address.
  m_capturePointer = GetBaseAddress();
}

gxTextureGroupRegion::gxTextureGroupRegion()
    : gxTextureGroupRegion(0, {nullptr, gxVideoObjectPlacement_PlaceAfter, kGrowFlags}) {}

void gxTextureGroupRegion::HandleResize() {
  m_capturePointer = GetMemoryRange().start / gxTextureRegionBlockBytes;
}

void gxTextureGroupRegion::Flush() {
  for (gxTextureGroup* group : m_groups) group->Unload();
}

void gxTextureGroupRegion::AddTextureGroup(gxTextureGroup* group) {
  if (std::find(m_groups.begin(), m_groups.end(), group) == m_groups.end()) m_groups.push_back(group);
  // Room for all groups is kept ahead, so collecting overlaps during a load does not allocate.
  m_overlapping.reserve(m_groups.size());
}

// Works in three stages: check the room and perhaps wrap the pointer, collect and sort the levels,
// then place them in two passes. On a late failure the new capture is released again.
bool gxTextureGroupRegion::CaptureTextureGroup(gxTextureGroup* group) {
  const int base = GetBaseAddress();
  const int size = GetSizeBlocks();
  int need = group->GetMemorySize() / gxTextureRegionBlockBytes + (m_capturePointer - base);
  if (!m_high8) {
    // Wraps to the bottom when the rest is too small. With base 1000, size 512, pointer 1400 and a
    // group of 256 blocks, need is 656, so the pointer returns to 1000 and need becomes 256.
    if (need > size && !HasAttribute(TextureRegionKeepCapturePointer)) {
      m_capturePointer = base;
      need = group->GetMemorySize() / gxTextureRegionBlockBytes;
    }
    if (need > size) {
      // Fails before the old capture is released, so the group keeps its earlier placement.
      if (HasAttribute(TextureRegionFixedSize)) return false;
      if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->FlushTextureMemory();
    }
  }
  // CreateCapture would otherwise hand back the existing capture with its old slots and list.
  group->ReleaseCapture();
  if (group->GetTextureCount() == 0) return false;

  gxTextureGroupCapture* capture = group->CreateCapture();
  capture->SetStartBlock(m_capturePointer);
  std::uint32_t* list = capture->GetCaptureBuffer();

  std::vector<Placement> pairs;
  ForEachGroupLevel(*group, [&](gxTexturePS2* texture, gxTextureNative_Playstation2_ImageData* level) {
    // The packing loop passes over levels still marked resident, so they are first taken from
    // where they sit.
    if (level->resident) RemoveLevel(level);
    pairs.push_back({level, texture, FormatClass(level->transferFormat), false});
  });
  // Larger images go first within a class, and the stable sort keeps group order among equals, so
  // the same group packs the same way again.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Placement& a, const Placement& b) {
    if (a.formatClass != b.formatClass) return a.formatClass < b.formatClass;
    return a.level->blocks > b.level->blocks;
  });

  // C: end of the plain area; A and B: how far the high nibble and the low nibble above the 24-bit area
  // are used.
  int a = m_capturePointer;
  int b = m_capturePointer;
  // In high-8 mode the surface underneath already provides the high bytes, so the gap between a, b
  // and c is open from the start.
  int c = m_high8 ? m_capturePointer + size : m_capturePointer;
  auto place = [&](Placement& pair, int block, int format, bool overlay) {
    gxGSMemSlot* slot = capture->TakeSlot(pair.level);
    PlaceLevel(*slot, pair.level, block, format);
    const int transfer = pair.level->transferFormat;
    // The transfer must use the overlay format, while the level keeps its own format afterwards;
    // the slot remembers the format it was placed with.
    if (overlay) pair.level->transferFormat = format;
    list = pair.texture->QueueTextureDMA(list, pair.level, block);
    pair.level->transferFormat = transfer;
    pair.placed = true;
  };
  // The first pass fills the gaps over 24-bit images. What did not fit is placed in the second,
  // where a, b and c start out equal and the levels go into plain blocks.
  for (int pass = 0; pass < 2; ++pass) {
    for (Placement& pair : pairs) {
      if (pair.placed || pair.level->resident) continue;
      const int blocks = pair.level->blocks;
      switch (pair.formatClass) {
        case 3:
        case 2: {
          const bool fourBit = pair.formatClass == 3;
          // No free high bits lie below c, so the image takes ordinary blocks.
          if (a == b && b == c) {
            place(pair, c, fourBit ? gxPSMT4 : gxPSMT8, false);
            a = b = c = c + blocks;
            break;
          }
          // An 8-bit image needs both nibbles free. That holds at b, because 8-bit levels sort
          // before the 4-bit ones that move a and b apart.
          const int start = fourBit ? std::min(a, b) : b;
          // A block holds 64 pixels of 32 bits but 256 of 8 bits or 512 of 4 bits, so an overlay
          // spans four or eight times its plain size.
          const int end = start + (fourBit ? 8 : 4) * blocks;
          if (end > c) {
            if (m_high8) {
              group->ReleaseCapture();
              return false;
            }
            break;
          }
          if (!fourBit) {
            place(pair, b, gxPSMT8H, true);
            a = b = end;
          } else if (b < a) {
            place(pair, b, gxPSMT4HL, true);
            b = end;
          } else {
            place(pair, a, gxPSMT4HH, true);
            a = end;
          }
          break;
        }
        case 1:
          place(pair, c, gxPSMCT24, false);
          // Leaving a and b behind is what opens the gap for overlays.
          c += blocks;
          break;
        default:
          if (m_high8) {
            const int format = pair.level->textureFormat;
            if (format == gxPSMT8 || format == gxPSMT4) {
              qorPlatformOutputDebugString(qorInternal::FormatDebugString(
                  "gxTextureGroupRegion::CaptureTextureGroup: \"%s\": an indexed level (format %d) stored as "
                  "colour (format %d) has no place in a high-8 region\n",
                  GetName().c_str(), format, pair.level->transferFormat));
              qorFatalErrorMinimal();
            }
            // The palette area is reused from its base when the image would pass its top, over
            // whatever was put there before.
            if (g_high8PaletteAreaPtr + blocks > g_high8PaletteAreaTop) g_high8PaletteAreaPtr = g_high8PaletteAreaBase;
            place(pair, g_high8PaletteAreaPtr, format, false);
            g_high8PaletteAreaPtr += blocks;
          } else {
            place(pair, c, pair.level->textureFormat, false);
            // These images leave no usable high byte, so all three marks move past them.
            a = b = c = c + blocks;
          }
          break;
      }
    }
    a = b = c = std::max({a, b, c});
  }
  // The flush does not depend on the texture it is called on. Its return tag ends the list for the
  // call made by Load.
  list = pairs.front().texture->QueueTextureFlush(list, true);

  const int old = m_capturePointer;
  const int next = std::max({a, b, c});
  if (next - old <= size) {
    m_capturePointer = next;
    return true;
  }
  if (HasAttribute(TextureRegionFixedSize)) {
    group->ReleaseCapture();
    return false;
  }
  m_capturePointer = next;
  // The region grows after packing, when the number of blocks really used is known.
  Allocate((next - old) * gxTextureRegionBlockBytes, {this, gxVideoObjectPlacement_PlaceAtStart, kGrowFlags});
  return true;
}

bool gxTextureGroupRegion::UnloadOverlappingGroups(gxTextureGroup* group, bool) {
  const gxTextureGroupCapture* capture = group->GetCapture();
  if (capture == nullptr) return true;
  const int start = capture->GetStartBlock();
  const int end = start + group->GetMemorySize() / gxTextureRegionBlockBytes;
  m_overlapping.clear();
  for (gxTextureGroup* other : m_groups) {
    if (other == group || other->GetCapture() == nullptr || !other->IsLoaded()) continue;
    const int otherStart = other->GetCapture()->GetStartBlock();
    const int otherEnd = otherStart + other->GetMemorySize() / gxTextureRegionBlockBytes;
    // Ranges are half open: a group at 1000 with 256 blocks ends at 1256 and does not meet one
    // that starts there.
    if (otherStart >= end || start >= otherEnd) continue;
    if (other->IsLocked()) return false;
    m_overlapping.push_back(other);
  }
  // Unloading waits until the whole scan has passed, so a locked group found late leaves the
  // earlier ones loaded.
  for (gxTextureGroup* other : m_overlapping) other->Unload();
  return true;
}

void gxTextureGroupRegion::BeginStateBlockCompile(gxTextureGroup* group) {
  // There is one compiling group and one saved flag, so compiles cannot be nested.
  g_gxTextureGroupBeingCompiled = m_compiling = group;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderScheme* scheme = device ? device->GetRenderScheme() : nullptr;
  if (g_gxTextureGroupCompileSetsRenderTarget && scheme) {
    device->SetRenderTarget(scheme->GetFrameBuffer(gxFrameBufferStatus_Back));
  }
  if (gxTextureGroupCapture* capture = group->GetCapture()) {
    ForEachGroupLevel(*group, [&](gxTexturePS2*, gxTextureNative_Playstation2_ImageData* level) {
      gxGSMemSlot* owner = capture->FindSlot(level);
      if (owner == nullptr) {
        RemoveLevel(level);
        // A level the capture did not place counts as resident without a slot; for a palette,
        // GetTEX0RegisterValue then writes address 0.
        level->AddedToGSMem(nullptr);
      } else if (level->GetGSMemSlot() != owner || !level->resident) {
        PlaceLevel(*owner, level, owner->blockAddress, owner->format);
      }
    });
  }
  if (device) device->SetTextureRegion(this);
  m_savedStateBlocksEnabled = g_ps2StateBlocksEnabled;
  g_ps2StateBlocksEnabled = true;
}

void gxTextureGroupRegion::EndStateBlockCompile(gxTextureGroup* group) {
  if (group == nullptr) group = m_compiling;
  g_ps2StateBlocksEnabled = m_savedStateBlocksEnabled;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->SetTextureRegion(nullptr);
  if (group) {
    for (int i = 0; i < group->GetTextureCount(); ++i) {
      auto* texture = static_cast<gxTexturePS2*>(group->GetTexture(i));
      // Ends the temporary residency, so later use does not rely on the capture addresses;
      // system-resident textures keep theirs.
      if (!(texture->GetOptions() & gxTexture::TextureOptionSystemResident)) texture->Flush();
    }
  }
  g_gxTextureGroupBeingCompiled = nullptr;
  m_compiling = nullptr;
}
