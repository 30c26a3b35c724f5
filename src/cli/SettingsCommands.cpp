// zarvo-cli settings: a template's keyboard and card reader settings, shown and changed the way the two settings
// dialogs of the editor show and change them, so a roll-out can audit keyboards without opening the editor. A
// change goes through the same OK rules as the dialogs and is refused where the dialogs refuse it; the template
// is then written crash-safely with its key contents untouched.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AtomicFileWriter.h"
#include "CZarvoDoc.h"
#include "CliCommands.h"
#include "KeyboardSettings.h"
#include "MemoryProfileSettings.h"
#include "ReaderSettings.h"
#include "ReaderStringField.h"
#include "SettingsPaths.h"
#include "TemplateInput.h"

namespace zarvo::cli {
namespace {

void PrintLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

// The document's messages (a damaged template) go to standard error; nothing is asked.
class ConsoleMessages final : public UserInterfaceServices {
 public:
  void ShowMessage(std::string_view text, MessageIcon, std::string_view) override { PrintLine(stderr, text); }
  QuestionAnswer AskYesNoCancel(std::string_view, std::string_view) override { return QuestionAnswer::Cancel; }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest&) override { return std::nullopt; }
};

struct Options {
  std::string templatePath;
  std::string model;
  bool json = false;
  bool force = false;
  std::vector<std::string> assignments;
  std::string output;
};

int RunSettings(const Options& options) {
  const KeyboardModel* model = FindModelByNameOrCode(options.model);
  if (!options.assignments.empty() && options.output.empty()) {
    PrintLine(stderr, "--set needs -o OUT: the file the changed template is written to (it may be TEMPLATE).");
    return kExitUsage;
  }

  MemoryProfileSettings profile(model->code);
  ConsoleMessages messages;
  CZarvoDoc document(profile, messages, CurrentDirectory());
  document.OnNewDocument();
  std::vector<std::string> fileProblems;
  if (!LoadTemplateDocument(document, options.templatePath, stderr, fileProblems)) return kExitFailure;
  if (!fileProblems.empty() && !options.force) {
    PrintLine(stderr, "zarvo-cli settings: nothing done; give --force to use its first " + std::to_string(kImageSize) +
                          " bytes anyway");
    return kExitFailure;
  }

  // There is no keyboard link here, so the serial port group shows as it does on PS/2: as the image holds it.
  SettingsValues values{ReadKeyboardSettings(document.image, model->code, PortType::Ps2),
                        ReadReaderSettings(document.image)};
  const SettingsChange change = ApplyAssignments(values, *model, options.assignments);
  if (!change.refusal.empty()) {
    PrintLine(stderr, change.refusal);
    PrintLine(stderr, "Nothing written.");
    return change.usageError ? kExitUsage : kExitFailure;
  }

  KeyboardImage image = document.image;
  if (change.keyboardChanged) WriteKeyboardSettings(image, model->code, values.keyboard);
  if (change.readerChanged) WriteReaderSettings(image, values.reader);
  if (!options.output.empty()) {
    const WriteResult written = WriteFileAtomically(options.output, image);
    if (!written.Ok()) {
      PrintLine(stderr, TemplateSaveFailureMessage(options.output, written));
      return kExitFailure;
    }
  }

  // What is shown is what the written template holds, read as the dialogs would read it.
  const SettingsValues shown{ReadKeyboardSettings(image, model->code, PortType::Ps2), ReadReaderSettings(image)};
  const std::string text = options.json ? SettingsJson(shown, *model) : SettingsLines(shown, *model);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

void AddSettingsCommand(CLI::App& app, CommandResult& result) {
  auto options = std::make_shared<Options>();
  CLI::App* settings = app.add_subcommand(
      "settings", "Show a template's keyboard and card reader settings, or change them with --set");
  settings->add_option("TEMPLATE", options->templatePath, "template file")->required();
  settings->add_option("--model", options->model, "keyboard model (name or code)")->required()->check(ModelValidator());
  settings->add_flag("--json", options->json, "one JSON object instead of lines of text");
  settings
      ->add_option("--set", options->assignments,
                   "NAME=VALUE by the JSON path, e.g. keyboard.beep_on_key=false, keyboard.rs232.baud=19200, "
                   "reader.tracks.0.prefix=%B (repeatable)")
      ->take_all()
      ->allow_extra_args(false);
  settings->add_option("-o,--output", options->output, "template file to write (may be TEMPLATE)");
  settings->add_flag("--force", options->force,
                     "use a file longer than 2048 bytes all the same (its first 2048 bytes, as the editor loads it)");
  settings->footer("Exit status: 0 shown (and written with -o); 1 a template that cannot be used (not 2048 bytes "
                   "long without --force), a value the dialogs refuse, an output that cannot be written; 2 bad usage.");
  settings->callback([options, &result] { result.exitCode = RunSettings(*options); });
}

const bool settingsCommandRegistered = RegisterCommandGroup(25, AddSettingsCommand);

}  // namespace
}  // namespace zarvo::cli
