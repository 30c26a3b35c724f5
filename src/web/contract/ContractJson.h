/*
 * Converts contract values to and from nlohmann JSON by choosing a branch on the type at compile
 * time: scalars, wire enums by name, optionals, vectors, fixed arrays, string-keyed maps, variants
 * and, last, payloads through their Fields(). Both templates are declared before they are defined
 * because nested types make each one recurse, and VariantFromJson calls FromJson ahead of its
 * definition. The two walk the same cases, so a value is written in the shape it is read back
 * from.
 */
#pragma once
// The contract's payloads as JSON, read off their declarations (Contract.h). Reading is strict: a value of the
// wrong type, a missing field or an unknown name makes the whole value nothing, so the module believes only what
// the page can have meant. Optional fields are left out when empty and read as empty when missing or null.
#include <limits>
#include <nlohmann/json.hpp>

#include "Contract.h"

namespace zarvo::contract {

template <class T>
nlohmann::json ToJson(const T& value);

template <class T>
std::optional<T> FromJson(const nlohmann::json& json);

namespace detail {

// Tries the alternatives in declaration order and keeps the first that reads. FromJson<Nothing>
// succeeds on any JSON, so in std::variant<Nothing, X> the X alternative could never be chosen;
// the order decides between fitting alternatives.
template <class Variant, std::size_t I = 0>
std::optional<Variant> VariantFromJson(const nlohmann::json& json) {
  if constexpr (I == std::variant_size_v<Variant>) {
    return std::nullopt;
  } else {
    if (auto alternative = FromJson<std::variant_alternative_t<I, Variant>>(json))
      return Variant(std::move(*alternative));
    return VariantFromJson<Variant, I + 1>(json);
  }
}

}  // namespace detail

template <class T>
nlohmann::json ToJson(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, Nothing>) {
    return nullptr;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return value;
  } else if constexpr (IsWireEnum<T>::value) {
    return std::string(WireName(value));
  } else if constexpr (IsOptional<T>::value) {
    // An empty optional becomes JSON null when it stands alone or inside an array. Payload fields
    // leave it out instead (below).
    return value ? ToJson(*value) : nlohmann::json();
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : value) array.push_back(ToJson(item));
    return array;
  } else if constexpr (IsStringMap<T>::value) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, item] : value) object[key] = ToJson(item);
    return object;
  } else if constexpr (IsVariant<T>::value) {
    // A variant is written as its active alternative with no tag, which is why reading has to find
    // the alternative again by trying each one.
    return std::visit([](const auto& alternative) { return ToJson(alternative); }, value);
  } else {
    static_assert(IsPayload<T>::value, "not a type of the contract");
    nlohmann::json object = nlohmann::json::object();
    ForEachField<T>([&](const auto& field) {
      const auto& member = value.*(field.member);
      using Member = std::decay_t<decltype(member)>;
      if constexpr (IsOptional<Member>::value) {
        if (!member) return;
      }
      object[std::string(field.name)] = ToJson(member);
    });
    return object;
  }
}

template <class T>
std::optional<T> FromJson(const nlohmann::json& json) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) return std::nullopt;
    return json.get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) return std::nullopt;
    return json.get<std::string>();
  } else if constexpr (std::is_same_v<T, Nothing>) {
    return Nothing{};
  } else if constexpr (std::is_integral_v<T>) {
    // A JSON float such as 1.0 is refused for an integer type. The number is read as long long and
    // range-checked, so 300 read as std::uint8_t gives nothing rather than a wrapped 44.
    if (!json.is_number_integer()) return std::nullopt;
    const auto number = json.get<long long>();
    if (number < static_cast<long long>(std::numeric_limits<T>::min()) ||
        number > static_cast<long long>(std::numeric_limits<T>::max())) {
      return std::nullopt;
    }
    return static_cast<T>(number);
  } else if constexpr (std::is_floating_point_v<T>) {
    // A floating type accepts any JSON number, integer or not.
    if (!json.is_number()) return std::nullopt;
    return json.get<T>();
  } else if constexpr (IsWireEnum<T>::value) {
    if (!json.is_string()) return std::nullopt;
    return FromWireName<T>(json.get_ref<const std::string&>());
  } else if constexpr (IsOptional<T>::value) {
    // An optional accepts null or a value, but a value of the wrong type still fails the whole
    // optional.
    if (json.is_null()) return T();
    auto inner = FromJson<typename T::value_type>(json);
    if (!inner) return std::nullopt;
    return T(std::move(*inner));
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) return std::nullopt;
    T items;
    for (const nlohmann::json& item : json) {
      auto read = FromJson<typename T::value_type>(item);
      if (!read) return std::nullopt;
      items.push_back(std::move(*read));
    }
    return items;
  } else if constexpr (IsArray<T>::value) {
    // A fixed array needs exactly N elements; a shorter or longer JSON array fails.
    if (!json.is_array() || json.size() != std::tuple_size_v<T>) return std::nullopt;
    T items{};
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto read = FromJson<typename T::value_type>(json[i]);
      if (!read) return std::nullopt;
      items[i] = std::move(*read);
    }
    return items;
  } else if constexpr (IsStringMap<T>::value) {
    if (!json.is_object()) return std::nullopt;
    T items;
    for (const auto& [key, item] : json.items()) {
      auto read = FromJson<typename T::mapped_type>(item);
      if (!read) return std::nullopt;
      items.emplace(key, std::move(*read));
    }
    return items;
  } else if constexpr (IsVariant<T>::value) {
    return detail::VariantFromJson<T>(json);
  } else {
    static_assert(IsPayload<T>::value, "not a type of the contract");
    if (!json.is_object()) return std::nullopt;
    // T is value-initialised first, so an optional field that is not found stays empty; payload
    // types must therefore be default-constructible.
    T value{};
    bool whole = true;
    ForEachField<T>([&](const auto& field) {
      using Member = std::decay_t<decltype(value.*(field.member))>;
      const auto found = json.find(std::string(field.name));
      if (found == json.end()) {
        // A missing required field marks the read as failed, but the loop goes on over the
        // remaining fields. JSON members not named in Fields() are ignored.
        if constexpr (!IsOptional<Member>::value) whole = false;
        return;
      }
      if (auto read = FromJson<Member>(*found)) {
        value.*(field.member) = std::move(*read);
      } else {
        whole = false;
      }
    });
    if (!whole) return std::nullopt;
    return value;
  }
}

}  // namespace zarvo::contract
