#pragma once
// The module's ways to reach the page, as the contract declares them (src/web/contract/PageContract.h): a question
// (Ask), which suspends the module until the page's promise (Module.zarvoPage.ask) answers, ASYNCIFY unwinding the
// core's call stack meanwhile so the core's modal dialogs stay plain synchronous calls; and a call of one of the
// page's functions (Call), which answers at once. Both take and give the contract's C++ types; the JSON between is
// read off the same declarations as the page's TypeScript.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "ContractJson.h"
#include "PageContract.h"

namespace zarvo::page {

namespace detail {
nlohmann::json Ask(std::string_view kind, const nlohmann::json& details);
double Call(std::string_view group, std::string_view name, const nlohmann::json& arguments);

template <class Answer>
struct AnswerOf {
  using Type = std::optional<Answer>;
  static Type Read(const nlohmann::json& json) { return contract::FromJson<Answer>(json); }
};
// An answer the page may leave out (null) is nothing as well when it is not one of the contract.
template <class Answer>
struct AnswerOf<std::optional<Answer>> {
  using Type = std::optional<Answer>;
  static Type Read(const nlohmann::json& json) { return contract::FromJson<Answer>(json); }
};

template <class Call, class... Arguments, std::size_t... I>
nlohmann::json ArgumentsOf(std::index_sequence<I...>, Arguments&&... arguments) {
  using Parameters = typename contract::SignatureOf<typename Call::Signature>::Parameters;
  return nlohmann::json::array(
      {contract::ToJson<std::tuple_element_t<I, Parameters>>(std::forward<Arguments>(arguments))...});
}
}  // namespace detail

// The page's answer to a question of the contract (contract::request::...); nothing when the page declined or
// answered what the contract does not allow.
template <class Request>
typename detail::AnswerOf<typename Request::Answer>::Type Ask(const typename Request::Payload& details) {
  return detail::AnswerOf<typename Request::Answer>::Read(detail::Ask(Request::kName, contract::ToJson(details)));
}

// One of the page's functions (contract::callback::...); one the page has not does nothing and gives 0.
template <class Function, class... Arguments>
auto Call(Arguments&&... arguments) {
  using Signature = contract::SignatureOf<typename Function::Signature>;
  static_assert(sizeof...(Arguments) == Signature::kArity, "the contract's parameters");
  const double result = detail::Call(Function::kGroup, Function::kName,
                                     detail::ArgumentsOf<Function>(std::make_index_sequence<Signature::kArity>(),
                                                                   std::forward<Arguments>(arguments)...));
  if constexpr (std::is_void_v<typename Signature::Result>) {
    (void)result;
  } else {
    return static_cast<typename Signature::Result>(result);
  }
}

// The core's texts are 8-bit Latin-1; the page's are Unicode.
std::string Latin1ToUtf8(std::string_view text);
// Back to Latin-1; characters beyond it become '?'.
std::string Utf8ToLatin1(std::string_view text);

}  // namespace zarvo::page
