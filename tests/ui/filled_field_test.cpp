/*
 * Parameterised test that checks each filled field in the kit, TextField and DropDown, against one
 * look. The field is 56 px high, its fill colour reaches the middle of each edge, and its four
 * corner pixels show the page background. Each parameter pairs a name, which becomes the test's
 * name, with a factory that builds the field inside the test window.
 */
#include "app/theme/app_theme.h"
#include "app/ui/drop_down.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "tests/support/themed_test.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace orvanta {
namespace {

// The kit's filled fields share one look: a rounded fill without a border line.
struct FilledField {
    // Suffix for the generated test name.
    const char* name;
    // Builds the field under the given parent, using the theme where the widget needs it.
    std::function<QWidget*(const Theme&, QWidget*)> make;
};

class FilledFieldTest : public ThemedTest, public ::testing::WithParamInterface<FilledField> {};

TEST_P(FilledFieldTest, FillReachesEveryEdgeAndTheRoundCornersShowThePage) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The field is a direct child of the window, so its geometry is in window coordinates, the
    // same ones the grabbed image uses.
    QWidget* field = GetParam().make(theme, &window);
    layout->addWidget(field);
    layout->addStretch(1);
    window.resize(320, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage image = window.grab().toImage();
    const QRect r = field->geometry();
    const QColor fill = toQColor(kTextFieldFill);
    const QColor page = toQColor(examTheme(theme.choice().value()).pageBackground);
    // If fill and page were the same colour, the corner checks could not tell them apart.
    ASSERT_NE(fill, page);
    EXPECT_EQ(r.height(), 56);
    // The midpoints of all four edges, plus a point 4 px inside the left edge, must all be fill:
    // there is no border line at the edge.
    for (const QPoint edge : {QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y()),
                              QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom()),
                              QPoint(r.left() + 4, r.center().y())}) {
        EXPECT_EQ(image.pixelColor(edge), fill) << edge.x() << "," << edge.y();
    }
    // The exact corner pixels lie outside the rounded shape, so they show the page.
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        EXPECT_EQ(image.pixelColor(corner), page) << corner.x() << "," << corner.y();
    }
}

// Runs the test once per field. The lambda at the end names each run after the parameter's name,
// e.g. Kit/FilledFieldTest.FillReachesEveryEdgeAndTheRoundCornersShowThePage/DropDown.
INSTANTIATE_TEST_SUITE_P(Kit, FilledFieldTest,
                         ::testing::Values(FilledField{"TextField",
                                                       [](const Theme&, QWidget* parent) {
                                                           auto* field =
                                                               new TextField("Username", parent);
                                                           // The field holds text, so it is drawn filled rather
                                                           // than empty.
                                                           field->setText("ann");
                                                           return static_cast<QWidget*>(field);
                                                       }},
                                           FilledField{"DropDown",
                                                       [](const Theme& theme, QWidget* parent) {
                                                           auto* field = new DropDown(
                                                               theme, "Question type", parent);
                                                           // One item makes it current, so the drop-down shows
                                                           // a current item like the filled TextField.
                                                           field->setItems({"Single choice"});
                                                           return static_cast<QWidget*>(field);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanta
