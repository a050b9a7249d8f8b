// The zip archive format as the file layer names it: the platform's one description of the format, which
// the IOP sound driver's archive reader reads too (signatures, record sizes, field offsets).
#pragma once
#include "platform/iop/IOP_ZipFormat.h"

namespace pkZipFormat = platform::iop::zip;
