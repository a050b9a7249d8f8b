/*
 * Gives the creator base class its virtual destructor out of line.
 */
#include "foundation/input/IL_PortCreatorBase.h"

ilPortCreatorBase::~ilPortCreatorBase() = default;
