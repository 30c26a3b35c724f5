#pragma once
// The module's embind functions under the contract's names (contract::binding), each checked against the
// contract's signature: the page's bytes are a std::string on the way in and a Uint8Array (or null) on the way out.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <type_traits>

#include "PageContract.h"

namespace zarvo::page {

namespace detail {
template <class T>
struct Embound {
  using Type = T;
};
template <>
struct Embound<contract::Bytes> {
  using Type = const std::string&;
};
template <>
struct Embound<std::optional<contract::Bytes>> {
  using Type = emscripten::val;
};

template <class Signature>
struct EmboundSignature;
template <class R, class... A>
struct EmboundSignature<R(A...)> {
  using Type = typename Embound<R>::Type(typename Embound<A>::Type...);
};
}  // namespace detail

template <class Function>
void Bind(typename detail::EmboundSignature<typename Function::Signature>::Type* implementation) {
  static_assert(Function::kGroup.empty(), "the module's functions are its own");
  emscripten::function(std::string(Function::kName).c_str(), implementation);
}

}  // namespace zarvo::page
