/*
 * Reads a template file once through ReadTemplateFile and decides what each subcommand does with
 * it. TemplateFileProblems words the length problem and a text-template hint. LoadTemplateDocument
 * feeds the file to the document as the editor would, printing those problems before or after the
 * editor's messages. LoadTemplateImage refuses on standard error instead, and returns the image
 * bytes for a transfer.
 */
#include "TemplateInput.h"

#include <cstring>
#include <iostream>
#include <string_view>

namespace zarvo::cli {
namespace {

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

// A read is whole only when the file opened, is not a special file and reported no error; only
// then are its size and bytes judged.
bool ReadWhole(const TemplateFileRead& file) { return file.opened && !file.special && file.error == 0; }

}  // namespace

std::vector<std::string> TemplateFileProblems(const std::string& path, const TemplateFileRead& file) {
  std::vector<std::string> lines;
  // Exactly kImageSize bytes is no problem; any other length, shorter or longer, gets the length
  // line.
  if (file.size == static_cast<long long>(kImageSize)) return lines;
  lines.push_back(path + " is " + std::to_string(file.size) + " bytes long; a template file is exactly " +
                  std::to_string(kImageSize) + " bytes");
  if (LooksLikeTextTemplate(file)) {
    lines.push_back(path + " looks like a text template: zarvo-cli import " + path +
                    " --model MODEL -o TEMPLATE makes a template file of it");
  }
  return lines;
}

bool LoadTemplateDocument(CZarvoDoc& doc, const std::string& path, std::FILE* stream,
                          std::vector<std::string>& problems) {
  const TemplateFileRead file = ReadTemplateFile(path);
  problems.clear();
  // Clearing first leaves only this file's problems. An empty file gets no length line, because
  // the EmptyFile result prints its own message below.
  if (ReadWhole(file) && file.size != 0) problems = TemplateFileProblems(path, file);
  const auto printProblems = [&] {
    for (const std::string& line : problems) Print(stream, line);
  };
  // Loaded, a text template would only add a corrupted image and a list of invalid keys to its own lines.
  if (ReadWhole(file) && LooksLikeTextTemplate(file)) {
    printProblems();
    return false;
  }
  // A short file: the editor's "Unexpected file format.", then which file and how long. A longer one: its length
  // first, then what the image checks say of its first 2048 bytes.
  const bool shortFile = file.count < kImageSize;
  if (!shortFile) printProblems();
  const LoadResult result = doc.OpenTemplate(path, file);
  if (shortFile) printProblems();
  if (result == LoadResult::EmptyFile) Print(stream, "The template file \"" + path + "\" is empty.");
  return result == LoadResult::Loaded;
}

std::optional<KeyboardImage> LoadTemplateImage(const char* command, const std::string& path,
                                               std::vector<std::string>& problems) {
  const TemplateFileRead file = ReadTemplateFile(path);
  // The verb tells an open that failed from a read that failed after opening; strerror words the
  // saved error number.
  if (!file.opened || file.error != 0) {
    std::cerr << "zarvo-cli " << command << ": cannot " << (file.opened ? "read " : "open ") << path << ": "
              << std::strerror(file.error) << '\n';
    return std::nullopt;
  }
  if (file.special) {
    std::cerr << "zarvo-cli " << command << ": cannot use " << path << ": it is not a regular file\n";
    return std::nullopt;
  }
  const std::vector<std::string> fileProblems = TemplateFileProblems(path, file);
  // A short file or a text template yields no image. The unexpected-format message is printed only
  // for a short file that is not a text template, since the import hint covers the other case.
  if (file.count < kImageSize || LooksLikeTextTemplate(file)) {
    if (file.count < kImageSize && !LooksLikeTextTemplate(file)) std::cerr << kUnexpectedFileFormatMessage << '\n';
    for (const std::string& line : fileProblems) std::cerr << line << '\n';
    return std::nullopt;
  }
  // A longer file goes on with its first 2048 bytes. Its length line is appended for the caller,
  // where write and apply refuse without --force.
  problems.insert(problems.end(), fileProblems.begin(), fileProblems.end());
  return file.image;
}

}  // namespace zarvo::cli
