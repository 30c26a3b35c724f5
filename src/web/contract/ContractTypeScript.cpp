// The page's side of the contract, written from the declarations in PageContract.h: an interface per payload, a
// union of names per enum, the questions' kinds with their details and answers, the page's and the module's
// functions, and the core's facts as constants.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "ContractJson.h"
#include "KeyboardModels.h"
#include "PageContract.h"
#include "commands/CommandIds.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/ValueDialogs.h"
#include "input/KeyEvent.h"
#include "outputtest/KeyCodeTestWindow.h"
#include "transfer/TransferProgress.h"
#include "view/KeyboardView.h"
#include "view/ToolbarPictures.h"
#include "view/ViewPainter.h"

namespace zarvo::contract {
namespace {

// A progress text's cell is a line high (view/Canvas.h); the view reaches four pixels below the notice's wipe.
constexpr int kProgressDisplayBottom = progress::kNoticeWipeY + view::kLineHeight + 4;

// Builds the TypeScript text in two parts. Type() returns a name to use inline and, the first time
// it meets a payload or enum, appends that type's declaration to declarations_; declared_
// remembers the names already written, so each is declared once. Nested types are declared while
// the outer body is being built, so an inner interface lands before its outer one.
class Writer {
 public:
  // The TypeScript name of a C++ type of the contract; declares payloads and enums on first sight.
  template <class T>
  std::string Type() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_void_v<U>) {
      return "void";
    } else if constexpr (std::is_same_v<U, bool>) {
      return "boolean";
    } else if constexpr (std::is_arithmetic_v<U>) {
      return "number";
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*>) {
      return "string";
    } else if constexpr (std::is_same_v<U, Nothing>) {
      return "null";
    } else if constexpr (std::is_same_v<U, Bytes>) {
      return "Uint8Array";
    } else if constexpr (IsOptional<U>::value) {
      // Matches ToJson, which writes an empty optional that stands alone as null.
      return Type<typename U::value_type>() + " | null";
    } else if constexpr (IsVector<U>::value) {
      // An element type containing a space is bracketed, so a vector of optional numbers gives
      // (number | null)[] rather than number | null[].
      return Grouped(Type<typename U::value_type>()) + "[]";
    } else if constexpr (IsArray<U>::value) {
      // std::array<int, 3> becomes the tuple type [number, number, number].
      std::string items;
      for (std::size_t i = 0; i < std::tuple_size_v<U>; ++i) {
        items += (i == 0 ? "" : ", ") + Type<typename U::value_type>();
      }
      return "[" + items + "]";
    } else if constexpr (IsStringMap<U>::value) {
      return "Record<string, " + Type<typename U::mapped_type>() + ">";
    } else if constexpr (IsVariant<U>::value) {
      return Alternatives<U>(std::make_index_sequence<std::variant_size_v<U>>());
    } else if constexpr (IsWireEnum<U>::value) {
      const std::string name(WireEnum<U>::kTypeName);
      // insert(...).second is true only for a new name, so later uses return the bare name.
      if (declared_.insert(name).second) {
        std::string names;
        for (const auto& [value, wire] : WireEnum<U>::kValues) {
          names += (names.empty() ? "" : " | ") + Quoted(wire);
        }
        declarations_ += "export type " + name + " = " + names + ";\n\n";
      }
      return name;
    } else {
      static_assert(IsPayload<U>::value, "not a type of the contract");
      const std::string name(U::kTypeName);
      if (declared_.insert(name).second) {
        std::string body;
        ForEachField<U>([&](const auto& field) {
          using Member = std::decay_t<decltype(std::declval<U>().*(field.member))>;
          if constexpr (IsOptional<Member>::value) {
            // An optional field becomes a `?:` member of the inner type without `| null`, because
            // ToJson leaves empty fields out.
            body += "  " + std::string(field.name) + "?: " + Type<typename Member::value_type>() + ";\n";
          } else {
            body += "  " + std::string(field.name) + ": " + Type<Member>() + ";\n";
          }
        });
        declarations_ += "export interface " + name + " {\n" + body + "}\n\n";
      }
      return name;
    }
  }

