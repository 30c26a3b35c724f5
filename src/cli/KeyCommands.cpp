// zarvo-cli key ... and zarvo-cli words [--reference]: what a key text becomes in the keyboard image, for people who
// author templates. Texts travel as raw 8-bit bytes in both directions.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "HexBytes.h"
#include "KeyCodec.h"
#include "KeyWordReference.h"
#include "KeyWords.h"

namespace zarvo::cli {
namespace {

void WriteLine(std::string_view text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout << '\n';
}

// The key text is read from what the parser leaves over when it begins with "-" (see AddTextCommand), so the
// parser must not insist on it; it is required all the same, and the usage line says so.
class RequiredTextFormatter final : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::string usage = CLI::Formatter::make_usage(app, std::move(name));
    if (const std::size_t at = usage.find("[TEXT]"); at != std::string::npos) usage.replace(at, 6, "TEXT");
    return usage;
  }
};

// Any text that is not one of the answers an invalid text gets: the bytes would be those of another text.
bool RefuseInvalid(const std::string& text, CommandResult& result) {
  if (IsValidKeyText(text)) return false;
  std::cerr << kWrongWordMessage << '\n';
  result.exitCode = kExitFailure;
  return true;
}

// A key text may begin with "-", which the parser would take for an option: such a text is picked up from
// what the parser leaves over. Only "-h" and "--help" need "--" before them; "--" before a text always works.
void AddTextCommand(CLI::App& parent, const std::string& name, const std::string& description,
                    std::function<void(const std::string&)> run, CommandResult& result) {
  auto text = std::make_shared<std::string>();
  CLI::App* command = parent.add_subcommand(name, description);
  CLI::Option* option =
      command->add_option("TEXT", *text, "The key text (required); put -- before a text that is -h or --help");
  command->formatter(std::make_shared<RequiredTextFormatter>());
  command->allow_extras();
  command->callback([command, option, text, run = std::move(run), &result] {
    std::vector<std::string> extras = command->remaining();
    // The parser lists the "--" mark itself among what it left over.
    if (const auto mark = std::find(extras.begin(), extras.end(), "--"); mark != extras.end()) extras.erase(mark);
    if (option->count() == 0 && extras.size() == 1) {
      *text = extras.front();
    } else if (option->count() == 0 || !extras.empty()) {
      std::cerr << "zarvo-cli key " << command->get_name() << ": give exactly one key text (put -- before a text"
                << " that is -h or --help)\nRun with --help for more information.\n";
      result.exitCode = kExitUsage;
      return;
    }
    run(*text);
  });
}

