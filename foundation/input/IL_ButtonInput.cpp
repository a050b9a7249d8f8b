/*
 * Builds a named button whose flag stays 0 until configured.
 */
#include "foundation/input/IL_ButtonInput.h"

ilButtonInput::ilButtonInput(const qorString& name) : ilNamedObject(name) {}

ilButtonInput::~ilButtonInput() = default;