  // `name(a: A, b: B): R` of a call's declaration.
  template <class Call>
  std::string Method() {
    using Signature = SignatureOf<typename Call::Signature>;
    // kOptional adds a ? after the name, which makes the member optional in the interface.
    return std::string(Call::kName) + (Call::kOptional ? "?" : "") +
           Parameters<Call>(std::make_index_sequence<Signature::kArity>()) + ": " + Type<typename Signature::Result>();
  }

  template <class Call, std::size_t... I>
  std::string Parameters(std::index_sequence<I...>) {
    // kParameters is one comma-separated string of names, paired with the signature's parameter
    // types by position. It must hold at least as many names as there are parameters.
    const std::vector<std::string> names = Names(Call::kParameters);
    std::vector<std::string> types;
    (types.push_back(Type<std::tuple_element_t<I, typename SignatureOf<typename Call::Signature>::Parameters>>()), ...);
    std::string list;
    for (std::size_t i = 0; i < types.size(); ++i) list += (i == 0 ? "" : ", ") + names[i] + ": " + types[i];
    return "(" + list + ")";
  }

  std::string& Declarations() { return declarations_; }

  static std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

  // Splits at every comma without trimming, so "a, b" gives "a" and " b". An empty list gives no
  // names.
  static std::vector<std::string> Names(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      names.emplace_back(list.substr(0, comma));
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return names;
  }

 private:
  static std::string Grouped(const std::string& type) {
    return type.find(' ') == std::string::npos ? type : "(" + type + ")";
  }

  template <class Variant, std::size_t... I>
  std::string Alternatives(std::index_sequence<I...>) {
    std::string list;
    ((list += (I == 0 ? "" : " | ") + Type<std::variant_alternative_t<I, Variant>>()), ...);
    return list;
  }

  std::set<std::string> declared_;
  std::string declarations_;
};

// Visits each type of a tuple type through a null pointer of that type, so the visitor learns the
// type without any value being built.
template <class Tuple, class Visit, std::size_t... I>
void EachOf(Visit&& visit, std::index_sequence<I...>) {
  (visit(static_cast<std::tuple_element_t<I, Tuple>*>(nullptr)), ...);
}
template <class Tuple, class Visit>
void EachOf(Visit&& visit) {
  EachOf<Tuple>(std::forward<Visit>(visit), std::make_index_sequence<std::tuple_size_v<Tuple>>());
}

// Functions of the page grouped by the object they are on ("" for the page's own).
template <class Calls>
std::string CallInterfaces(Writer& writer, std::string_view interfaceName) {
  std::vector<std::string> groups;
  // The first pass collects the groups in the order they first appear among the calls.
  EachOf<Calls>([&](auto* call) {
    using Call = std::remove_pointer_t<decltype(call)>;
    if (std::find(groups.begin(), groups.end(), Call::kGroup) == groups.end()) groups.emplace_back(Call::kGroup);
  });
  std::string text;
  std::string members;
  for (const std::string& group : groups) {
    std::string body;
    bool optionalGroup = true;
    EachOf<Calls>([&](auto* call) {
      using Call = std::remove_pointer_t<decltype(call)>;
      if (Call::kGroup != group) return;
      if (!group.empty()) {
        // The group member is optional only when every call in that group is optional.
        optionalGroup = optionalGroup && Call::kOptional;
        // Inside a group's interface the ? after the name is cut out again: the replace removes
        // one character at the name's end for an optional call and nothing otherwise.
        body += "  " + writer.Method<Call>().replace(Call::kName.size(), Call::kOptional ? 1 : 0, "") + ";\n";
      } else {
        members += "  " + writer.Method<Call>() + ";\n";
      }
    });
    if (group.empty()) continue;
    std::string name = group;
    // ASCII arithmetic raises the first letter, so group names must begin with a lowercase letter:
    // "dialog" becomes DialogCallbacks.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    name += "Callbacks";
    text += "export interface " + name + " {\n" + body + "}\n\n";
    // Each group's member is put in front of everything gathered so far, so later groups appear
    // nearer the top of the interface.
    members = "  " + group + (optionalGroup ? "?" : "") + ": " + name + ";\n" + members;
  }
  // The interface is left open; the caller appends any further members and the closing brace.
  return text + "export interface " + std::string(interfaceName) + " {\n" + members;
}

