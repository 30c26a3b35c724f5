#pragma once
// The core's keyboard view fixture (tests/editor) with the Qt widget that shows the view, for the tests that need
// the widget: its painting, its fonts, real mouse and key events.
#include <gtest/gtest.h>

#include <memory>

#include "KeyboardViewFixture.h"
#include "view/CZarvoView.h"

namespace zarvo::testing {

class WidgetViewTest : public ViewTest {
 protected:
  using ViewTest::ViewTest;

  void SetUp() override {
    ViewTest::SetUp();
    widget_ = std::make_unique<CZarvoView>(*view_);
    widget_->resize(800, 400);
    repaintTarget_ = [this](KeyboardView::RepaintArea area) { widget_->Repaint(area); };
  }
  void TearDown() override { repaintTarget_ = {}; }

  CZarvoView& Widget() { return *widget_; }

  // Goes before the view it shows.
  std::unique_ptr<CZarvoView> widget_;
};

}  // namespace zarvo::testing
