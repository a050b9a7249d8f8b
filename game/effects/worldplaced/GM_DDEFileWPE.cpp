/*
 * Saves and restores the edited state of a placed effect's node tree: sync bound, bounding volume,
 * node transforms and parameter values. The constructor counts the nodes and builds the pathname,
 * LoadFromFile opens that file, and Serialise handles both directions, so its reads must mirror
 * its writes field by field. Nodes are matched by name and parameters by name and type, so a file
 * can still be read after the tree or the parameter list has changed.
 */
#include "game/effects/worldplaced/GM_DDEFileWPE.h"

#include "files/PK_Serialiser.h"
#include "foundation/util/UT_BufferedSerialiser.h"
#include "game/effects/worldplaced/GM_DDEFileWPE_SubNode.h"
#include "game/effects/worldplaced/GM_SerialiseBoundingVolume.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cstring>
#include <strings.h>

namespace {

// Index 0 is the root, and an index past the last node gives null. The order is that of the
// traversal, which the constructor's count and the index in Serialise also follow.
gxSceneNode* NodeAt(gxSceneNode* root, int index) {
  gxSceneNode* node = root;
  for (int i = 0; i < index && node != nullptr; ++i) node = gxSceneUtil::GetNextInTreeTraversal(root, node, false);
  return node;
}

void SerialiseRecord(pkSerialiser& s, gmDDEFileWPE_SubNode& record) {
  record.Serialise(s);
}

}  // namespace

// The root must not be null, since its name is read for the pathname.
gmDDEFileWPE::gmDDEFileWPE(const std::string& directory, gxSceneNode* root) : m_root(root) {
  for (gxSceneNode* node = root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(root, node, false))
    ++m_nodeCount;
  m_nameLeaves = LeavesNodeDirectory(root->GetName());
  m_pathname = NodeBinaryPathname(directory, root->GetName());
}

// The directory needs its own trailing separator, as none is added: "data/" and "My Node" give
// "data/WPENodes/MyNode.wpb".
std::string gmDDEFileWPE::NodeBinaryPathname(const std::string& directory, const char* name) {
  std::string path = directory + "WPENodes/";
  for (const char* p = name; *p != 0; ++p)
    if (*p != ' ') path += *p;
  return path + ".wpb";
}

// A separator or ".." in a node name could lead the pathname out of the WPENodes directory, so
// LoadFromFile refuses such names. The test is broad and also refuses "a..b".
bool gmDDEFileWPE::LeavesNodeDirectory(const char* name) {
  return std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr || std::strstr(name, "..") != nullptr;
}

bool gmDDEFileWPE::LoadFromFile(std::vector<gmDDEFileFX_Parameter*>* parameters, gmDDEFileWPE_Parameter* values) {
  // Comes before the loading because Serialise matches the file's records against these
  // parameters.
  SetParameters(parameters, values);
  if (m_nameLeaves) return false;
  // Read from the data root, as with "/" the current directory.
  utBufferedSerialiser file(m_pathname.c_str(), utBufferedSerialiser::Mode_Binary, true);
  if (!file.IsGood() || file.GetSerialiser() == nullptr) return false;
  Serialise(*file.GetSerialiser(), true, nullptr);
  return true;
}

