#pragma once
// The files the page's pickers gave: after the page answered a file question with a path, the module takes the
// picked file's bytes into its own files (the page must not call into the module while a question waits), or, for
// a name to save under, makes the file's folder.
#include <string>

namespace zarvo::page {

void ReceivePickedFile(const std::string& path);

}  // namespace zarvo::page
