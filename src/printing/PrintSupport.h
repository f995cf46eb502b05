#pragma once

#include <cstdint>

#include "platform/printer.h"
#include "platform/rich_text_box.h"

namespace kestrelle::printing {

// Binds `control` to the current printer, so that it breaks its lines where the printed page,
// between the given margins, will break them; gives that line width. Geometry is in twips,
// every value a signed 32-bit integer. The job begun to read the printer's geometry is always
// abandoned, so nothing is printed. A printer failure throws PlatformError; so does a geometry
// whose figures do not fit 32 bits.
std::int32_t SetTargetDevice(platform::Printer& printer, platform::RichTextBox& control,
                             std::int32_t leftMargin, std::int32_t rightMargin);

}  // namespace kestrelle::printing