void AddKeyCommands(CLI::App& app, CommandResult& result) {
  CLI::App* key = app.add_subcommand("key", "Check, encode and decode one key text");
  key->require_subcommand(1);

  AddTextCommand(
      *key, "check", "Print ascii, scancode or invalid; exit status 1 when invalid",
      [&result](const std::string& text) {
        if (IsAsciiKeyText(text)) {
          WriteLine("ascii");
        } else if (IsScanCodeKeyText(text)) {
          WriteLine("scancode");
        } else {
          WriteLine("invalid");
          result.exitCode = kExitFailure;
        }
      },
      result);

  AddTextCommand(
      *key, "encode", "Print the bytes of the key text, without the terminator",
      [&result](const std::string& text) {
        if (RefuseInvalid(text, result)) return;
        const Bytes bytes = EncodeKeyText(text);
        WriteLine(HexBytes(bytes.data(), bytes.size()));
      },
      result);

  AddTextCommand(
      *key, "length", "Print the number of bytes the key text takes, without the terminator; exit status 1 when invalid",
      [&result](const std::string& text) {
        if (RefuseInvalid(text, result)) return;
        WriteLine(std::to_string(EncodedKeyLength(text)));
      },
      result);

  AddTextCommand(
      *key, "decimal",
      "Print the ASCII decimal display form (an empty line for a scan-code text); exit status 1 when invalid",
      [&result](const std::string& text) {
        if (RefuseInvalid(text, result)) return;
        WriteLine(ToDecimalDisplay(text));
      },
      result);

  auto hex = std::make_shared<std::vector<std::string>>();
  CLI::App* decode = key->add_subcommand("decode", "Print the key text of one key content given in hex bytes");
  decode->add_option("HEX", *hex,
                     "The bytes in hex: one per argument (FF 3B 00), several in one separated by blanks (\"FF 3B 00\")"
                     " or packed (FF3B00); the content ends at its terminator 00, and nothing may follow it")
      ->required();
  decode->footer("Exit status: 0 decoded; 1 bytes after the terminator (more than one key content); 2 bad usage.");
  decode->callback([hex, &result] {
    const HexArguments parsed = ParseHexArguments(*hex);
    if (parsed.badToken) {
      std::cerr << "zarvo-cli key decode: not a byte in hex: " << *parsed.badToken << '\n';
      result.exitCode = kExitUsage;
      return;
    }
    const Bytes& bytes = parsed.bytes;
    if (bytes.empty()) {
      std::cerr << "zarvo-cli key decode: no bytes given\n";
      result.exitCode = kExitUsage;
      return;
    }
    const DecodedKey decoded = DecodeKeyContent(bytes, 0, bytes.size());
    if (decoded.nextOffset < bytes.size()) {
      const std::size_t left = bytes.size() - decoded.nextOffset;
      std::cerr << "zarvo-cli key decode: the key content ends at its terminator 00 (byte " << decoded.nextOffset
                << "), but " << left << (left == 1 ? " byte follows" : " bytes follow") << " it: "
                << HexBytes(bytes.data() + decoded.nextOffset, left) << "\nGive one key content at a time.\n";
      result.exitCode = kExitFailure;
      return;
    }
    WriteLine(decoded.text);
  });
}

std::string_view FamilyName(KeyWordFamily family) {
  switch (family) {
    case KeyWordFamily::Function: return "function";
    case KeyWordFamily::SingleByte: return "single-byte";
    case KeyWordFamily::MultiByte: return "multi-byte";
    case KeyWordFamily::Consumer: return "consumer";
    case KeyWordFamily::Prefix: return "prefix";
  }
  return "";
}

void PrintWords() {
  for (KeyWordFamily family : {KeyWordFamily::Function, KeyWordFamily::SingleByte, KeyWordFamily::MultiByte,
                               KeyWordFamily::Consumer, KeyWordFamily::Prefix}) {
    for (const KeyWord& entry : KeyWordsOf(family)) {
      std::string line(FamilyName(family));
      line.append("\t").append(entry.word).append("\t").append(HexBytes(entry.bytes, entry.length));
      if (!entry.decodes) line.append("\tdecodes as ").append(WordForScanCode(entry.bytes[0]));
      WriteLine(line);
    }
    if (family == KeyWordFamily::Function) {
      for (const NumberedFunctionWord& entry : NumberedFunctionWords()) {
        std::ostringstream line;
        line << FamilyName(family) << '\t' << entry.prefix << "N]\t" << entry.bytes << " (N from " << entry.minimum
             << " to " << entry.maximum << ')';
        WriteLine(line.str());
      }
    }
  }
}

// The same text as the editor's key word table, tabs and all, so scripts can compare it or page through it.
void PrintReference() {
  const std::string& text = KeyWordReferenceText();
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void AddWordsCommand(CLI::App& app) {
  auto reference = std::make_shared<bool>(false);
  CLI::App* words = app.add_subcommand("words", "List every key word with its bytes, family by family");
  words->add_flag("--reference", *reference,
                  "Print the key word table of the editor's Help menu instead: scan-code words with descriptions");
  words->callback([reference] {
    if (*reference) {
      PrintReference();
    } else {
      PrintWords();
    }
  });
}

const bool keyCommandsRegistered = RegisterCommandGroup(10, [](CLI::App& app, CommandResult& result) {
  AddKeyCommands(app, result);
  AddWordsCommand(app);
});

}  // namespace
}  // namespace zarvo::cli
