// The file of one world-placed effect node, "WPENodes/" + the node's name without blanks + ".wpb" under the
// episode's data directory: it corrects the transforms of the node's subtree after the level's export, sets
// the node's bounding volume and may carry values for the effect's parameters. One routine writes and reads
// it, so that the writer's order is the reader's.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"

#include <string>
#include <vector>

class gxSceneNode;
class pkSerialiser;
struct gmDDEFileWPE_SubNodeList;

// The value chosen for one effect parameter of a placement.
struct gmDDEFileWPE_Parameter {
  enum MetaType : int { MetaType_Constant = 0, MetaType_SceneNode = 1, MetaType_NotSet = 2 };

  int metaType = MetaType_NotSet;
  gmActualParameterData value{};
  // The scene node of the placement's subtree that supplies the value (meta type 1).
  gxSceneNode* node = nullptr;
};

class gmDDEFileWPE {
 public:
  static constexpr int c_version = 1;

  gmDDEFileWPE(const std::string& directory, gxSceneNode* root);

  // directory + "WPENodes/" + the name without blanks + ".wpb".
  static std::string NodeBinaryPathname(const std::string& directory, const char* name);
  // Whether the name would take the file out of "WPENodes/" (a path separator or ".."): such a name has no
  // file.
  static bool LeavesNodeDirectory(const char* name);

  // False when the file does not open (nothing changes); otherwise reads it.
  bool LoadFromFile(std::vector<gmDDEFileFX_Parameter*>* parameters, gmDDEFileWPE_Parameter* values);
  void Serialise(pkSerialiser& s, bool withParameters, gmDDEFileWPE_SubNodeList* list);

  void SetParameters(std::vector<gmDDEFileFX_Parameter*>* parameters, gmDDEFileWPE_Parameter* values) {
    m_parameters = parameters;
    m_parameterValues = values;
  }
  bool GetSyncBound() const { return m_syncBound; }
  int GetNodeCount() const { return m_nodeCount; }
  const std::string& GetPathname() const { return m_pathname; }

 private:
  bool m_syncBound = true;
  std::vector<gmDDEFileFX_Parameter*>* m_parameters = nullptr;
  gmDDEFileWPE_Parameter* m_parameterValues = nullptr;
  int m_nodeCount = 0;
  gxSceneNode* m_root;
  std::string m_pathname;
  bool m_nameLeaves = false;
};
