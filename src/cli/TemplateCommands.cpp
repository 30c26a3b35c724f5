// zarvo-cli check / export / import: template files and text templates for roll-out scripts. They run the same
// document code as the editor, so a file passes or fails here exactly as it would there, and an imported
// template is saved with the same checks and the same crash-safe write.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CZarvoDoc.h"
#include "CliCommands.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "MemoryProfileSettings.h"
#include "TemplateChecks.h"
#include "TemplateInput.h"

namespace zarvo::cli {
namespace {

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stream);
}

// The document's messages become lines on a stream; nothing is ever asked on the command line. The one question
// that may come, whether to build key texts that do not fit, was answered beforehand by --force.
class ConsoleUserInterface final : public UserInterfaceServices {
 public:
  explicit ConsoleUserInterface(std::FILE* stream) : stream_(stream) {}
  void AllowCutKeys() { allowCutKeys_ = true; }
  void ShowMessage(std::string_view text, MessageIcon, std::string_view) override {
    Print(stream_, text);
    ++shown_;
  }
  QuestionAnswer AskYesNoCancel(std::string_view, std::string_view) override { return QuestionAnswer::Cancel; }
  bool AskYesNo(std::string_view, std::string_view) override { return allowCutKeys_; }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest&) override { return std::nullopt; }
  int Shown() const { return shown_; }
  std::FILE* Stream() const { return stream_; }

 private:
  std::FILE* stream_;
  int shown_ = 0;
  bool allowCutKeys_ = false;
};

// A document for one model that never touches the user's profile.
struct Session {
  Session(std::int32_t modelCode, std::FILE* messages)
      : profile(modelCode), ui(messages), doc(profile, ui, CurrentDirectory()) {
    doc.OnNewDocument();
  }
  MemoryProfileSettings profile;
  ConsoleUserInterface ui;
  CZarvoDoc doc;
};

// Loads a template file; false (reported) unless it holds a whole image. The file's own problems (not 2048 bytes
// long) are reported and kept in `problems`.
bool LoadTemplate(Session& session, const std::string& path, std::vector<std::string>& problems) {
  return LoadTemplateDocument(session.doc, path, session.ui.Stream(), problems);
}

std::int32_t ModelCodeOf(const std::string& model) { return FindModelByNameOrCode(model)->code; }

int Check(const std::string& path, const std::string& model) {
  Session session(ModelCodeOf(model), stdout);
  std::vector<std::string> fileProblems;
  if (!LoadTemplate(session, path, fileProblems)) return kExitFailure;
  const int imageProblems = session.ui.Shown();  // CheckImage's warning, if any
  const std::vector<int> invalid = InvalidKeyNumbers(session.doc.keyTexts);
  if (!invalid.empty()) ReportInvalidKeys(stdout, session.doc.keyTexts, invalid);
  if (!fileProblems.empty() || imageProblems > 0 || !invalid.empty()) return kExitFailure;
  Print(stdout, path + ": no problems found");
  return kExitOk;
}

int Export(const std::string& path, const std::string& model, const std::string& output, bool force) {
  Session session(ModelCodeOf(model), stderr);
  std::vector<std::string> fileProblems;
  if (!LoadTemplate(session, path, fileProblems)) return kExitFailure;
  if (!fileProblems.empty() && !force) {
    Print(stderr, "zarvo-cli export: nothing exported; give --force to export its first " +
                      std::to_string(kImageSize) + " bytes anyway");
    return kExitFailure;
  }
  CZarvoDoc& doc = session.doc;
  const int imageProblems = session.ui.Shown();  // CheckImage's warning, if any
  if (!output.empty()) {
    if (!doc.WriteTextTemplate(output)) return kExitFailure;
  } else {
    const std::string text = FormatTextTemplate(doc.keyNames, doc.keyTexts, doc.ModelTables(), doc.KeyCount());
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      Print(stderr, "Unable to write the text template to standard output.");
      return kExitFailure;
    }
  }
  // What could be exported is out; a script must still learn that the template fails the checks of `check`.
  const std::vector<int> invalid = InvalidKeyNumbers(doc.keyTexts);
  if (!invalid.empty()) ReportInvalidKeys(stderr, doc.keyTexts, invalid);
  return !fileProblems.empty() || imageProblems > 0 || !invalid.empty() ? kExitSuspectTemplate : kExitOk;
}