// Turns snake_case into camelCase, so send_keys becomes sendKeys. The letter after an underscore
// is raised by ASCII arithmetic and must be lowercase.
std::string CamelCase(std::string_view wire) {
  std::string name;
  bool upper = false;
  for (const char c : wire) {
    if (c == '_') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return name;
}

// ccall is only told 'string' or 'number' here; everything except const char* is passed as
// 'number'.
template <class T>
std::string CcallType() {
  if constexpr (std::is_same_v<T, const char*>) return "'string'";
  return "'number'";
}

template <class Entry, std::size_t... I>
std::string EntryFunction(Writer& writer, std::index_sequence<I...>) {
  using Signature = SignatureOf<typename Entry::Signature>;
  using Result = typename Signature::Result;
  const std::vector<std::string> names = Writer::Names(Entry::kParameters);
  std::vector<std::string> types{CcallType<std::tuple_element_t<I, typename Signature::Parameters>>()...};
  std::string list, arguments;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : ", ") + names[i];
    arguments += (i == 0 ? "" : ", ") + types[i];
  }
  const std::string result = "Promise<" + writer.Type<Result>() + ">";
  std::string parameters = writer.Parameters<Entry>(std::make_index_sequence<Signature::kArity>());
  // The module handle goes first. The generated list's opening bracket is dropped, so (a: number)
  // becomes (module: Ccall, a: number).
  parameters = parameters == "()" ? "(module: Ccall)" : "(module: Ccall, " + parameters.substr(1);
  // The wrapper calls the export by its snake_case name with async set and casts ccall's unknown
  // result to the promise type.
  return "export function " + CamelCase(Entry::kName) + parameters + ": " + result + " {\n  return module.ccall(" +
         Writer::Quoted(Entry::kName) + ", " + (std::is_void_v<Result> ? "null" : CcallType<Result>()) + ", [" +
         arguments + "], [" + list + "], { async: true }) as " + result + ";\n}\n\n";
}

// Each byte is xored into the running value, which is then multiplied with wraparound at 64 bits.
// The same text always gives the same version.
std::string Hash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211ull;
  }
  char digits[17];
  // digits holds 16 hex characters plus the terminator; %016llx pads with zeros so the version
  // always has 16 digits.
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return "zc-" + std::string(digits);
}

