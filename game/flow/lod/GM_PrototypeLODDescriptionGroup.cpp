/*
 * Builds the level table of one animation prototype, either from an object in a loaded database or
 * by counting the prototype's own tree. Both ways end in SetDescriptions, which copies the levels
 * into an array the group owns and GetDescription indexes. The group database lists groups by
 * plain pointer, so the destructor takes the group off that list before its memory goes. Bad level
 * data in a file stops the program instead of giving a partly filled group.
 */
#include "game/flow/lod/GM_PrototypeLODDescriptionGroup.h"

#include "animation/AN_AnimationPrototype.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroupDatabase.h"
#include "game/flow/UT_Gather.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cstdio>
#include <string>

// The names of the description database's types and fields.
const qorString g_lodTypeGroup = "LODDescriptionGroup";
const qorString g_lodFieldName = "Name";
const qorString g_lodFieldStartDistance = "StartDistance";
const qorString g_lodFieldFinishDistance = "FinishDistance";
const qorString g_lodFieldArray = "LODDescriptionArray";
const qorString g_lodTypeDescription = "LODDescription";
const qorString g_lodFieldMeshSurfaceCount = "MeshSurfaceCount";
const qorString g_lodFieldStripVertexCount = "StripVertexCount";
const qorString g_lodFieldMeshDetailLevel = "MeshDetailLevel";

namespace {

constexpr unsigned int c_meshSurfaceFlag = 0x100;
// The largest value the 16-bit surface count of a description can hold.
constexpr int c_maxMeshSurfaceCount = 0xFFFF;

// Must not return: ReadData uses each pointer and count straight after testing it, with no other
// way out.
[[noreturn]] void BadGroup(const qorString& file, const std::string& check) {
  qorFatalBadData(file.c_str(), 0, check.c_str());
}

}  // namespace

gmPrototypeLODDescriptionGroup::gmPrototypeLODDescriptionGroup(const qorString& name) : m_name(name) {}

gmPrototypeLODDescriptionGroup::~gmPrototypeLODDescriptionGroup() {
  // Removing a group that was never added does nothing, so this also serves groups made while no
  // database existed.
  if (gmPrototypeLODDescriptionGroupDatabase* database = gmPrototypeLODDescriptionGroupDatabase::GetInstance())
    database->Remove(this);
  delete[] m_descriptions;
}

void gmPrototypeLODDescriptionGroup::SetDescriptions(const gmPrototypeLODDescription* descriptions, int count,
                                                     float start, float finish) {
  // The old levels are freed before the copy, so `descriptions` must not point into this group's
  // own array. A count of 0 leaves a null array, and GetDescription is then fatal for every level.
  delete[] m_descriptions;
  m_descriptions = count > 0 ? new gmPrototypeLODDescription[static_cast<std::size_t>(count)] : nullptr;
  for (int i = 0; i < count; ++i) m_descriptions[i] = descriptions[i];
  m_descriptionCount = count;
  m_startDistance = start;
  m_finishDistance = finish;
}

