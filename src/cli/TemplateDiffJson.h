#pragma once
// The JSON form of template differences, one object that `zarvo-cli diff --json` prints and `zarvo-cli apply
// --json` gives each keyboard: {"same", "keys", "settings", "bytes"}.
#include "JsonOutput.h"
#include "TemplateDiff.h"

namespace zarvo::cli {

// keys: [{"key", "name" (null: not a key of the model), "old", "new"}], texts as they are (bytes 0x80 to 0xFF as
// U+0080 to U+00FF); settings: [{"path", "old", "new"}] with the values as settings --json shows them; bytes:
// [{"offset", "length", "old", "new"}] with the bytes in hex. settings and bytes are null when only keys were
// compared (a text template).
Json TemplateDiffJson(const TemplateDifferences& differences);

}  // namespace zarvo::cli
