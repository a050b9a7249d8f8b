/*
 * Switches an object between running and stopped and reports each switch as +1 or -1 to its set's
 * count; without a set or an archive only the object's own state changes.
 */
#include "game/effects/GM_ScheduledObject.h"

#include "game/effects/GM_ScheduledObjectArchive.h"

namespace gmScheduledObjectImpl {
void Count(int setIndex, int delta) {
  if (setIndex == gmScheduledObject::c_noSet) return;
  if (gmScheduledObjectArchive* archive = gmScheduledObjectArchive::GetInstance())
    archive->AddToRunningCount(setIndex, delta);
}
}  // namespace gmScheduledObjectImpl

void gmScheduledObject::Begin() {
  m_state = c_stateRunning;
  gmScheduledObjectImpl::Count(m_setIndex, 1);
}

void gmScheduledObject::End() {
  m_state = c_stateStopped;
  gmScheduledObjectImpl::Count(m_setIndex, -1);
}
