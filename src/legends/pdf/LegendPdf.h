#pragma once
// Legend sheets as one PDF file, DejaVu Sans embedded.
#include <string>

#include "LegendSheet.h"

namespace zarvo::legends {

// Writes `sheet` to `path`; false with the reason in `error` when the font or the file failed. `fontPath` empty:
// the DejaVu Sans this build was configured with.
bool WriteLegendPdf(const LegendSheet& sheet, const std::string& path, std::string& error,
                    const std::string& fontPath = {});

}  // namespace zarvo::legends
