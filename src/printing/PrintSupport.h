// SPDX-License-Identifier: MIT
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

// Told when a page takes no character of the document, which would otherwise print blank
// pages without end.
inline constexpr const char* kPageHoldsNoLine =
    "The page is too small to hold a line of the document.";

// Prints the whole of `control`'s text as one job, page by page, inside the given margins
// (twips from the paper's edges). A failure of the printer, or a page that takes no character,
// abandons the job, so that nothing of it is printed, and throws PlatformError.
void PrintDocument(platform::Printer& printer, platform::RichTextBox& control,
                   std::int32_t leftMargin, std::int32_t topMargin, std::int32_t rightMargin,
                   std::int32_t bottomMargin);

}  // namespace kestrelle::printing
