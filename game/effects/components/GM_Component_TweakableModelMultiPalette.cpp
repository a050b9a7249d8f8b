/*
 * Extends the base model parameters with a palette index that starts at 0, and takes its other
 * render defaults from the setup shared with the plain model component.
 */
#include "game/effects/components/GM_Component_TweakableModelMultiPalette.h"

#include "game/effects/components/GM_Component_TweakableModel.h"

const gmParameterDescriptionFormal
    gmComponent_TweakableModelMultiPalette::s_TweakableModelMultiPaletteParametersDescription[] = {
        GM_MODEL_BASE_PARAMETERS,
        {ParameterTime_ConstantOnly, ParameterType_Int, "Texture Palette Index"},
        {ParameterTime_Component, ParameterType_None, nullptr},
};

// The index slot sits directly after the base slots, matching the extra table row, and holds 0
// even before InitialiseExtraParameters runs.
gmComponent_TweakableModelMultiPalette::gmComponent_TweakableModelMultiPalette(gmDataDrivenEffectComponentType* type)
    : gmComponent_ModelBase_SingleStateBlock(type, m_values, s_TweakableModelMultiPaletteParametersDescription) {
  m_values[TexturePaletteIndex] = gmIntSlot(0);
}

void gmComponent_TweakableModelMultiPalette::InitialiseExtraParameters() {
  gmInitialiseModelRenderParameters(*this);
  SetIntConstant(TexturePaletteIndex, 0);
}