int Import(const std::string& textFile, const std::string& model, const std::string& base,
           const std::string& output, bool force) {
  Session session(ModelCodeOf(model), stderr);
  CZarvoDoc& doc = session.doc;
  if (!base.empty()) {
    const int shownBefore = session.ui.Shown();
    std::vector<std::string> fileProblems;
    if (!LoadTemplate(session, base, fileProblems)) return kExitFailure;
    // The settings bytes of the base are kept as they are; from a base that fails the image check they would
    // make the new template just as harmful to a keyboard.
    if (session.ui.Shown() != shownBefore || !fileProblems.empty()) {
      Print(stderr, "Nothing written: the base template \"" + base +
                        "\" is damaged. Import without --base to start from a fresh template.");
      return kExitFailure;
    }
  }
  // A row count other than the model's means the file belongs to another model: its rows would land on the
  // wrong keys, so nothing is written.
  if (const TextTemplateReadResult read = doc.ReadTextTemplate(textFile); read != TextTemplateReadResult::Read) {
    if (read == TextTemplateReadResult::WrongRowCount) {
      Print(stderr, "The text template has " + std::to_string(doc.TextTemplateRowsRead()) + " rows; the " +
                        std::string(FindModel(ModelCodeOf(model))->name) + " has " + std::to_string(doc.KeyCount()) +
                        " keys (is it a text template of another model?)");
    }
    return kExitFailure;
  }
  if (const std::vector<int> invalid = InvalidKeyNumbers(doc.keyTexts); !invalid.empty()) {
    ReportInvalidKeys(stderr, doc.keyTexts, invalid);
    return kExitFailure;
  }
  // The editor asks before it cuts keys that do not fit; a script cannot answer, so it must have said so.
  if (const std::optional<KeyContentOverflow> overflow = doc.FindKeyContentOverflow()) {
    Print(stderr, DescribeKeyContentOverflow(*overflow));
    if (!force) {
      Print(stderr, "zarvo-cli import: nothing written; give --force to write the template with those keys cut");
      return kExitFailure;
    }
    session.ui.AllowCutKeys();
  }
  return doc.OnSaveDocument(output) == SaveResult::Saved ? kExitOk : kExitFailure;
}

void AddTemplateCommands(CLI::App& app, CommandResult& result) {
  struct Options {
    std::string templatePath, textFile, model{"TQ480"}, output, base;
    bool force = false, exportForce = false;
  };
  auto options = std::make_shared<Options>();

  CLI::App* check = app.add_subcommand(
      "check", "Check a template file as the editor loads and saves it: the image as a whole, then every key text");
  check->add_option("TEMPLATE", options->templatePath, "template file")->required();
  check->add_option("--model", options->model,
                    "keyboard model the template is for (name or code): its keys are the ones whose texts are "
                    "checked and listed by key number; the image check is the same for every model")
      ->capture_default_str()
      ->check(ModelValidator());
  check->footer("Exit status: 0 no problems found; 1 a problem: a file that cannot be read or is not 2048 bytes "
                "long, an image check that fails, an invalid key text; 2 bad usage.");
  check->callback([options, &result] { result.exitCode = Check(options->templatePath, options->model); });

  CLI::App* exportCommand = app.add_subcommand("export", "Write a template file's keys as a text template");
  exportCommand->add_option("TEMPLATE", options->templatePath, "template file")->required();
  exportCommand->add_option("--model", options->model, "keyboard model (name or code)")
      ->required()
      ->check(ModelValidator());
  exportCommand->add_option("-o,--output", options->output, "text template to write (default: standard output)");
  exportCommand->add_flag("--force", options->exportForce,
                          "export a file longer than 2048 bytes all the same (its first 2048 bytes, as the editor "
                          "loads it)");
  exportCommand->footer("Exit status: 0 exported; 1 nothing exported (also: a file that is not 2048 bytes long, without "
                        "--force); 2 bad usage; 3 exported, but the template "
                        "fails the template checks (see zarvo-cli check), which are printed on standard error.");
  exportCommand->callback([options, &result] {
    result.exitCode = Export(options->templatePath, options->model, options->output, options->exportForce);
  });

  CLI::App* import = app.add_subcommand("import", "Build a template file from a text template");
  import->add_option("TEXTFILE", options->textFile, "text template")->required();
  import->add_option("--model", options->model, "keyboard model (name or code)")->required()->check(ModelValidator());
  import->add_option("--base", options->base, "template whose settings bytes and other keys are kept");
  import->add_option("-o,--output", options->output, "template file to write")->required();
  import->add_flag("--force", options->force,
                   "write even when the key texts do not fit (the keys at the end are cut, as the editor would)");
  import->footer("Exit status: 0 written; 1 nothing written (a text template that cannot be read, has the wrong "
                 "number of rows or an invalid key text, texts that do not fit without --force, a base template "
                 "that cannot be used, an output that cannot be written); 2 bad usage.");
  import->callback([options, &result] {
    result.exitCode = Import(options->textFile, options->model, options->base, options->output, options->force);
  });
}

const bool templateCommandsRegistered = RegisterCommandGroup(20, AddTemplateCommands);

}  // namespace
}  // namespace zarvo::cli
