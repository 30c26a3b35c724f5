#pragma once
// The vocabulary the contract between the WebAssembly module and the page is declared in. A payload is a plain
// struct that names its fields in a static Fields() (name and member pointer) and itself in kTypeName; an enum on
// the wire is named by WireEnum<E>; a call is a struct with kName, a C++ Signature and its parameters' names. The
// module's JSON (ContractJson.h) and the page's TypeScript (ContractTypeScript.cpp) are both read off these, so
// neither side can drift from the other without the build noticing.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zarvo::contract {

template <class Owner, class Member>
struct Field {
  std::string_view name;
  Member Owner::*member;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> F(std::string_view name, Member Owner::*member) {
  return {name, member};
}

// An answer that carries nothing: the page resolves with null.
struct Nothing {};

// Specialised for each enum the wire carries by name: kTypeName and kValues (value, name) pairs.
template <class E>
struct WireEnum;

template <class T, class = void>
struct IsPayload : std::false_type {};
template <class T>
struct IsPayload<T, std::void_t<decltype(T::Fields()), decltype(T::kTypeName)>> : std::true_type {};

template <class T, class = void>
struct IsWireEnum : std::false_type {};
template <class T>
struct IsWireEnum<T, std::void_t<decltype(WireEnum<T>::kValues)>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

template <class T>
struct IsVariant : std::false_type {};
template <class... T>
struct IsVariant<std::variant<T...>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class E>
constexpr std::string_view WireName(E value) {
  for (const auto& [candidate, name] : WireEnum<E>::kValues) {
    if (candidate == value) return name;
  }
  return {};
}

template <class E>
constexpr std::optional<E> FromWireName(std::string_view name) {
  for (const auto& [value, candidate] : WireEnum<E>::kValues) {
    if (candidate == name) return value;
  }
  return std::nullopt;
}

// Calls each field of a payload type with its descriptor.
template <class T, class Visitor>
constexpr void ForEachField(Visitor&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, T::Fields());
}

// A function type split into its result and parameters, for the calls' declarations.
template <class Signature>
struct SignatureOf;
template <class R, class... A>
struct SignatureOf<R(A...)> {
  using Result = R;
  using Parameters = std::tuple<A...>;
  static constexpr std::size_t kArity = sizeof...(A);
};

}  // namespace zarvo::contract
