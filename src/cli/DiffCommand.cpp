// zarvo-cli diff: what tells two templates apart, or a keyboard and a template, before a roll-out changes it. The
// exit status is diff(1)'s, so a script can ask "is this keyboard already right?" with one read.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "CZarvoDoc.h"
#include "TemplateFile.h"
#include "TemplateDiff.h"
#include "TemplateDiffJson.h"
#include "TemplateDiffText.h"
#include "TextTemplate.h"

namespace zarvo::cli {
namespace {

// These are diff(1)'s exit codes: 0 for the same, 1 for different, 2 for trouble.
constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

struct DiffOptions {
  std::vector<std::string> files;
  std::string model{"TQ480"};
  std::string port;
  std::string device;
  bool json = false;
};

// One side: a whole image (template file, keyboard) or the key texts of a text template.
struct Side {
  // image is set for a template file or a keyboard; otherwise texts holds a text template's keys,
  // indexed by key number minus one.
  std::optional<KeyboardImage> image;
  KeyTexts texts;
};

void Complain(const std::string& message) { std::cerr << "zarvo-cli diff: " << message << '\n'; }

// Only a regular file, and no more than a text template can be: a FIFO would wait, /dev/zero would never end.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Reading is capped at kMaxTextTemplateSize. Every outcome other than Read prints its own
  // message and falls through to nullopt.
  WholeFileRead file = ReadWholeRegularFile(path, kMaxTextTemplateSize);
  switch (file.outcome) {
    case WholeFileRead::Outcome::Read:
      return std::move(file.bytes);
    case WholeFileRead::Outcome::CannotOpen:
      Complain("cannot open " + path + ": " + std::strerror(file.error));
      break;
    case WholeFileRead::Outcome::Folder:
    case WholeFileRead::Outcome::CannotRead:
      Complain("cannot read " + path + ": " + std::strerror(file.error));
      break;
    case WholeFileRead::Outcome::Special:
      Complain("cannot use " + path + ": it is not a regular file");
      break;
    case WholeFileRead::Outcome::TooLarge:
      Complain("cannot use " + path + ": it is larger than 1 MiB, more than any template or text template");
      break;
  }
  return std::nullopt;
}

// A template file holds the key terminators 0x00, which a text template never needs; so a file with a 0x00 byte is
// taken as a template file, any other as a text template of the model.
std::optional<Side> LoadFile(const std::string& path, const KeyboardModel& model) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  Side side;
  // A single 0x00 byte anywhere makes the file a template file, which must then hold exactly
  // kImageSize bytes.
  if (bytes->find('\0') != std::string::npos) {
    if (bytes->size() != kImageSize) {
      Complain(path + " holds " + std::to_string(bytes->size()) + " bytes; a template file holds exactly " +
               std::to_string(kImageSize));
      return std::nullopt;
    }
    // The image is value-initialised, then filled with the file's bytes.
    KeyboardImage image{};
    std::copy(bytes->begin(), bytes->end(), image.begin());
    side.image = image;
    return side;
  }
  TextTemplateParser parser(model.keyCount);
  parser.Feed(*bytes);
  // The row count must equal the model's key count; a text template of another model fails here.
  if (parser.RowCount() != model.keyCount) {
    Complain(path + " is a text template of " + std::to_string(parser.RowCount()) + " rows; the " +
             std::string(model.name) + " has " + std::to_string(model.keyCount) +
             " keys (is it a text template of another model?)");
    return std::nullopt;
  }
  // Rows come in the model's key order and are stored by key number, so they line up with
  // StoredKeyTexts. For example, position 0 with keyNumber 5 goes into texts[4].
  for (int position = 0; position < model.keyCount; ++position) {
    const int keyNumber = model.keys[static_cast<std::size_t>(position)].keyNumber;
    side.texts[static_cast<std::size_t>(keyNumber - 1)] = parser.Rows()[static_cast<std::size_t>(position)].text;
  }
  return side;
}

std::optional<Side> ReadKeyboard(const DiffOptions& options) {
  // ReadKeyboardImage prints its own progress and system messages; here only the summary is added.
  const std::optional<KeyboardImage> image = ReadKeyboardImage(options.port, options.device);
  if (!image) {
    Complain("the keyboard could not be read");
    return std::nullopt;
  }
  return Side{image, {}};
}

TemplateDifferences Compare(const Side& oldSide, const Side& newSide, const KeyboardModel& model) {
  // With two images, everything is compared: keys, settings and bytes. With a text template on
  // either side, only key texts are compared, taking an image side's stored texts.
  if (oldSide.image && newSide.image) return TemplateDiff(*oldSide.image, *newSide.image, model);
  const KeyTexts oldTexts = oldSide.image ? StoredKeyTexts(*oldSide.image) : oldSide.texts;
  const KeyTexts newTexts = newSide.image ? StoredKeyTexts(*newSide.image) : newSide.texts;
  return KeyTextDiff(oldTexts, newTexts, model);
}

