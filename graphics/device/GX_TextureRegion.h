// A range of GS memory that texture image levels are uploaded into. The two kinds (group regions filled by
// captures, round-robin regions filled on demand) share the attribute word and the block arithmetic here.
#pragma once
#include "graphics/device/GX_VideoMemoryObject.h"

class gxGSMemSlot;
class gxTexturePS2;
class gxTextureNative_Playstation2_ImageData;

enum gxTextureRegionAttribute : unsigned int {
  TextureRegionFatalOnOverflow = 1,
  TextureRegionFixedSize = 2,
  TextureRegionKeepCapturePointer = 4,
};

class gxTextureRegion : public gxVideoMemoryObject {
 public:
  // Named "Texture Region #n", one running number over every texture region.
  explicit gxTextureRegion(gxVideoMemoryPartition* partition);

  const char* GetTypeName() const override { return "TextureRegion"; }
  virtual void Flush() {}
  // False when the texture cannot be placed.
  virtual bool LoadTexture(gxTexturePS2*) { return true; }
  // The range start as a 256-byte block address.
  virtual int GetBaseAddress() const;
  virtual int GetSizeBlocks() const;

  void SetAttribute(gxTextureRegionAttribute attribute, bool on);
  bool HasAttribute(gxTextureRegionAttribute attribute) const { return (m_attributes & attribute) != 0; }

 protected:
  // The device's current video partition (null without a device).
  static gxVideoMemoryPartition* DevicePartition();
  // A level and a slot always point at each other: placing a level frees the slot it held before, and
  // removing it frees its slot, so that no slot is left naming a level that has moved or gone.
  static void PlaceLevel(gxGSMemSlot& slot, gxTextureNative_Playstation2_ImageData* level, int block, int format);
  static void RemoveLevel(gxTextureNative_Playstation2_ImageData* level);

 private:
  unsigned int m_attributes;
};

// GS texture formats a region places levels as, beside the plain ones of the texture formats.
inline constexpr int gxPSMT8H = 27;
inline constexpr int gxPSMT4HL = 36;
inline constexpr int gxPSMT4HH = 44;
inline constexpr int gxTextureRegionBlockBytes = 256;