bool gmPrototypeLODDescriptionGroup::ReadData(dbDatabase* database, const qorString& file) {
  const dbObject* object = utGetNextObjectOfType(database, nullptr, g_lodTypeGroup);
  if (object == nullptr) BadGroup(file, "no \"" + std::string(g_lodTypeGroup.c_str()) + "\" object");
  // An absent name becomes "<noname>", which FindDescription then refuses because it differs from
  // the name it looked for.
  m_name = utGather(*object, g_lodFieldName, qorString("<noname>"));
  // Absent distances are no error: they stay at -1.0, the value a dummy group also has.
  const float start = utGather(*object, g_lodFieldStartDistance, -1.0f);
  const float finish = utGather(*object, g_lodFieldFinishDistance, -1.0f);
  const dbData* array = object->GetData(g_lodFieldArray);
  if (array != nullptr && array->GetDataType() != dbDataType_LinkArray)
    BadGroup(file, "\"" + std::string(g_lodFieldArray.c_str()) + "\" is not a list of objects");
  // A missing array counts as 0 levels and meets the same fatal stop as an empty one.
  const int count = array != nullptr ? const_cast<dbData*>(array)->GetDataCountN() : 0;
  if (count < 1) BadGroup(file, "the group has no levels");
  // Tested before the loop because `levels` below has room for just c_maxLevels entries.
  if (count > c_maxLevels)
    BadGroup(file, std::to_string(count) + " levels, more than " + std::to_string(c_maxLevels));
  gmPrototypeLODDescription levels[c_maxLevels];
  for (int i = 0; i < count; ++i) {
    const dbObject* level = const_cast<dbData*>(array)->GetDataLinkN(i);
    if (level == nullptr) BadGroup(file, "level " + std::to_string(i) + " links no object");
    // The defaults of -1 lie outside the accepted ranges, so one test catches both an absent field
    // and a negative one. A surface count of 65535 passes; 65536 is refused, as the 16-bit cast
    // below would turn it into 0.
    const int surfaces = utGather(*level, g_lodFieldMeshSurfaceCount, -1);
    const int vertices = utGather(*level, g_lodFieldStripVertexCount, -1);
    const float detail = utGather(*level, g_lodFieldMeshDetailLevel, -1.0f);
    if (surfaces < 0 || surfaces > c_maxMeshSurfaceCount)
      BadGroup(file, "level " + std::to_string(i) + ": \"MeshSurfaceCount\" absent or out of range");
    if (vertices < 0) BadGroup(file, "level " + std::to_string(i) + ": \"StripVertexCount\" absent or negative");
    levels[i] = gmPrototypeLODDescription(static_cast<std::uint16_t>(surfaces), static_cast<std::uint32_t>(vertices),
                                          detail);
  }
  SetDescriptions(levels, count, start, finish);
  return true;
}

const gmPrototypeLODDescription& gmPrototypeLODDescriptionGroup::GetDescription(int level) const {
  // With 3 levels, 0 to 2 are accepted and level 3 is reported as "outside 0 to 2".
  if (level < 0 || level >= m_descriptionCount) {
    char text[200];
    std::snprintf(text, sizeof text, "gmPrototypeLODDescriptionGroup: level %d of \"%s\" outside 0 to %d\n", level,
                  m_name.c_str(), m_descriptionCount - 1);
    qorPlatformOutputDebugString(text);
    qorFatalErrorMinimal();
  }
  return m_descriptions[level];
}

gmPrototypeLODDescriptionGroup* gmPrototypeLODDescriptionGroup::CreateLODDescriptionGroupDummy(
    anAnimationPrototype* prototype) {
  // Named as FindDescription would name it, so once added the group is found for this prototype
  // without a file load.
  auto* group = new gmPrototypeLODDescriptionGroup(gmPrototypeLODDescriptionGroupDatabase::DeriveName(prototype));
  int surfaces = 0;
  for (gxSceneNode* node = prototype; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(prototype, node, false))
    if ((node->GetFlags() & c_meshSurfaceFlag) != 0) ++surfaces;
  const int vertices = gxMeshSurfaceUtil::GetStripVertexCountRecursive(prototype, 1.0f);
  // Counts are clamped rather than refused: 70000 surfaces are stored as 65535, and a negative
  // vertex count as 0.
  const gmPrototypeLODDescription level(static_cast<std::uint16_t>(surfaces > c_maxMeshSurfaceCount ? c_maxMeshSurfaceCount : surfaces),
                                        static_cast<std::uint32_t>(vertices < 0 ? 0 : vertices), 1.0f);
  group->SetDescriptions(&level, 1, -1.0f, -1.0f);
  // Without a database nothing else holds the group, and the caller has to delete it.
  if (gmPrototypeLODDescriptionGroupDatabase* database = gmPrototypeLODDescriptionGroupDatabase::GetInstance())
    database->Add(group);
  return group;
}
