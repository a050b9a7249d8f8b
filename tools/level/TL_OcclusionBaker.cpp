/*
 * Bakes a text description of observer volumes and hidden nodes into an occlusion map.
 * BakeOcclusionMap first reads every line into volumes and statements, then gives each named node
 * a range of node-map indices, then packs the per-cell index lists into one byte block. Only after
 * all checks have passed does it hand the volumes to the shared gmObserverVolumeManager and hang
 * markers in the scene, so a rejected description changes neither.
 */
#include "tools/level/TL_OcclusionBaker.h"

#include "game/render/cameras/GM_ObserverVolume.h"
#include "game/render/cameras/GM_ObserverVolumeManager.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "game/render/scenes/GM_OcclusionNodeMapMarker.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cstring>
#include <map>
#include <sstream>
#include <vector>

namespace tl {
namespace {

// Cell numbers and node-map indices are 16-bit.
constexpr long long kMaximumCells = 0x10000;
// One below the cell limit because the node count itself, and not just the highest index, is
// passed to the map as 16 bits.
constexpr long long kMaximumNodes = 0xFFFF;

struct Statement {
  bool subtree;  // "hide": with the subtree; "alone": the node alone
  long long cell;
  std::vector<std::string> names;
  // Kept for error messages, since cells and names are checked after the whole text has been read.
  int line;
};

// Tests the root as well, compares names with case, and returns the first match in traversal order
// when several nodes share a name.
gxSceneNode* FindNode(gxSceneNode& root, const std::string& name) {
  for (gxSceneNode* node = &root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(&root, node, false))
    if (name == node->GetName()) return node;
  return nullptr;
}

int SubtreeCount(gxSceneNode& root) {
  int count = 0;
  for (gxSceneNode* node = &root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(&root, node, false))
    ++count;
  return count;
}

// Overwrites two bytes that must already exist, low byte first; it does not grow the vector.
void Put16(std::vector<std::uint8_t>& data, std::size_t at, unsigned int value) {
  data[at] = static_cast<std::uint8_t>(value & 0xFF);
  data[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

gmOcclusionMap* BakeOcclusionMap(const std::string& description, gxSceneNode& scene, std::string& error) {
  std::vector<gmObserverVolume> volumes;
  std::vector<Statement> statements;
  long long cells = 0;
  std::istringstream lines(description);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream fields(line);
    std::string key;
    if (!(fields >> key) || key[0] == '#') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (key == "volume") {
      float b[6];
      int n[3];
      if (!(fields >> b[0] >> b[1] >> b[2] >> b[3] >> b[4] >> b[5] >> n[0] >> n[1] >> n[2])) {
        error = where + "expected \"volume MINX MINY MINZ MAXX MAXY MAXZ CELLSX CELLSY CELLSZ\"";
        return nullptr;
      }
      if (!(b[3] > b[0] && b[4] > b[1] && b[5] > b[2]) || n[0] < 1 || n[1] < 1 || n[2] < 1) {
        error = where + "a volume needs extent on every axis and at least one cell along each";
        return nullptr;
      }
      gmObserverVolume volume;
      volume.bounds = mlxAlignedBox(mlVector3D(b[0], b[1], b[2]), mlVector3D(b[3], b[4], b[5]));
      volume.cellCountX = n[0];
      volume.cellCountY = n[1];
      volume.cellCountZ = n[2];
      cells += volume.GetCellCount();
      if (cells > kMaximumCells) {
        error = where + "the volumes hold more cells than 16-bit cell numbers name";
        return nullptr;
      }
      volumes.push_back(volume);
    } else if (key == "hide" || key == "alone") {
      Statement s{key == "hide", -1, {}, number};
      std::string name;
      if (!(fields >> s.cell)) {
        error = where + "expected \"" + key + " CELL NAME...\"";
        return nullptr;
      }
      while (fields >> name) s.names.push_back(name);
      if (s.names.empty()) {
        error = where + "no node named";
        return nullptr;
      }
      statements.push_back(s);
    } else {
      error = where + "unknown statement \"" + key + "\"";
      return nullptr;
    }
  }
  if (volumes.empty()) {
    error = "no observer volume";
    return nullptr;
  }

  // Every named node once, in the order first named: its place in the node map and its marker.
  std::map<std::string, unsigned int> indexOf;
  std::vector<std::pair<gxSceneNode*, int>> marked;
  long long mapSize = 0;
  for (const Statement& s : statements) {
    // Checked here and not while reading, because a statement may stand before the volumes that
    // provide its cell. Volumes of 8 and 4 cells together allow cells 0 to 11.
    if (s.cell < 0 || s.cell >= cells) {
      error = "line " + std::to_string(s.line) + ": cell " + std::to_string(s.cell) + " lies outside the volumes' " +
              std::to_string(cells) + " cells";
      return nullptr;
    }
    for (const std::string& name : s.names) {
      // A name used by several statements keeps its first index range and gets a single marker.
      if (indexOf.count(name) != 0) continue;
      gxSceneNode* node = FindNode(scene, name);
      if (node == nullptr) {
        error = "line " + std::to_string(s.line) + ": no node \"" + name + "\" in the scene";
        return nullptr;
      }
      // The extra place is for the marker that later becomes the node's last child. A first named
      // node with two leaf children takes 3 + 1 = 4 places, indices 0 to 3, and the next named
      // node starts at 4.
      const int count = SubtreeCount(*node) + 1;
      indexOf[name] = static_cast<unsigned int>(mapSize);
      marked.emplace_back(node, count);
      mapSize += count;
      if (mapSize > kMaximumNodes) {
        error = "the named subtrees hold more nodes than the node map's 16-bit indices name";
        return nullptr;
      }
    }
  }

  // The lists of each cell: the subtrees hidden, then the nodes hidden alone.
  std::vector<std::vector<std::uint16_t>> hidden(static_cast<std::size_t>(cells)), alone(hidden.size());
  // The narrowing to 16 bits loses nothing, as mapSize was held to kMaximumNodes above.
  for (const Statement& s : statements)
    for (const std::string& name : s.names)
      (s.subtree ? hidden : alone)[static_cast<std::size_t>(s.cell)].push_back(
          static_cast<std::uint16_t>(indexOf[name]));
  // The block opens with one fixed-size entry per cell, and the index lists are appended behind
  // this table.
  const std::size_t entryBytes = hidden.size() * gmOcclusionMap::c_entryBytes;
  std::vector<std::uint8_t> data(entryBytes, 0);
  for (std::size_t cell = 0; cell < hidden.size(); ++cell) {
    const std::size_t at = cell * gmOcclusionMap::c_entryBytes;
    // Counts 16-bit units from the start of the block, not bytes. If c_entryBytes were 8, two
    // cells would need a 16-byte table, so the first list would start at 8; with one hidden and
    // two alone indices it would fill 6 bytes, and the second would start at 11.
    const unsigned int offset = static_cast<unsigned int>(data.size() / 2);
    Put16(data, at, offset & 0xFFFF);
    Put16(data, at + 2, offset >> 16);
    // The two lists follow each other with no separator, so these counts are what tells where the
    // hidden indices end and the alone ones begin.
    Put16(data, at + 4, static_cast<unsigned int>(hidden[cell].size()));
    Put16(data, at + 6, static_cast<unsigned int>(alone[cell].size()));
    for (const auto* list : {&hidden[cell], &alone[cell]})
      for (const std::uint16_t index : *list) {
        // Makes room for the index first, as Put16 writes only in place.
        data.push_back(0);
        data.push_back(0);
        Put16(data, data.size() - 2, index);
      }
  }

  if (gmObserverVolumeManager::s_instance == nullptr) gmObserverVolumeManager::Startup();
  gmObserverVolumeManager::s_instance->SetVolumes(volumes);
  // Markers are attached after all subtrees have been counted, since an earlier one would raise
  // the count of a subtree that contains it.
  for (const auto& [node, count] : marked) {
    auto* marker = new gmOcclusionNodeMapMarker;
    marker->Set(static_cast<int>(indexOf[node->GetName()]), count);
    marker->SetParent(node, gxSceneNode::kLastChild);
  }
  // The map is returned without a parent, so the caller has to attach or delete it.
  auto* map = new gmOcclusionMap;
  map->Set(std::move(data), static_cast<unsigned int>(cells), static_cast<std::uint16_t>(mapSize), 0);
  return map;
}

}  // namespace tl
