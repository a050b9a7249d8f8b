// What model to load and how: its scene name and directory, the load and preparation flags, the scene-tree
// partition it belongs to, the scene forms to try, and the display list and fix-up of its nodes.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/flow/models/GM_ManagedNodeType.h"

class gxSceneNode;

// Bit 0x1: the binary scene (".gbin"); bit 0x2: then the text scene (".gtxt").
using gmModelFileType = int;
using gmDynamicLightingDomain = int;
using gmDisplayListIndex = int;
using gmModelFixUpCallback = void (*)(gxSceneNode*);

class gmModelDescription {
 public:
  // The flags.
  static constexpr int c_noCacheLookUp = 0x1;
  static constexpr int c_cacheOnly = 0x2;
  static constexpr int c_handOutSource = 0x4;
  static constexpr int c_notCacheable = 0x8;
  static constexpr int c_optimise = 0x10;
  static constexpr int c_optimiseGeometryOnly = 0x20;
  static constexpr int c_levelModel = 0x40;
  static constexpr int c_applyMaterials = 0x80;
  static constexpr int c_manageClientModel = 0x200;
  static constexpr int c_initialiseDisplayLists = 0x400;
  static constexpr int c_streamed = 0x800;
  static constexpr int c_fromDirectory = 0x1000;
  static constexpr int c_callFixUp = 0x2000;
  // The flags that take part in cache matching.
  static constexpr int c_matchedFlags = c_optimise | c_optimiseGeometryOnly;

  static constexpr gmModelFileType c_fileTypeBinary = 0x1;
  static constexpr gmModelFileType c_fileTypeText = 0x2;

  gmModelDescription() = default;
  gmModelDescription(const qorString& name, const qorString& directory, int flags, gmManagedNodeType nodeType,
                     gmModelFileType fileType, gmDynamicLightingDomain lightingDomain, gmDisplayListIndex displayList);

  qorString name;
  qorString directory;
  int flags = 0;
  gmManagedNodeType nodeType = gmManagedNodeType_None;
  gmModelFileType fileType = c_fileTypeBinary;
  gmDynamicLightingDomain lightingDomain = -1;
  gmDisplayListIndex displayList = 30;
  gmModelFixUpCallback fixUp = nullptr;
};
