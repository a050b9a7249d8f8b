// The collision scene file ("CollisionScene.CollisionScene"): its version, block names and the formatting
// texts of the material table, the traversal grid and the height grid, shared by the reader, the writer,
// the tests, the sample-world tool and the fuzz seeds.
#pragma once

namespace plCollisionSceneFormat {

constexpr const char* kFileName = "CollisionScene.CollisionScene";

// Header: formatting text (text form only), the version, two line breaks, then one unnamed block.
constexpr const char* kHeaderText = "Physics Collision Scene \nVersion: ";
constexpr int kVersion = 112;
// Files below this version keyed strip materials by surface type; they are not read.
constexpr int kOldestVersion = 111;
// Material table: its count, then a name and a surface type per material.
constexpr const char* kMaterialCountLabel = "materialCount";
constexpr const char* kMaterialNameLabel = "textureName";
constexpr const char* kMaterialSurfaceTypeLabel = "defaultTextureType";
// Name of a material made for a surface type by files older than kOldestVersion.
constexpr const char* kSurfaceTypeMaterialName = "type%08x";

// Database blocks, named after their database's scene material.
constexpr const char* kStripsBlock = "CollSceneStrips";
constexpr const char* kHeightGridBlock = "CollSceneHeightGrid";
constexpr const char* kDynamicBlock = "Dynamic";

// Scene types: the top byte of a material's type attributes.
constexpr int kSceneTypeStrips = 0x01000000;
constexpr int kSceneTypeHeightGrid = 0x04000000;
constexpr int kSceneTypeDynamic = 0x09000000;
constexpr int kSceneTypeAll = 0x0F000000;

// Traversal grid, inside the strips block after the strips.
namespace grid {
constexpr const char* kIndexGridSizeText = "Index grid size: ( ";
constexpr const char* kIndexGridSizeEnd = ")\n";
constexpr const char* kSubGridCountText = "No. Sub Grids: ";
constexpr const char* kSubGridSizeText = "Sub grid size: ";
constexpr const char* kIndexListCountText = "No. Index List Entries: ";
constexpr const char* kMinCornerText = "Min corner: ";
constexpr const char* kInverseGridSizeText = "Inverse grid size: ";
constexpr const char* kIndexGridText = "Index Grid: \n\n";
constexpr const char* kSubGridsText = "Sub Grids: \n\n";
constexpr const char* kSubGridOffsetsText = "Sub Grid Offsets: \n\n";
constexpr const char* kIndexListText = "Index List: \n\n";
// The text form breaks the index list after this many entries.
constexpr int kIndexListEntriesPerLine = 16;
}  // namespace grid

// Height grid block.
namespace heightGrid {
constexpr int kVersion = 1;
constexpr const char* kVersionLabel = "version: ";
constexpr const char* kPointCountXLabel = "m_pointCountX: ";
constexpr const char* kPointCountYLabel = "m_pointCountY: ";
constexpr const char* kMinCornerLabel = "m_minCorner: ";
constexpr const char* kMaxCornerLabel = "m_maxCorner: ";
constexpr const char* kPatchSizeLabel = "m_patchSize: ";
}  // namespace heightGrid

}  // namespace plCollisionSceneFormat
