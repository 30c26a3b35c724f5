// The module reads the page's answers through the contract's declarations: only what the contract allows is
// believed, and what it sends leaves out the optional fields it has no value for.
#include <gtest/gtest.h>

#include <string>

#include "ContractJson.h"
#include "PageContract.h"

namespace zarvo::contract {
namespace {

using nlohmann::json;

// An answer is taken only if it is an object with a known event name and a values object. Each
// value must be a bool, an int or a string. Optional fields may be null or of their own type.
// 4294967296 is 2^32, one past what an unsigned 32-bit value holds.
TEST(ContractJson, AFormEventIsReadOnlyWhenWhole) {
  struct Case {
    const char* answer;
    bool taken;
  };
  const Case cases[] = {
      {R"({"event":"ok","values":{"1":true,"2":3,"3":"text"},"focus":0})", true},
      {R"({"event":"leave","values":{},"id":1004,"steps":null})", true},
      {R"({"event":"okay","values":{}})", false},       // no such event
      {R"({"values":{}})", false},                      // no event
      {R"({"event":"ok"})", false},                     // no values
      {R"({"event":"ok","values":{"1":1.5}})", false},  // a value no control has
      {R"({"event":"ok","values":{"1":null}})", false},
      {R"({"event":"step","values":{},"steps":"1"})", false},         // a number as text
      {R"({"event":"step","values":{},"steps":4294967296})", false},  // beyond an int
      {R"(["ok"])", false},
      {R"(null)", false},
  };
  for (const Case& c : cases) {
    // Parsing always succeeds here; FromJson returns nullopt for every answer that is not whole.
    EXPECT_EQ(FromJson<FormEvent>(json::parse(c.answer)).has_value(), c.taken) << c.answer;
  }
}

// Each value keeps its JSON type: false stays a bool, 2 an int, "x" a string. steps may be
// negative, and the absent focus reads as nullopt.
TEST(ContractJson, AFormEventKeepsWhatTheUserDid) {
  const std::optional<FormEvent> event =
      FromJson<FormEvent>(json::parse(R"({"event":"step","values":{"7":false,"8":2,"9":"x"},"id":9,"steps":-1})"));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->event, FormEventKind::Step);
  EXPECT_EQ(event->values.at("7"), FormValue(false));
  EXPECT_EQ(event->values.at("8"), FormValue(2));
  EXPECT_EQ(event->values.at("9"), FormValue(std::string("x")));
  EXPECT_EQ(event->id, 9);
  EXPECT_EQ(event->steps, -1);
  EXPECT_EQ(event->focus, std::nullopt);
}

TEST(ContractJson, AnswersAreTheContractsNames) {
  // Enum names must match exactly, case included. No conversion happens between JSON types, so
  // true is not an int and 1 is not a bool.
  EXPECT_EQ(FromJson<QuestionAnswer>(json("No")), QuestionAnswer::No);
  EXPECT_EQ(FromJson<QuestionAnswer>(json("no")), std::nullopt);
  EXPECT_EQ(FromJson<QuestionAnswer>(json(1)), std::nullopt);
  EXPECT_EQ(FromJson<PickedFile>(json::parse(R"({"path":"/files/1/a.tpl"})"))->path, "/files/1/a.tpl");
  EXPECT_EQ(FromJson<PickedFile>(json::parse(R"({"path":7})")).has_value(), false);
  EXPECT_EQ(FromJson<int>(json(true)), std::nullopt);
  EXPECT_EQ(FromJson<bool>(json(1)), std::nullopt);
}

// A field holding nullopt sends no key, so the question sends three keys for its four fields. The
// icon goes out as the lower-case name, and reading the sent control back gives the same value.
TEST(ContractJson, WhatTheModuleSendsLeavesOutEmptyOptionalFields) {
  FileQuestion question{"Open", std::nullopt, "Import", ".txt"};
  EXPECT_EQ(ToJson(question), json::parse(R"({"title":"Open","okButtonText":"Import","accept":".txt"})"));
  MessageRequest message{"Done.", MessageIcon::Exclamation, "Zarvo"};
  EXPECT_EQ(ToJson(message), json::parse(R"({"text":"Done.","icon":"exclamation","caption":"Zarvo"})"));
  FormControl control;
  control.kind = FormControlKind::Spin;
  control.value = std::string("5");
  const json sent = ToJson(control);
  EXPECT_EQ(sent["kind"], "spin");
  EXPECT_EQ(sent["value"], "5");
  EXPECT_FALSE(sent.contains("items"));
  EXPECT_EQ(FromJson<FormControl>(sent)->value, control.value);
}

}  // namespace
}  // namespace zarvo::contract
