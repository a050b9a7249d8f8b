/*
 * Reads and writes the list of attack locations as part of a scene node, and hands them out by
 * index. SerialiseData serves both directions with one sequence of calls, so the order of its
 * steps is the file format and must stay the same for reading and writing.
 */
#include "game/world/GM_FerronisDevouraxLocationManager.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/world/GM_SceneDataCount.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

#include <typeinfo>

namespace gmFerronisDevouraxLocationManagerImpl {

constexpr const char* c_block = "FerronisDevouraxLocationManager";
// The most locations a manager's block holds.
constexpr int c_maximumLocations = 4096;

}  // namespace gmFerronisDevouraxLocationManagerImpl

const char* const gmFerronisDevouraxLocationManager::c_className = "gmFerronisDevouraxLocationManager";

void gmFerronisDevouraxLocationManager::RegisterClass() {
  gxSceneNodeFactory::RegisterClass(c_className, typeid(gmFerronisDevouraxLocationManager),
                                    &gxSceneNodeMakerTemplate<gmFerronisDevouraxLocationManager>::CreateInstance);
}

void gmFerronisDevouraxLocationManager::SerialiseData(pkSerialiser& s) {
  s.BeginBlock(gmFerronisDevouraxLocationManagerImpl::c_block, nullptr);
  gxSerialiseVersion(s, 0, kVersionAtMost);
  // When writing, this is the count that goes out; when reading, the next call replaces it with
  // the stored one.
  int count = GetLocationCount();
  s.TextLabel("LocationCount\t").Serialise(count);
  s.TextNewLine();
  if (s.Input()) {
    // The count is checked before it sizes the vector, because a negative one cast to size_t would
    // become enormous.
    gmCheckSceneDataCount(s, count, gmFerronisDevouraxLocationManagerImpl::c_maximumLocations, "the location count");
    // Assigning replaces locations from an earlier read, and gives the loop below elements to
    // fill.
    m_locations.assign(static_cast<std::size_t>(count), gmFerronisDevouraxLocation());
  }
  for (gmFerronisDevouraxLocation& location : m_locations) {
    gxSerialise(s, location.position);
    gxSerialise(s, location.orientation, nullptr);
  }
  // One test after the loop covers all the locations read.
  if (s.Input() && !s.Good()) gxInternal_SceneDataFault(s, "the locations are cut short");
  s.EndBlock(gmFerronisDevouraxLocationManagerImpl::c_block);
  // The line end after the block, which the scene node's text that follows starts after.
  s.TextNewLine();
  gxSceneNode::SerialiseData(s);
}

const gmFerronisDevouraxLocation& gmFerronisDevouraxLocationManager::GetLocation(int index) const {
  // With five locations the valid indices are 0 to 4; an index of 5 is printed and then fatal.
  if (index < 0 || index >= GetLocationCount()) {
    qorPlatformOutputDebugString(
        qorFormatString("gmFerronisDevouraxLocationManager::GetLocation: location %d of %d\n", index,
                        GetLocationCount())
            .c_str());
    qorFatalErrorMinimal();
  }
  return m_locations[static_cast<std::size_t>(index)];
}
