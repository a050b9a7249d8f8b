/*
 * Gives the base class a parameter list of one integer backed by a single slot, and adds no
 * behaviour of its own.
 */
#include "game/effects/components/GM_Component_Null.h"

const gmParameterDescriptionFormal gmComponent_Null::s_NullParametersDecription[] = {
    {ParameterTime_Component, ParameterType_Int,
     "NULL COMPONENT HACK - Please do not use this string as a parameter name"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_Null::gmComponent_Null(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponent(type, m_slot, s_NullParametersDecription) {}
