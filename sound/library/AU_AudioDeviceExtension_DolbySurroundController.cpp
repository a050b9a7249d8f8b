/*
 * Gives storage to the extension's id and the switch its instances share.
 */
#include "sound/library/AU_AudioDeviceExtension_DolbySurroundController.h"

const char auAudioDeviceExtension_DolbySurroundController::ExtensionID[] = "DolbySurroundController";
bool auAudioDeviceExtension_DolbySurroundController::s_isProLogicIIEnabled = false;
