#pragma once
// How every subcommand takes the template file it is given. A template file is the 2048 image bytes exactly: the
// editor loads the first 2048 bytes of a longer file, but on the command line a file of another length is a
// problem every subcommand names (with the file's length), since it is seldom the template a script meant.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CZarvoDoc.h"
#include "TemplateFile.h"

namespace zarvo::cli {

// One line per problem of the file as a file, each naming it: not 2048 bytes long, and when it looks like a text
// template, the import that makes a template of it. Empty for a file of 2048 bytes.
std::vector<std::string> TemplateFileProblems(const std::string& path, const TemplateFileRead& file);

// Loads `path` into `doc`, printing on `stream` what the editor would say and the file's problems (kept in
// `problems`). False when nothing usable was loaded: a file that cannot be read, an empty or short one, a text
// template. A longer file loads its first 2048 bytes; whether to go on is the caller's (--force).
bool LoadTemplateDocument(CZarvoDoc& doc, const std::string& path, std::FILE* stream,
                          std::vector<std::string>& problems);

// The first 2048 bytes of `path` for a transfer, with the file's problems added to `problems`; nullopt after
// printing why (on standard error, `command` leading) when there is no image to send.
std::optional<KeyboardImage> LoadTemplateImage(const char* command, const std::string& path,
                                               std::vector<std::string>& problems);

}  // namespace zarvo::cli
