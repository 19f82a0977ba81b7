/*
 * Tests the shared window helpers. ShowFormModal is checked for its choice between a modal show
 * and a one-time modeless show, and for building a form from a factory under the busy cursor and
 * freeing it afterwards. Other tests check centring on the main window, placing two controls side
 * by side, and enabling or showing widgets and menu actions. The last test covers two
 * field-message helpers. Every test starts from plat::resetAllState, and FakeUi records message
 * boxes and busy depth.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "kit/window_utils.h"
#include "platform/reset.h"
#include "setup/state.h"
#include "support/fake_ui.h"

namespace {

class WindowUtils : public ::testing::Test {
protected:
    void SetUp() override { plat::resetAllState(); }
    FakeUi ui;
};

// Closes the next window that ShowFormModal puts up, once its loop runs.
void closeSoon(QWidget* w) {
    // The widget is the timer's context, so the close is dropped if the widget is destroyed first.
    // A 0 ms delay fires once the event loop runs.
    QTimer::singleShot(0, w, [w] { w->close(); });
}

TEST_F(WindowUtils, ModelessOnceOnlyWithoutAPresetModel) {
    struct Case {
        int16_t oemModel, modelessOnce;
        bool modeless;
    } cases[] = {{-1, -1, true}, {-1, 0, false}, {2, -1, false}};
    for (const auto& c : cases) {
        gOemModel = c.oemModel;
        gShowModelessOnce = c.modelessOnce;
        QDialog dlg;
        bool closedInside = false;
        QTimer::singleShot(0, &dlg, [&] {
            closedInside = true;
            dlg.close();
        });
        ShowFormModal(&dlg);
        // A modal show returns only after the window closed; a modeless one at once.
        EXPECT_EQ(closedInside, !c.modeless) << c.oemModel << ' ' << c.modelessOnce;
        EXPECT_EQ(dlg.isVisible(), c.modeless);
        EXPECT_EQ(gShowModelessOnce, c.oemModel == -1 ? 0 : c.modelessOnce);
        dlg.close();
    }
}

TEST_F(WindowUtils, LoadedFormIsBuiltUnderTheHourglassAndFreedAfterwards) {
    gOemModel = 1;
    QPointer<QWidget> shown;
    int busyWhileLoading = 0;
    // The factory sees busyDepth 1 while it builds the widget, and the depth is back to 0
    // afterwards. The null QPointer shows that ShowFormModal deleted the form once it closed.
    ShowFormModal([&]() -> QWidget* {
        busyWhileLoading = ui.busyDepth;
        auto* w = new QWidget;
        shown = w;
        closeSoon(w);
        return w;
    });
    EXPECT_EQ(busyWhileLoading, 1);
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(WindowUtils, CentringAndPlacement) {
    QWidget main;
    main.setGeometry(100, 200, 600, 400);
    QWidget form;
    form.resize(200, 100);
    CenterOnMainForm(&form, &main);
    const QRect outer = form.frameGeometry();
    // Frame geometry is used so window borders count: left = main left + (main width − form width)
    // / 2, and the same for the top.
    EXPECT_EQ(outer.left(), main.frameGeometry().left() + (main.frameGeometry().width() - outer.width()) / 2);
    EXPECT_EQ(outer.top(), main.frameGeometry().top() + (main.frameGeometry().height() - outer.height()) / 2);

    QWidget page;
    page.resize(500, 300);
    auto* a = new QPushButton(&page);
    auto* b = new QPushButton(&page);
    a->setGeometry(0, 40, 100, 30);
    b->setGeometry(7, 7, 80, 10);
    // Button a keeps its y (40) and height (30). Button b takes a's y and height, so its own 7 and
    // 10 are discarded.
    PlaceControlBeside(&page, a, b);
    EXPECT_EQ(a->geometry(), QRect(145, 40, 100, 30));  // (500 - 210) / 2
    EXPECT_EQ(b->geometry(), QRect(255, 40, 80, 30));   // 145 + 110

    CopyControlBounds(b, a);
    EXPECT_EQ(b->geometry(), a->geometry());
}

TEST_F(WindowUtils, EnabledVisibleWorksForWidgetsAndMenuEntries) {
    QWidget page;
    auto* button = new QPushButton(&page);
    QAction entry(&page);
    page.show();
    SetEnabledVisible(false, button);
    SetEnabledVisible(false, &entry);
    EXPECT_FALSE(button->isEnabled() || button->isVisible());
    EXPECT_FALSE(entry.isEnabled() || entry.isVisible());
    SetEnabledVisible(true, button);
    SetEnabledVisible(true, &entry);
    EXPECT_TRUE(button->isEnabled() && button->isVisible());
    EXPECT_TRUE(entry.isEnabled() && entry.isVisible());
    SetEnabledVisible(true, nullptr);  // nothing to set: nothing happens
}

TEST_F(WindowUtils, WidgetFormsOfTheFieldMessages) {
    QLineEdit box("150");
    // A device ID of 150 is reset to "0" in the box and to "00" in gSetup.gCommDeviceID.
    fnCheckDeviceID(&box);
    EXPECT_EQ(box.text(), "0");
    EXPECT_EQ(gSetup.gCommDeviceID, "00");

    QObject spin;
    spin.setProperty("MinValue", 4);
    spin.setProperty("MaxValue", 20.5);
    // fnRangeMessage reads the MinValue and MaxValue properties from any QObject. It raises two
    // boxes, and the second one carries the range text.
    fnRangeMessage(&spin);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Please enter a value between 4, 20.5");
}

} // namespace
