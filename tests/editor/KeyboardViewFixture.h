#pragma once
// A document on an in-memory profile with scripted dialogs, and the core's keyboard view on it with typing
// installed, for the view's tests: its lock keys, clipboard, status line and model change question are the
// fixture's, for the tests to set and read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeLockKeys.h"
#include "CZarvoDoc.h"
#include "KeyboardModels.h"
#include "MemoryProfileSettings.h"
#include "testing/MemoryClipboard.h"
#include "testing/ScriptedUserInterface.h"
#include "typing/KeyTyping.h"
#include "view/KeyboardView.h"

namespace zarvo::testing {

class ViewTest : public ::testing::Test {
 protected:
  explicit ViewTest(std::int32_t modelCode = kModelTQ480) : profile_(modelCode) {}

  void SetUp() override {
    document_ = std::make_unique<CZarvoDoc>(profile_, ui_, std::string("/nonexistent-start-folder"));
    document_->OnNewDocument();
    view_ = std::make_unique<KeyboardView>(KeyboardView::Parts{
        *document_, ui_, &lockKeys_, &clipboard_,
        [this](KeyboardView::RepaintArea area) {
          if (repaintTarget_) repaintTarget_(area);
        },
        [this](const std::string& text) { status_.push_back(text); },
        [this] { return !confirmModelChange_ || confirmModelChange_(); }});
    InstallKeyTyping(*view_);
    view_->OnInitialUpdate();
    view_->SetRepaintObserver([this](KeyboardView::RepaintArea area) { repaints_.push_back(area); });
  }

  CZarvoDoc& Doc() { return *document_; }
  KeyboardView& View() { return *view_; }
  ViewState& State() { return view_->State(); }

  const KeyLayout& Key(int listPosition) { return Doc().ModelTables().keys[static_cast<std::size_t>(listPosition)]; }
  std::string& TextOfKeyNumber(int keyNumber) { return Doc().keyTexts[static_cast<std::size_t>(keyNumber - 1)]; }
  std::string& SelectedText() { return TextOfKeyNumber(State().selectedKeyNumber); }

  // Selects a list position the way a user would: a click in the middle of the key.
  void ClickKey(int listPosition) {
    const KeyLayout& key = Key(listPosition);
    View().OnLButtonDown(key.x + key.w / 2, key.y + key.h / 2);
  }

  MemoryProfileSettings profile_;
  ScriptedUserInterface ui_;
  FakeLockKeys lockKeys_;
  MemoryClipboard clipboard_;
  std::vector<std::string> status_;
  // The answer to the model change question; none goes ahead.
  std::function<bool()> confirmModelChange_;
  // Where the view's repaint requests go: nowhere here, a widget in a front end's fixture.
  std::function<void(KeyboardView::RepaintArea)> repaintTarget_;
  std::unique_ptr<CZarvoDoc> document_;
  std::unique_ptr<KeyboardView> view_;
  std::vector<KeyboardView::RepaintArea> repaints_;
};

}  // namespace zarvo::testing