void gmDDEFileWPE::Serialise(pkSerialiser& s, bool withParameters, gmDDEFileWPE_SubNodeList* list) {
  const bool reading = s.Input();
  s.SetLabelWidth(18);
  int version = c_version;
  s.TextLabel("Version").Serialise(version).TextNewLine();
  s.TextLabel("SyncBound").Serialise(m_syncBound).TextNewLine();

  // Starting from the root's own volume lets the same lines serve both ways: writing puts it out
  // unchanged, reading replaces it.
  gxBoundingVolume volume = m_root->GetBoundingVolume();
  gmSerialiseBoundingVolume(s, volume);
  m_root->SetBoundingVolume(volume);
  m_root->SetBoundingVolumeTree(volume);

  int count = m_nodeCount;
  s.TextLabel("NodeCount").Serialise(count).TextNewLine();
  // When reading, the count comes from the file and may differ from the tree's; the stream check
  // ends the loop if the data runs out.
  for (int i = 0; i < count && s.Good(); ++i) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    if (!s.Good()) break;
    if (!reading) {
      gxSceneNode* node = NodeAt(m_root, i);
      qorString name = node != nullptr ? node->GetName() : "";
      s.TextLabel("Name").StringData(name).TextNewLine();
      gmDDEFileWPE_SubNode current;
      current.SetTransform(node);
      // Two transforms are written per node: first the reference one, from the list if it reaches
      // this index, then the current one. Without a list the two are the same.
      gmDDEFileWPE_SubNode a = list != nullptr && i < list->count ? list->nodes[i] : current;
      SerialiseRecord(s, a);
      SerialiseRecord(s, current);
      s.EndBlock(static_cast<const char*>(nullptr));
      continue;
    }
    qorString name;
    s.TextLabel("Name").StringData(name).TextNewLine();
    int index = 0;
    gxSceneNode* node = m_root;
    // The first node with the name wins, ignoring case. The index counts in traversal order, so it
    // picks the list entry the writer would use for that node.
    while (node != nullptr && strcasecmp(node->GetName(), name.c_str()) != 0) {
      node = gxSceneUtil::GetNextInTreeTraversal(m_root, node, false);
      ++index;
    }
    // Both records are read even when no node matches, which keeps the stream in step for the next
    // block.
    gmDDEFileWPE_SubNode a(s);
    gmDDEFileWPE_SubNode b(s);
    if (node != nullptr) {
      gmDDEFileWPE_SubNode current;
      current.SetTransform(node);
      if (list != nullptr) {
        // With a list the nodes stay put and only the reference transforms are recovered. If the
        // records hold x = 0 and x = 5, a node now at 5 gets 0 in the list, while a node at 2 gets
        // its own 2.
        if (index < list->count) list->nodes[index] = b.CompareTransformEqual(&current) ? a : current;
      } else if (a.CompareTransformEqual(&current)) {
        node->SetPosition(b.position);
        node->SetOrientation(b.orientation);
      }
    }
    gmDDE_LeaveBlock(s);
  }

  if (!withParameters || !s.Good()) return;
  // With no parameters set, writing puts out a count of 0, while reading takes the count and
  // leaves any records after it unread.
  if (m_parameters == nullptr) {
    int ignored = 0;
    s.TextLabel("ParameterCount").Serialise(ignored).TextNewLine();
    return;
  }
  int parameterCount = static_cast<int>(m_parameters->size());
  s.TextLabel("ParameterCount").Serialise(parameterCount).TextNewLine();
  if (!reading) {
    for (std::size_t j = 0; j < m_parameters->size(); ++j) {
      gmDDEFileFX_Parameter& formal = *(*m_parameters)[j];
      // The values run parallel to the parameters, so the array must hold an entry for each of
      // them.
      gmDDEFileWPE_Parameter& entry = m_parameterValues[j];
      qorString name = formal.name;
      int type = formal.type;
      int metaType = entry.metaType;
      s.TextLabel("Name").StringData(name).TextNewLine();
      s.TextLabel("Type").Serialise(type).TextNewLine();
      s.TextLabel("MetaType").Serialise(metaType).TextNewLine();
      // A parameter that is neither a node nor a constant has nothing after its meta type; the
      // reading loop branches the same way.
      if (metaType == gmDDEFileWPE_Parameter::MetaType_SceneNode) {
        qorString nodeName = entry.node != nullptr ? entry.node->GetName() : "";
        s.TextLabel("NodeName").StringData(nodeName).TextNewLine();
      } else if (metaType == gmDDEFileWPE_Parameter::MetaType_Constant) {
        s.TextLabel("Value");
        gmSerialiseConstant(s, static_cast<gmParameterType>(type), &entry.value);
        if (type == ParameterType_Int || type == ParameterType_Float || type == ParameterType_Time) s.TextNewLine();
      }
    }
    return;
  }
  // Each record is read whole into locals before it is matched, so one for an unknown parameter
  // can be dropped without losing the place.
  for (int r = 0; r < parameterCount && s.Good(); ++r) {
    qorString name;
    int type = 0;
    int metaType = 0;
    qorString nodeName;
    gmActualParameterData value{};
    s.TextLabel("Name").StringData(name).TextNewLine();
    s.TextLabel("Type").Serialise(type).TextNewLine();
    s.TextLabel("MetaType").Serialise(metaType).TextNewLine();
    if (metaType == gmDDEFileWPE_Parameter::MetaType_SceneNode) {
      s.TextLabel("NodeName").StringData(nodeName).TextNewLine();
    } else if (metaType == gmDDEFileWPE_Parameter::MetaType_Constant) {
      s.TextLabel("Value");
      gmSerialiseConstant(s, static_cast<gmParameterType>(type), &value);
      if (type == ParameterType_Int || type == ParameterType_Float || type == ParameterType_Time) s.TextNewLine();
    }
    int j = 0;
    for (; j < static_cast<int>(m_parameters->size()); ++j) {
      const gmDDEFileFX_Parameter& formal = *(*m_parameters)[static_cast<std::size_t>(j)];
      // The type must match as well, so a saved value is not put into a parameter whose type has
      // since changed.
      if (formal.type == type && strcasecmp(formal.name.c_str(), name.c_str()) == 0) break;
    }
    if (j == static_cast<int>(m_parameters->size())) continue;
    gmDDEFileWPE_Parameter& entry = m_parameterValues[j];
    if (metaType == gmDDEFileWPE_Parameter::MetaType_Constant) {
      entry.metaType = gmDDEFileWPE_Parameter::MetaType_Constant;
      entry.value = value;
      entry.node = nullptr;
    } else if (metaType == gmDDEFileWPE_Parameter::MetaType_SceneNode) {
      // If no node has the name, the entry keeps its earlier state, and one not yet set gets its
      // default below.
      for (gxSceneNode* node = m_root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(m_root, node, false)) {
        if (strcasecmp(node->GetName(), nodeName.c_str()) == 0) {
          entry.metaType = gmDDEFileWPE_Parameter::MetaType_SceneNode;
          entry.node = node;
        }
      }
    }
  }
  // Entries that are still not set take the parameter's default as a constant, also when the loop
  // above stopped early; those set before the call keep their values.
  for (std::size_t j = 0; j < m_parameters->size(); ++j) {
    gmDDEFileWPE_Parameter& entry = m_parameterValues[j];
    if (entry.metaType != gmDDEFileWPE_Parameter::MetaType_NotSet) continue;
    entry.metaType = gmDDEFileWPE_Parameter::MetaType_Constant;
    entry.value = (*m_parameters)[j]->value;
    entry.node = nullptr;
  }
}
