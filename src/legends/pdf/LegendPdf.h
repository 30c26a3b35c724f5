#pragma once
// Legend sheets as one PDF file, DejaVu Sans embedded.
#include <string>

#include "LegendSheet.h"

namespace zarvo::legends {

// The PDF file of `sheet` in `bytes` (written by the caller, crash-safely); false with the reason in `error` when
// the font cannot be loaded or the document not made. `fontPath` empty: the DejaVu Sans this build was configured
// with.
bool MakeLegendPdf(const LegendSheet& sheet, std::string& bytes, std::string& error, const std::string& fontPath = {});

}  // namespace zarvo::legends
