#pragma once
// A document on an in-memory profile with scripted dialogs, the core's keyboard view on it, and the widget that
// shows it, for the view's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CZarvoDoc.h"
#include "KeyboardModels.h"
#include "MemoryProfileSettings.h"
#include "testing/ScriptedUserInterface.h"
#include "typing/KeyTyping.h"
#include "view/CZarvoView.h"

namespace zarvo::testing {

class ViewTest : public ::testing::Test {
 protected:
  explicit ViewTest(std::int32_t modelCode = kModelTQ480) : profile_(modelCode) {}

  void SetUp() override {
    document_ = std::make_unique<CZarvoDoc>(profile_, ui_, std::string("/nonexistent-start-folder"));
    document_->OnNewDocument();
    view_ = std::make_unique<KeyboardView>(KeyboardView::Parts{
        *document_, ui_, nullptr, nullptr, [this](KeyboardView::RepaintArea area) {
          if (widget_) widget_->Repaint(area);
        }});
    widget_ = std::make_unique<CZarvoView>(*view_);
    InstallKeyTyping(*view_);
    widget_->resize(800, 400);
    view_->OnInitialUpdate();
    view_->SetRepaintObserver([this](KeyboardView::RepaintArea area) { repaints_.push_back(area); });
  }

  CZarvoDoc& Doc() { return *document_; }
  KeyboardView& View() { return *view_; }
  CZarvoView& Widget() { return *widget_; }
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
  std::unique_ptr<CZarvoDoc> document_;
  std::unique_ptr<KeyboardView> view_;
  std::unique_ptr<CZarvoView> widget_;
  std::vector<KeyboardView::RepaintArea> repaints_;
};

}  // namespace zarvo::testing
