// A dialog built on binding rows alone: each stored form read into its control
// and written back on OK, a value the control cannot show replaced and named,
// and a row whose condition fails neither loaded nor stored.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <array>
#include <functional>
#include <vector>

#include "kit/NumericBox.h"
#include "kit/SetupDialog.h"
#include "kit/TextBox.h"
#include "kit/TimeBox.h"
#include "kit/dialog_controls.h"
#include "kit/field_binding.h"
#include "platform/text.h"
#include "support/editor_window.h"

namespace {

enum Row { kNumber, kText, kTicked, kTime, kBlankCode, kCode, kOwn, kWhen, kRows };
const std::array<std::string, kRows> kValid = {"1", "a", "0", "000000", "0", "0", "0", "kept"};
std::array<std::string, kRows> gStored;
bool gWhen = false;
int16_t gHeld = 0;         // a field held as a number
std::string gDerived;      // a field only written, from another control

class frmBound : public SetupDialog {
public:
    explicit frmBound(QWidget* parent = nullptr) : SetupDialog(parent) {
        setObjectName("frmBound");
        txtNumber = makeNumericBox(this, "txtNumber", "3+[1][250]", QRect(10, 10, 80, 24));
        txtText = makeTextBox(this, "txtText", 10, QRect(10, 40, 80, 24));
        chkTicked = makeCheckBox(this, "chkTicked", "Ticked", QRect(10, 70, 80, 24));
        tmTime = new TimeBox(this);
        cboOwn = new QComboBox(this);
        cboOwn->addItems({"zero", "one", "two", "three"});
        txtWhen = makeTextBox(this, "txtWhen", 10, QRect(10, 100, 80, 24));
        txtWhen->setText("untouched");
        txtHeld = makeTextBox(this, "txtHeld", 10, QRect(100, 10, 80, 24));
        cmdOK = makeButton(this, "cmdOK", "&OK", QRect(10, 130, 80, 26));
        cmdCancel = makeButton(this, "cmdCancel", "&Cancel", QRect(100, 130, 80, 26));
        setButtons(cmdOK, cmdCancel);
    }
    NumericBox* txtNumber;
    TextBox* txtText;
    QCheckBox* chkTicked;
    TimeBox* tmTime;
    QComboBox* cboOwn;
    TextBox* txtWhen;
    TextBox* txtHeld;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    int16_t BlankCode = -5;
    int16_t Code = -5;

protected:
    std::vector<FieldBinding> fields() {
        return {
            bindField(gStored[kNumber], StoredForm::Number, txtNumber).named("Number"),
            bindField(gStored[kText], StoredForm::Text, txtText),
            bindField(gStored[kTicked], StoredForm::Ticked, chkTicked),
            bindField(gStored[kTime], StoredForm::Time, tmTime),
            bindCode(gStored[kBlankCode], StoredForm::BlankCode, BlankCode, 4).named("Blank code"),
            bindCode(gStored[kCode], StoredForm::Code, Code, 4, 2).named("Code"),
            // Listed in the reverse of the stored order.
            bindOwn(
                gStored[kOwn], [this](const std::string& stored) { cboOwn->setCurrentIndex(3 - fnCInt(fnVal(stored))); },
                [this] { return fnStr(3 - cboOwn->currentIndex()); }),
            bindField(gStored[kWhen], StoredForm::Text, txtWhen).onlyWhen([] { return gWhen; }),
            bindOwn(
                gHeld, [this](int16_t stored) { txtHeld->setText(toQ(fnStr(stored))); },
                [this] { return fnCInt(fnVal(fromQ(txtHeld->text()))); }),
            bindOwn(gDerived, nullptr, [this] { return "from " + fromQ(txtText->text()); }),
        };
    }
    bool loadValues() override {
        loadFields(fields());
        return true;
    }
    void storeValues() override { storeFields(fields()); }
};

class FieldBindings : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(1);
        gStored = kValid;
        gWhen = false;
        gHeld = 7;
        gDerived = "kept";
    }
};

TEST_F(FieldBindings, EachFormLoadsItsControlAndOkWritesItBack) {
    struct Case {
        Row row;
        std::string stored;
        std::string shown;  // what the control holds after Load
        bool replaced;
        std::string written;
    };
    const Case cases[] = {
        {kNumber, " 25.50", "25.5", false, "25.5"},
        {kNumber, "999", "250", true, "250"},
        {kNumber, "abc", "1", true, "1"},
        {kText, " as typed ", " as typed ", false, " as typed "},
        {kTicked, "5", "ticked", false, "1"},
        {kTicked, "0", "clear", false, "0"},
        {kTime, "0130", "00:01:30", false, "000130"},
        {kBlankCode, "3", "3", false, " 3"},
        {kBlankCode, "9", "0", true, " 0"},
        {kCode, "1", "1", false, "1"},
        {kCode, "x", "2", true, "2"},
        {kOwn, "1", "two", false, "1"},
    };
    for (const Case& c : cases) {
        gStored = kValid;
        gStored[c.row] = c.stored;
        ui.boxes.clear();
        auto d = openDialog<frmBound>();
        ASSERT_TRUE(d) << c.stored;
        const std::string shown = c.row == kNumber      ? fromQ(d->txtNumber->text())
                                  : c.row == kText      ? fromQ(d->txtText->text())
                                  : c.row == kTicked    ? (d->chkTicked->isChecked() ? "ticked" : "clear")
                                  : c.row == kTime      ? fromQ(d->tmTime->text())
                                  : c.row == kBlankCode ? fnStr(d->BlankCode)
                                  : c.row == kOwn       ? fromQ(d->cboOwn->currentText())
                                                        : fnStr(d->Code);
        EXPECT_EQ(shown, c.shown) << c.stored;
        EXPECT_EQ(d->replacedAtLoad(), c.replaced) << c.stored;
        EXPECT_EQ(ui.boxes.size(), c.replaced ? 1u : 0u) << c.stored;
        d->acceptClick();
        EXPECT_EQ(gStored[c.row], c.written) << c.stored;
    }
}

TEST_F(FieldBindings, ARowWhoseConditionFailsNeitherLoadsNorStores) {
    for (bool when : {false, true}) {
        gWhen = when;
        gStored[kWhen] = "kept";
        auto d = openDialog<frmBound>();
        ASSERT_TRUE(d);
        EXPECT_EQ(fromQ(d->txtWhen->text()), when ? "kept" : "untouched");
        d->txtWhen->setText("edited");
        d->acceptClick();
        EXPECT_EQ(gStored[kWhen], when ? "edited" : "kept");
    }
}

TEST_F(FieldBindings, AnOwnRowHoldsItsFieldInItsOwnTypeOrOnlyWritesIt) {
    auto d = openDialog<frmBound>();
    ASSERT_TRUE(d);
    EXPECT_EQ(fromQ(d->txtHeld->text()), "7");
    EXPECT_EQ(gDerived, "kept") << "nothing to show at Load";
    d->txtHeld->setText("12");
    d->txtText->setText("b");
    d->acceptClick();
    EXPECT_EQ(gHeld, 12);
    EXPECT_EQ(gDerived, "from b");
}

}  // namespace
