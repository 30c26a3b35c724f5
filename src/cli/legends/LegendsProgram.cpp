// zarvo-legends: the work of `zarvo-cli legends`, a program of its own so that PDF's library (libhpdf) is loaded
// by this command alone and every other command of zarvo-cli starts as lean as before. zarvo-cli runs it from its
// own folder with the command's arguments.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "AtomicFileWriter.h"
#include "CZarvoDoc.h"
#include "LegendPdf.h"
#include "LegendSheet.h"
#include "MemoryProfileSettings.h"
#include "TemplateFile.h"
#include "TemplateInput.h"
#include "UserInterfaceServices.h"

namespace zarvo::legends {
namespace {

// Exit statuses 0, 1 and 2 are the ones the help footer lists. kCommand starts every error message
// and is the program name shown in the help.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr const char* kCommand = "zarvo-cli legends";

// Adds a newline only when the text lacks one, so a message that already ends in a newline is not
// followed by a blank line. An empty text prints one empty line.
void Say(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stream);
}

// The document's messages go to standard error; nothing is asked.
class ConsoleMessages final : public UserInterfaceServices {
 public:
  // The icon and title are dropped; only the text reaches standard error, one line per message.
  void ShowMessage(std::string_view text, MessageIcon, std::string_view) override {
    Say(stderr, std::string(text));
    ++shown_;
  }
  // Every question gets the declining answer and every file dialog gets no name, so the run never
  // waits for input.
  QuestionAnswer AskYesNoCancel(std::string_view, std::string_view) override { return QuestionAnswer::Cancel; }
  bool AskYesNo(std::string_view, std::string_view) override { return false; }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest&) override { return std::nullopt; }

 private:
  int shown_ = 0;
};

// The defaults here are the ones the option help texts promise; main fills the fields from the
// command line.
struct Arguments {
  std::string input;
  std::string model;
  std::string label = "name";
  std::string arrange = "packed";
  std::string paper = "a4";
  double pitch = 19.05;
  double inset = 1.0;
  std::string date;
  bool keepBlank = false;
  std::string output;
};

// Only the tail of `text` is lowercased, so `end` must be given in lowercase. For example,
// "Sheet.PDF" matches ".pdf", and a text shorter than `end` never matches.
bool EndsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  std::string tail = text.substr(text.size() - end.size());
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == end;
}

// The local date as YYYY-MM-DD; the 16-byte buffer holds its 10 characters and the terminator.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// Writes through WriteFileAtomically. On failure it names the path and the step that failed on
// standard error, and returns false so the caller can exit with status 1.
bool WriteFile(const std::string& path, std::string_view bytes) {
  const WriteResult result = WriteFileAtomically(path, bytes);
  if (result.Ok()) return true;
  Say(stderr, std::string(kCommand) + ": cannot write " + path + " (" + std::string(DescribeWriteStep(result.failedStep)) +
                  ")");
  return false;
}