int RunDiff(const DiffOptions& options) {
  // Giving --port or --device makes the keyboard the OLD side, so exactly one file (NEW) is then
  // expected.
  const bool keyboard = !options.port.empty() || !options.device.empty();
  const std::size_t wanted = keyboard ? 1 : 2;
  if (options.files.size() != wanted) {
    Complain(keyboard ? "with --port or --device the keyboard is OLD: give NEW only"
                      : "give OLD and NEW, or --port/--device and NEW");
    return kExitTrouble;
  }
  // A device with an empty port is accepted; only --port ps2 is refused.
  if (!options.device.empty() && options.port == "ps2") {
    Complain("--device names a USB keyboard; it needs --port usb");
    return kExitTrouble;
  }
  // The dereference is unchecked; it relies on ModelValidator having accepted the --model value
  // before the callback runs.
  const KeyboardModel& model = *FindModelByNameOrCode(options.model);
  // The files first: a file that cannot be used is known before the keyboard's read of several seconds.
  const std::optional<Side> newSide = LoadFile(options.files.back(), model);
  if (!newSide) return kExitTrouble;
  // OLD is either the keyboard's read or the first file.
  const std::optional<Side> oldSide = keyboard ? ReadKeyboard(options) : LoadFile(options.files.front(), model);
  if (!oldSide) return kExitTrouble;

  const TemplateDifferences differences = Compare(*oldSide, *newSide, model);
  const std::string text = options.json ? IndentedJson(TemplateDiffJson(differences)) : DifferenceLines(differences);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // A failed flush of the output counts as trouble, so a script never takes missing output for an
  // answer.
  if (std::fflush(stdout) != 0) return kExitTrouble;
  // Same() alone chooses between 0 and 1; every earlier failure has already returned 2.
  return differences.Same() ? kExitSame : kExitDifferent;
}

void AddDiffCommand(CLI::App& app, CommandResult& result) {
  // The options are shared with the callback, so they outlive this function and are read after
  // parsing.
  auto options = std::make_shared<DiffOptions>();
  CLI::App* diff = app.add_subcommand(
      "diff", "Show what differs between two templates, or between a keyboard and a template: keys, settings, bytes");
  diff->add_option("FILE", options->files,
                   "OLD NEW, two template files or text templates; or NEW alone with --port or --device, which read "
                   "OLD from the keyboard. A file that holds a 0x00 byte is a template file (exactly 2048 bytes), any "
                   "other a text template of the model")
      ->type_name("")
      ->required();
  diff->add_option("--model", options->model,
                   "keyboard model (name or code): which keys there are, their names and the settings shown")
      ->capture_default_str()
      ->check(ModelValidator());
  diff->add_option("--port", options->port, "read OLD from the keyboard here: usb, or ps2 (one read)")
      ->check(CLI::IsMember({"usb", "ps2"}));
  diff->add_option("--device", options->device, "read OLD from the USB keyboard at this path (see zarvo-cli list)");
  diff->add_flag("--json", options->json, "one JSON object: same, keys, settings, bytes");
  diff->footer(
      "One line per difference: a key whose text differs (key number, its name in the model's layout, old and new "
      "text as export writes them, control characters as \\xNN), a setting that differs (its settings --json path, "
      "old and new value), and bytes that neither the keys, the content index nor the settings account for (offset "
      "range, old and new bytes in hex). A text template holds keys only: with one, only keys are compared, and the "
      "first line says so.\n"
      "With --json: {\"same\", \"keys\": [{\"key\", \"name\", \"old\", \"new\"}], \"settings\": [{\"path\", \"old\", "
      "\"new\"}], \"bytes\": [{\"offset\", \"length\", \"old\", \"new\"}]}; settings and bytes are null when only keys "
      "were compared.\n"
      "Examples:\n"
      "  zarvo-cli diff store.tpl store-2.tpl --model TQ480\n"
      "  zarvo-cli diff --port usb store.tpl --json\n"
      "Exit status (as diff): 0 the same; 1 different; 2 trouble (a missing file, a file that is neither a template "
      "file nor a text template of the model, a keyboard that cannot be read, bad usage).");
  // result is captured by reference, so it must outlive the app's run.
  diff->callback([options, &result] { result.exitCode = RunDiff(*options); });
}

// This runs during static initialisation; order 26 places diff among the other groups in --help.
const bool diffCommandRegistered = RegisterCommandGroup(26, AddDiffCommand);

}  // namespace
}  // namespace zarvo::cli
