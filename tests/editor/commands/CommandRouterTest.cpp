/*
 * These tests check that CommandRouter passes Query and Execute to the first routed stage that
 * handles a command. The cases show that the view comes before the document and the document
 * before the application. A command that no stage handles is reported as {false, false} and does
 * not run. Clearing a stage's target takes its commands off the route, while the other stages
 * still answer.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "commands/CommandRouting.h"

namespace zarvo {
namespace {

// A route stage that handles a fixed set of commands, each with an optional update rule result.
class TableTarget : public CommandTarget {
 public:
  explicit TableTarget(std::map<CommandId, CommandState> handled) : handled_(std::move(handled)) {}

  // Runs only the ids in its table and records each run in ran, so a test can tell which stage
  // took the command.
  bool OnCommand(CommandId id) override {
    if (!handled_.contains(id)) return false;
    ran.push_back(id);
    return true;
  }
  // nullopt means this stage does not handle the id, and the router moves on to the next stage.
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override {
    auto it = handled_.find(id);
    if (it == handled_.end()) return std::nullopt;
    return it->second;
  }

  std::vector<CommandId> ran;

 private:
  std::map<CommandId, CommandState> handled_;
};

TEST(CommandRouterTest, FirstStageOnTheRouteWinsAndUnhandledCommandsShowDisabled) {
  // Save and ImportText each appear in two stages with different states, so the state that comes
  // back shows which stage won.
  TableTarget view({{command::ClearKey, {false, false}}, {command::Save, {true, true}}});
  TableTarget document({{command::Save, {true, false}}, {command::ImportText, {true, false}}});
  TableTarget frame({{command::ViewToolbar, {true, true}}});
  TableTarget application({{command::New, {true, false}}, {command::ImportText, {false, false}}});
  CommandRouter router;
  // The targets are set in the reverse of route order, so the order of the SetTarget calls does
  // not decide the route.
  router.SetTarget(CommandRouter::Stage::Application, &application);
  router.SetTarget(CommandRouter::Stage::Frame, &frame);
  router.SetTarget(CommandRouter::Stage::Document, &document);
  router.SetTarget(CommandRouter::Stage::View, &view);

  struct Case {
    CommandId id;
    CommandState state;
    bool runs;
    TableTarget* runner;
  };
  // ClearKey reports {false, false} from its stage but still runs. This router does not refuse
  // Execute because of the update state.
  const Case cases[] = {
      {command::ClearKey, {false, false}, true, &view},
      {command::Save, {true, true}, true, &view},
      {command::ImportText, {true, false}, true, &document},
      {command::ViewToolbar, {true, true}, true, &frame},
      {command::New, {true, false}, true, &application},
      {command::Rs232Protocol, {false, false}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(router.Query(c.id), c.state);
    EXPECT_EQ(router.Execute(c.id), c.runs);
    for (TableTarget* stage : {&view, &document, &frame, &application}) {
      // Each case uses a different id, so looking at the last run entry cannot mistake an earlier
      // case's run for this one.
      const bool ranHere = !stage->ran.empty() && stage->ran.back() == c.id;
      EXPECT_EQ(ranHere, stage == c.runner);
    }
  }
}

TEST(CommandRouterTest, ViewCommandsShowDisabledWhileNoViewIsRouted) {
  TableTarget view({{command::InsertDelayTime, {true, false}}});
  TableTarget document({{command::LoadDefault, {true, false}}});
  CommandRouter router;
  router.SetTarget(CommandRouter::Stage::View, &view);
  router.SetTarget(CommandRouter::Stage::Document, &document);
  EXPECT_TRUE(router.Query(command::InsertDelayTime).enabled);

  // A null target removes the view stage. Its command then shows as disabled and does not run,
  // while LoadDefault is still found in the document stage.
  router.SetTarget(CommandRouter::Stage::View, nullptr);
  EXPECT_FALSE(router.Query(command::InsertDelayTime).enabled);
  EXPECT_FALSE(router.Execute(command::InsertDelayTime));
  EXPECT_TRUE(view.ran.empty());
  EXPECT_TRUE(router.Query(command::LoadDefault).enabled);
}

}  // namespace
}  // namespace zarvo