int Run(const Arguments& args) {
  // Not null here: the --model check in main rejects any value FindModelByNameOrCode cannot find,
  // and Run is reached only after parsing succeeds.
  const KeyboardModel* model = FindModelByNameOrCode(args.model);
  MemoryProfileSettings profile(model->code);
  ConsoleMessages messages;
  CZarvoDoc doc(profile, messages, CurrentDirectory());
  doc.OnNewDocument();

  const TemplateFileRead read = ReadTemplateFile(args.input);
  // A text template is recognised by a .txt ending in any case, or else by its contents through
  // LooksLikeTextTemplate. Anything else is loaded as a template file.
  const bool textTemplate = EndsWith(args.input, ".txt") || LooksLikeTextTemplate(read);
  if (textTemplate) {
    const TextTemplateReadResult result = doc.ReadTextTemplate(args.input);
    if (result == TextTemplateReadResult::CannotOpen) return kExitFailure;
    // The rows read must equal the model's key count. For example, 60 rows against a model with
    // 104 keys stops here with status 1.
    if (result == TextTemplateReadResult::WrongRowCount) {
      Say(stderr, std::string(kCommand) + ": the text template has " + std::to_string(doc.TextTemplateRowsRead()) +
                      " rows; the " + std::string(model->name) + " has " + std::to_string(doc.KeyCount()) +
                      " keys (is it a text template of another model?)");
      return kExitFailure;
    }
  } else {
    std::vector<std::string> problems;
    if (!cli::LoadTemplateDocument(doc, args.input, stderr, problems)) return kExitFailure;
    // This message is a notice on standard output, not a failure: with a template file and --label
    // name, the labels fall back to the model's own key names.
    if (args.label == "name") {
      Say(stdout, args.input + " is a template file, which holds no key names: the labels carry the " +
                      std::string(model->name) + "'s own key names (give its text template for the shop's names)");
    }
  }

  LegendOptions options;
  // Any value other than "keyboard" gives Packed, and any other than "letter" gives A4; the
  // IsMember checks in main allow only these pairs.
  options.arrangement = args.arrange == "keyboard" ? Arrangement::Keyboard : Arrangement::Packed;
  options.paper = args.paper == "letter" ? Paper::Letter : Paper::A4;
  options.pitchMm = args.pitch;
  options.insetMm = args.inset;
  options.keepBlank = args.keepBlank;
  const LegendTemplate source =
      LegendTemplateOf(doc.ModelTables(), doc.KeyCount(), doc.keyNames, doc.keyTexts, FileNameOf(args.input));
  const LegendRequest request =
      MakeLegendRequest(source, args.label == "content" ? LabelSource::Content : LabelSource::Name, options,
                        args.date.empty() ? Today() : args.date);
  const LegendSheet sheet = MakeLegendSheet(request);

  std::vector<std::string> written;
  // The format follows the output's ending. The check in main allows only .pdf or .svg, so the
  // else branch is always SVG.
  if (EndsWith(args.output, ".pdf")) {
    std::string bytes, error;
    if (!MakeLegendPdf(sheet, bytes, error)) {
      Say(stderr, std::string(kCommand) + ": " + error);
      return kExitFailure;
    }
    if (!WriteFile(args.output, bytes)) return kExitFailure;
    written.push_back(args.output);
  } else {
    const std::vector<std::string> pages = LegendSvgPages(sheet);
    // Drops the last four characters, the ".svg". With three pages, "sheet.svg" gives sheet-1.svg,
    // sheet-2.svg and sheet-3.svg; a single page keeps the given name.
    const std::string stem = args.output.substr(0, args.output.size() - 4);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const std::string path = pages.size() == 1 ? args.output : stem + "-" + std::to_string(p + 1) + ".svg";
      // A failed page stops the run with status 1; pages written before it stay on disk.
      if (!WriteFile(path, pages[p])) return kExitFailure;
      written.push_back(path);
    }
  }
  std::string summary = "Wrote";
  for (const std::string& path : written) summary += " " + path;
  char size[32];
  // Millimetres are converted to points by ×72/25.4; for example, 3.0 mm prints as "8.5".
  std::snprintf(size, sizeof size, "%.1f", sheet.fontSizeMm * 72 / 25.4);
  summary += ": " + std::to_string(sheet.labelCount) + " labels of the " + request.modelName + " on " +
             std::to_string(sheet.pages.size()) + (sheet.pages.size() == 1 ? " page" : " pages") + " (" +
             (request.options.paper == Paper::A4 ? "A4" : "Letter") + (sheet.landscape ? " landscape" : " portrait") +
             "), text at " + size + " pt";
  // A sheet with no labels still exits 0; the hint names the label source that was empty.
  if (sheet.labelCount == 0) summary += "; no key has a " + args.label + " (--keep-blank prints empty labels)";
  Say(stdout, summary);
  // Each label too large for its key is listed by position and text, converted from Latin-1 to
  // UTF-8 for the terminal.
  for (const UnfitLabel& unfit : sheet.unfit) {
    Say(stdout, "Does not fit, write by hand: " + Latin1ToUtf8(unfit.positionName) + " \"" +
                    Latin1ToUtf8(PrintableLatin1(unfit.text)) + "\"");
  }
  Say(stdout, "Print at 100% / actual size: the bars on the sheet measure 50 mm and 2 in.");
  return kExitOk;
}

}  // namespace
}  // namespace zarvo::legends

int main(int argc, char** argv) {
  using namespace zarvo::legends;
  Arguments args;
  CLI::App app{"Print a sheet of key legends, a label per key at the keyboard's real size, to cut out and put under "
               "the key caps",
               kCommand};
  app.add_option("TEMPLATE", args.input,
                 "Text template (names per key) or template file (labelled with the model's key names)")
      ->required();
  app.add_option("--model", args.model, "Keyboard model: name (TQ480, ...) or code (2013, ...)")
      ->required()
      ->check([](const std::string& value) {
        // CLI11 takes an empty string as "valid" and any other string as the error message shown.
        return zarvo::FindModelByNameOrCode(value) != nullptr ? std::string()
                                                                : "unknown keyboard model \"" + value + "\"";
      });
  app.add_option("--label", args.label, "What a label says: the key's name or its content (default name)")
      ->check(CLI::IsMember({"name", "content"}));
  app.add_option("--arrange", args.arrange,
                 "packed: labels row by row, fewer pages (default); keyboard: every label in its place")
      ->check(CLI::IsMember({"packed", "keyboard"}));
  app.add_option("--pitch", args.pitch, "Length of the TQ models' key pitch (30 view pixels) in mm (default 19.05)")
      ->check(CLI::Range(5.0, 50.0));
  app.add_option("--inset", args.inset, "Margin kept clear inside each label for the cap's window, mm (default 1)")
      ->check(CLI::Range(0.0, 5.0));
  app.add_option("--paper", args.paper, "a4 (default) or letter; portrait or landscape, whichever needs fewer pages")
      ->check(CLI::IsMember({"a4", "letter"}));
  app.add_option("--date", args.date, "Date in the title, YYYY-MM-DD (default today)")
      ->check([](const std::string& value) {
        // Checks only the form, four, two and two digits; the value goes into the title as given.
        return std::regex_match(value, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")) ? std::string()
                                                                                  : "the date must be YYYY-MM-DD";
      });
  app.add_flag("--keep-blank", args.keepBlank, "Print an empty label for a key without text instead of none");
  app.add_option("-o,--output", args.output,
                 "sheet.pdf (one file) or sheet.svg (one file per page: NAME-1.svg, NAME-2.svg, ... when several)")
      ->required()
      ->check([](const std::string& value) {
        // The test is case-insensitive through EndsWith; Run relies on this for its format choice
        // and for cutting the four-character ending.
        return EndsWith(value, ".pdf") || EndsWith(value, ".svg") ? std::string()
                                                                  : "the output must end in .pdf or .svg";
      });
  app.footer("Exit status: 0 the sheet was written (labels that do not fit are listed), 1 failure, 2 bad usage");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would exit
    // with the usage status.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }
  // Run is reached only after every option check has passed.
  return Run(args);
}
