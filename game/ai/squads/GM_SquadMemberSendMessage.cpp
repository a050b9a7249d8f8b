/*
 * Draws a fresh delay on each visit, so one order reaches the members at different times, and
 * leaves delivery to the message manager.
 */
#include "game/ai/squads/GM_SquadMemberSendMessage.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "sound/game/GM_SoundRandom.h"

void gmSquadMemberSendMessage::Visit(gmCreatureAI* member, int) const {
  const float u = static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
  // With a range of 1 to 3 seconds, u = 0.5 gives a delay of 2.
  const float delay = m_shortest + (m_longest - m_shortest) * u;
  // Gives -1 for a null creature or one without initial data, so the debug line can still be
  // written.
  const auto id = [](const gmCreatureBase* c) {
    return c != nullptr && c->GetInitialData() != nullptr ? c->GetInitialData()->GetObjectID() : -1;
  };
  if (m_report)
    qorPlatformOutputDebugString(qorFormatString("gmSquad.message %d from %d to %d in %.2f s\n", static_cast<int>(m_type),
                                               id(m_sender), id(member), static_cast<double>(delay))
                                   .c_str());
  gmCreatureMessageManager::SendDelayedMessage(delay, member, m_type, m_sender);
}
