/*
 * Fills the list of volumes by walking the database once for the main volume, once for the
 * container and once for the body parts, so the order of the list does not depend on how the file
 * mixes them. The list is cleared first, so a repeated call replaces the earlier result.
 */
#include "game/weapons/hitlocations/GM_HitLocationDescriptionGroup.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"

void gmHitLocationDescriptionGroup::Initialise(dbDatabase& database, const anAnimationActor* actor,
                                               const qorString& file) {
  static const qorString c_keyName = "Name";
  static const qorString c_invalid = "Invalid";
  m_descriptions.clear();
  m_subEntityCount = 0;
  m_objectCount = static_cast<std::uint16_t>(database.GetNumObjects());

  auto idOf = [&](const dbObject* object) { return gmGetHitLocationID(dbUtil::Get(object, c_keyName, c_invalid)); };
  // Main and container first, each at most once, then the body parts in file order.
  for (const int wanted : {gmHitLocationTypes::c_idStandard, gmHitLocationTypes::c_idSubEntityContainer}) {
    const dbObject* first = nullptr;
    // The walk goes on after a match, as only a full pass can find a duplicate.
    for (const dbObject* o = database.GetFirstObjectNI(); o != nullptr; o = database.GetNextObjectNI(o)) {
      if (idOf(o) != wanted) continue;
      if (first != nullptr) {
        const qorString check =
            qorFormatString("object %u: a second \"%s\" (the first is object %u)", static_cast<unsigned>(o->GetId()),
                            wanted == gmHitLocationTypes::c_idStandard ? "Standard" : "SubEntityContainer",
                            static_cast<unsigned>(first->GetId()));
        qorFatalBadData(file.c_str(), 0, check.c_str());
      }
      first = o;
    }
    // A kind that is absent adds no placeholder: without a main volume the container sits at index
    // 0, so an index alone does not tell the kind.
    if (first != nullptr) m_descriptions.emplace_back().Initialise(first, actor, file);
  }
  for (const dbObject* o = database.GetFirstObjectNI(); o != nullptr; o = database.GetNextObjectNI(o)) {
    // Skips the two kinds handled above and objects with unknown names, whose id is 0.
    if (idOf(o) < gmHitLocationTypes::c_idFirstBodyPart) continue;
    m_descriptions.emplace_back().Initialise(o, actor, file);
    ++m_subEntityCount;
  }
}
