// Writes the six default text templates that "Load Default" reads: TQ480.txt ... MV130.txt.
//
//   zarvo-default-templates OUTPUT_FOLDER
//
// A key whose name shows a PC key sends that key's scan code, so a fresh keyboard types like a PC keyboard; any
// other key types its own name as characters, which tells the user at once which key is which. The key lock
// switch stays empty. Rows are in list order with the model's key names, as the editor exports them.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "ImageAssembly.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "TextTemplate.h"

namespace {

using zarvo::KeyboardModel;

bool IsTQModel(std::int32_t code) {
  return code == zarvo::kModelTQ480 || code == zarvo::kModelTQ210 || code == zarvo::kModelTQ230;
}

// The PC-style main block (list positions 0..61) of the TQ models. Names that appear twice (Shift, Ctl, Alt,
// Win) are told apart by position: the left one comes first.
std::string MainBlockWord(std::string_view name, int position) {
  static const std::map<std::string_view, std::string_view> words = {
      {"`", "[`]"},       {"-", "[-]"},        {"=", "[=]"},      {"\\", "[\\]"},      {"BS", "[Backspace]"},
      {"Tab", "[Tab]"},   {"{", "[{]"},        {"}", "[}]"},      {"", "[Enter]"},     {"CapsLk", "[CapsLock]"},
      {":", "[;]"},       {"\"", "[']"},       {"Enter", "[Enter]"}, {"<", "[,]"},     {">", "[.]"},
      {"?", "[/]"},       {"Space", "[Space]"}, {"Men", "[Menu]"},
  };
  if (name == "Shift") return position < 50 ? "[Shift]" : "[RightShift]";
  if (name == "Ctl") return position < 57 ? "[Ctrl]" : "[RightCtrl]";
  if (name == "Alt") return position < 57 ? "[Alt]" : "[RightAlt]";
  if (name == "Win") return position < 57 ? "[Win]" : "[RightWin]";
  if (const auto found = words.find(name); found != words.end()) return std::string(found->second);
  // Digits and letters: "[1]", "[Q]".
  return "[" + std::string(name) + "]";
}

// Keys right of the main block of the TQ models: numeric pad, editing keys, arrows, function keys.
std::string ExtendedKeyWord(std::string_view name) {
  static const std::map<std::string_view, std::string_view> words = {
      {"Num", "[NumLock]"}, {"/", "[PAD/]"},      {"*", "[PAD*]"},        {"-", "[PAD-]"},     {"+", "[PAD+]"},
      {".", "[PAD.]"},      {"CR", "[PADEnter]"}, {"<-", "[ArrowLeft]"},  {"->", "[ArrowRight]"},
      {"^", "[ArrowUp]"},   {"v", "[ArrowDown]"}, {"Ins", "[Insert]"},    {"Del", "[Delete]"}, {"Hom", "[Home]"},
      {"End", "[End]"},     {"PgU", "[PageUp]"},  {"PgD", "[PageDown]"},  {"ESC", "[ESC]"},
  };
  if (const auto found = words.find(name); found != words.end()) return std::string(found->second);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return "[PAD" + std::string(name) + "]";
  // F1..F12 are PC keys; F13 and above exist only on these keyboards.
  const std::string word = "[" + std::string(name) + "]";
  if (!zarvo::ScanCodeWordBytes(word).empty()) return word;
  return {};
}

// Characters typed by a key that shows no PC key: its name, with "[" and "]" doubled.
std::string NameAsCharacters(std::string_view name) {
  std::string text;
  for (const char c : name) {
    text.push_back(c);
    if (c == '[' || c == ']') text.push_back(c);
  }
  return text;
}

std::string DefaultKeyText(const KeyboardModel& model, int position) {
  const std::string_view name = model.keys[static_cast<std::size_t>(position)].name;
  if (name == "KeyLock") return {};
  if (IsTQModel(model.code)) {
    if (position <= 61) return MainBlockWord(name, position);
    if (std::string word = ExtendedKeyWord(name); !word.empty()) return word;
  }
  return NameAsCharacters(name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  for (const KeyboardModel& model : zarvo::AllModels()) {
    zarvo::KeyNames names{};
    zarvo::KeyTexts texts{};
    for (int position = 0; position < model.keyCount; ++position) {
      const auto& key = model.keys[static_cast<std::size_t>(position)];
      names[static_cast<std::size_t>(position)] = std::string(key.name);
      std::string text = DefaultKeyText(model, position);
      if (!zarvo::IsValidKeyText(text)) {
        std::fprintf(stderr, "%s: no valid default for key %.*s\n", argv[0], static_cast<int>(key.name.size()),
                     key.name.data());
        return 1;
      }
      texts[static_cast<std::size_t>(key.keyNumber - 1)] = std::move(text);
    }
    const std::string path = folder + "/" + std::string(model.defaultTextTemplate);
    const std::string file = zarvo::FormatTextTemplate(names, texts, model, model.keyCount);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (out != nullptr) written = std::fclose(out) == 0 && written;
    if (!written) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
