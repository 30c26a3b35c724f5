// Selecting keys with the real mouse events the widget receives (the rest of selection is the core view's, tested
// in tests/editor/view/KeySelectionTest.cpp).
#include <gtest/gtest.h>

#include <QTest>

#include "ViewTestFixture.h"

namespace zarvo::testing {
namespace {

using KeySelectionByMouseTest = WidgetViewTest;

TEST_F(KeySelectionByMouseTest, LeftButtonOfTheRealMouseEventSelectsOtherButtonsDoNot) {
  const KeyLayout& k = Key(4);
  const QPoint middle(k.x + k.w / 2, k.y + k.h / 2);
  QTest::mouseClick(&Widget(), Qt::RightButton, Qt::NoModifier, middle);
  EXPECT_EQ(State().selectedPosition, 0);
  QTest::mouseClick(&Widget(), Qt::LeftButton, Qt::NoModifier, middle);
  EXPECT_EQ(State().selectedPosition, 4);
}

}  // namespace
}  // namespace zarvo::testing
