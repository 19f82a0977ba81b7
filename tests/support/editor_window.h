#pragma once
// Window tests of the setup dialogs.
//
// EditorWindowTest puts the program in the state a dialog opens in: choice
// lists filled, the model chosen, the OEM data read (an OemData.Inf in the
// test's own program folder names the template variant), the setup and the
// feature flags as after loading the model's default template, the changed
// flag clear, supervisor mode as asked, and every message box going to `ui`.
//
//     startModel(2);                         // or startModel(4, "TP-LH4092", true)
//     auto d = openDialog<frmSetup_PrintHeader>();   // built and loaded, not shown
//     auto* box = control<TextBox>(d.get(), "TextLine(0)");
//     hover(box);          // mouse enters: help line shows the sentence
//     leaveField(box);     // focus leaves: range clamp / leave check
//     d->cmdOK_Click();
//
// openDialog shows the dialog (offscreen) and activates it so that focus and
// key events behave as on a screen; pressing OK or Cancel closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>

#include "support/fake_ui.h"

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // See above. The variant is the OEM template folder name ("" for none).
    void startModel(int model, const std::string& variant = "", bool supervisor = false);
    // The program folder of this test (OemData.Inf lives there).
    std::string programDir() const { return dir.path().toStdString(); }
    std::string oemDataFile() const { return programDir() + "/OemData.Inf"; }

    // Builds the dialog, runs its Load, shows and activates it. Null when Load
    // refused to show it.
    template <class Dialog>
    std::unique_ptr<Dialog> openDialog() {
        auto d = std::make_unique<Dialog>();
        if (!d->load()) return nullptr;
        showActive(d.get());
        return d;
    }
    static void showActive(QWidget* w);

    QTemporaryDir dir;
    FakeUi ui;
};

// A dialog test run once for every model (the test parameter): SetUp starts
// the model and puts the fixture's own values on top of its default setup; a
// test calls start again for a template variant.
class EditorModelTest : public EditorWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        start(GetParam());
    }
    void start(int model, const std::string& variant = "") {
        startModel(model, variant);
        prepare();
    }
    // The fixture's values, set after the model's default template is loaded.
    virtual void prepare() {}
};

// The descendant of root with that objectName (the test fails when there is none).
QWidget* findControl(const QWidget* root, const QString& name);
template <class T = QWidget>
T* control(const QWidget* root, const QString& name) {
    auto* w = qobject_cast<T*>(findControl(root, name));
    EXPECT_NE(w, nullptr) << name.toStdString() << " is not of the expected type";
    return w;
}

// The mouse enters the widget (for a list or grid: its viewport).
void hover(QWidget* w);
// The mouse moves over the widget's own area at (2, 2).
void mouseMoveOver(QWidget* w);
// A mouse click on a row of a pick-list grid (scrolled into view first).
class GridList;
void clickGridRow(GridList* grid, int row);
// The focus goes into the widget, as by Tab.
void enterField(QWidget* w);
// The focus leaves the widget for the next control, as by Tab; runs what waits
// for the focus to settle.
void leaveField(QWidget* w);