// Everything but the version line.
std::string Body() {
  // One writer serves the whole body, so a type used in several places is declared once. Its
  // declarations are placed in front of the text at the end.
  Writer writer;
  std::string text;

  // Type<Tables>() also declares Tables and every type it contains, on top of returning the name.
  text += "// tables() is the JSON of " + writer.Type<Tables>() + ".\n\n";
  text += "// The questions the module asks: each kind with the details it sends and the answer it takes.\n";
  text += "export interface Requests {\n";
  EachOf<request::All>([&](auto* request) {
    using Request = std::remove_pointer_t<decltype(request)>;
    text += "  " + Writer::Quoted(Request::kName) + ": { details: " + writer.Type<typename Request::Payload>() +
            "; answer: " + writer.Type<typename Request::Answer>() + " };\n";
  });
  text += "}\n\nexport type RequestKind = keyof Requests;\n\n";
  text += "// The page's answer to each kind of question.\n";
  text +=
      "export type RequestHandlers = {\n  [K in RequestKind]: (details: Requests[K]['details']) =>\n"
      "    Requests[K]['answer'] | Promise<Requests[K]['answer']>;\n};\n\n";

  text += "// The page's functions the module calls (Module.zarvoPage).\n";
  text += CallInterfaces<callback::All>(writer, "PageCallbacks");
  // The generic ask member is added by hand before PageCallbacks, left open by CallInterfaces, is
  // closed.
  text += "  ask<K extends RequestKind>(kind: K, details: Requests[K]['details']): Promise<Requests[K]['answer']>;\n";
  text += "}\n\n";

  text += "// The module's functions the page calls, bound with embind.\n";
  text += CallInterfaces<binding::All>(writer, "ModuleBindings") + "}\n\n";

  text += "// The module's functions that may wait for a dialog: called through ccall with {async: true}.\n";
  text +=
      "export interface Ccall {\n  ccall(name: string, returns: string | null, types: string[], args: unknown[],"
      "\n        options?: { async: boolean }): unknown;\n}\n\n";
  EachOf<entry::All>([&](auto* entry) {
    using Entry = std::remove_pointer_t<decltype(entry)>;
    text += EntryFunction<Entry>(writer, std::make_index_sequence<SignatureOf<typename Entry::Signature>::kArity>());
  });

  text += "// The core's facts.\n";
  const Facts facts = TheFacts();
  // The facts go to JSON once, and each field's dump becomes its constant's literal, so the
  // TypeScript carries exactly the values TheFacts() returns.
  const nlohmann::json values = ToJson(facts);
  ForEachField<Facts>([&](const auto& field) {
    using Member = std::decay_t<decltype(facts.*(field.member))>;
    const std::string type = writer.Type<Member>();
    text += "export const " + std::string(field.name) + ": Readonly<" + type +
            "> = " + values[std::string(field.name)].dump() + ";\n";
  });

  return writer.Declarations() + text;
}

}  // namespace

Facts TheFacts() {
  Facts facts;
  facts.commands = {command::ViewToolbar, command::ViewStatusBar, command::Paste};
  for (const KeyboardModel& model : AllModels()) facts.defaultTemplates.emplace_back(model.defaultTextTemplate);
  // The height is raised to reach below the progress display when that bottom lies lower than the
  // keyboard view's own minimum height.
  facts.view = {KeyboardView::kMinimumWidth, std::max(KeyboardView::kMinimumHeight, kProgressDisplayBottom)};
  facts.textCells = {view::kCharacterAdvance, view::kLineHeight};
  facts.dialogBaseUnits = {kDesignBaseX, kDesignBaseY};
  facts.modifiers = {keymodifier::kShift, keymodifier::kControl, keymodifier::kAlt, keymodifier::kMeta};
  facts.locks = {kCapsLockBit, kNumLockBit, kScrollLockBit};
  using W = KeyCodeTestWindow;
  facts.outputTest = {W::kTitle,
                      {W::kLeft, W::kTop, W::kRight, W::kBottom},
                      W::kCaptionHeight,
                      W::kBorder,
                      {W::kTextLeft, W::kTextTop, W::kTextRight, W::kTextBottom},
                      {W::kQuitLeft, W::kQuitTop, W::kQuitRight, W::kQuitBottom}};
  facts.toolbarPictureSize = kToolbarPictureSize;
  facts.upDownWidth = numberdialog::kUpDownWidth;
  return facts;
}

std::string TypeScript() {
  // Only the body is hashed; the line carrying the hash is added afterwards, so the version does
  // not depend on itself.
  const std::string body = Body();
  return "// Written by zarvo-contract-ts from src/web/contract/PageContract.h; not to be edited.\n\n"
         "export const contractVersion = '" +
         Hash(body) + "';\n\n" + body;
}

std::string Version() {
  // Body() is built and hashed once per process and then cached. This equals contractVersion in
  // TypeScript() as long as Body() gives the same text.
  static const std::string version = Hash(Body());
  return version;
}

}  // namespace zarvo::contract
