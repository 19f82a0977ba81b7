// A dialog built on binding rows alone: each stored form read into its control
// and written back on OK, a value the control cannot show replaced and named,
// a row whose condition fails neither loaded nor stored, and one shown always
// but stored only while its store condition holds.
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

// Each Row names one binding in frmBound and indexes both kValid and gStored, so kRows (9) sizes
// those arrays; gShownAlways, gSwitch, gWhole, gHeld and gDerived are bound outside this table.
enum Row { kNumber, kAsStored, kText, kTicked, kTime, kBlankCode, kCode, kOwn, kWhen, kRows };
// Each entry is a value its row loads without being replaced, so a case that changes one row
// leaves the others silent and ui.boxes counts only that row's replacement.
const std::array<std::string, kRows> kValid = {"1", "1", "a", "0", "000000", "0", "0", "0", "kept"};
// The stored forms the bindings read at load and write on OK; SetUp and every case reset it to
// kValid before opening the dialog.
std::array<std::string, kRows> gStored;
// Condition of the onlyWhen row; while false that row is neither loaded nor stored.
bool gWhen = false;
std::string gShownAlways;
// Condition of the storedOnlyWhen row: the row always loads, but OK writes it back only while this
// is true.
bool gStoreWhen = false;
int16_t gSwitch = 0;
int16_t gWhole = 0;
int16_t gHeld = 0;         // a field held as a number
std::string gDerived;      // a field only written, from another control

// A dialog whose load and store both walk the same list from fields(), so each row is read into
// its control on open and written back in that order on OK.
class frmBound : public SetupDialog {
public:
    explicit frmBound(QWidget* parent = nullptr) : SetupDialog(parent) {
        setObjectName("frmBound");
        // The cases show this tag bounding the box to 1..250: a stored "999" shows as 250 and
        // "abc" as 1, each counted as replaced.
        txtNumber = makeNumericBox(this, "txtNumber", "3+[1][250]", QRect(10, 10, 80, 24));
        txtAsStored = makeNumericBox(this, "txtAsStored", "3+[1][250]", QRect(100, 10, 80, 24));
        txtText = makeTextBox(this, "txtText", 10, QRect(10, 40, 80, 24));
        chkTicked = makeCheckBox(this, "chkTicked", "Ticked", QRect(10, 70, 80, 24));
        tmTime = new TimeBox(this);
        cboOwn = new QComboBox(this);
        // Four entries, because the own row turns a stored n into index 3 - n; a stored "1" shows
        // "two".
        cboOwn->addItems({"zero", "one", "two", "three"});
        txtWhen = makeTextBox(this, "txtWhen", 10, QRect(10, 100, 80, 24));
        // A text no stored value uses, so the onlyWhen test can tell an unloaded control from a
        // loaded one.
        txtWhen->setText("untouched");
        txtShownAlways = makeTextBox(this, "txtShownAlways", 10, QRect(100, 100, 80, 24));
        chkSwitch = makeCheckBox(this, "chkSwitch", "Switch", QRect(100, 70, 80, 24));
        txtHeld = makeTextBox(this, "txtHeld", 10, QRect(100, 10, 80, 24));
        cmdOK = makeButton(this, "cmdOK", "&OK", QRect(10, 130, 80, 26));
        cmdCancel = makeButton(this, "cmdCancel", "&Cancel", QRect(100, 130, 80, 26));
        setButtons(cmdOK, cmdCancel);
    }
    NumericBox* txtNumber;
    NumericBox* txtAsStored;
    TextBox* txtText;
    QCheckBox* chkTicked;
    TimeBox* tmTime;
    QComboBox* cboOwn;
    TextBox* txtWhen;
    TextBox* txtShownAlways;
    QCheckBox* chkSwitch;
    TextBox* txtHeld;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    // -5 is none of the values the cases load, so a shown 0, 2, 3 or 300 can only come from
    // loading.
    int16_t BlankCode = -5;
    int16_t Code = -5;
    int16_t Whole = -5;

protected:
    // Built fresh on each call; loadValues and storeValues both call it, so both see the same rows
    // in the same order, and the lambdas capture this, so the list is valid only while the dialog
    // lives. The own row for gHeld stores an int16_t rather than text, and the gDerived row has no
    // loader, so its field is only written, from txtText, at store time.
    std::vector<FieldBinding> fields() {
        return {
            bindField(gStored[kNumber], StoredForm::Number, txtNumber).named("Number"),
            bindField(gStored[kAsStored], StoredForm::NumberAsStored, txtAsStored),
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
            bindField(gShownAlways, StoredForm::Text, txtShownAlways).storedOnlyWhen([] { return gStoreWhen; }),
            bindSwitch(gSwitch, chkSwitch),
            bindWhole(gWhole, Whole),
            bindOwn(
                gHeld, [this](int16_t stored) { txtHeld->setText(toQ(fnStr(stored))); },
                [this] { return fnCInt(fnVal(fromQ(txtHeld->text()))); }),
            bindOwn(gDerived, nullptr, [this] { return "from " + fromQ(txtText->text()); }),
        };
    }
    // Loads every row from the shared list; rows whose onlyWhen condition fails are skipped, as
    // the second test shows.
    bool loadValues() override {
        loadFields(fields());
        return true;
    }
    // Writes every row back through the same list; the storedOnlyWhen row is skipped here while
    // its condition is false.
    void storeValues() override { storeFields(fields()); }
};

class FieldBindings : public EditorWindowTest {
protected:
    // The globals outlive each test, so every one is reset here; startModel(1) gives the dialog a
    // model to open under.
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(1);
        gStored = kValid;
        gWhen = false;
        gShownAlways = "kept";
        gStoreWhen = false;
        gSwitch = 0;
        gWhole = 0;
        // A value no control holds at start, so the own-row test can see "7" arrive in txtHeld.
        gHeld = 7;
        // Left as "kept" so the own-row test can see that the write-only row leaves it alone at
        // load.
        gDerived = "kept";
    }
};

// One case per stored form: what the control shows after load, whether the value was replaced and
// reported, and the form OK writes back. For example a Ticked row stored as "5" shows ticked and
// writes "1", and a Time row stored as "0130" shows "00:01:30" and writes "000130".
TEST_F(FieldBindings, EachFormLoadsItsControlAndOkWritesItBack) {
    struct Case {
        Row row;
        std::string stored;
        std::string shown;  // what the control holds after Load
        bool replaced;
        std::string written;
    };
    // NumberAsStored shows " 25.50" exactly as stored but writes "25.50", where Number normalizes
    // to "25.5". BlankCode writes " 3" with a leading blank, and its out-of-range "9" shows 0 and
    // writes " 0". Code's rejected "x" becomes 2.
    const Case cases[] = {
        {kNumber, " 25.50", "25.5", false, "25.5"},
        {kNumber, "999", "250", true, "250"},
        {kNumber, "abc", "1", true, "1"},
        {kAsStored, " 25.50", " 25.50", false, "25.50"},
        {kAsStored, "999", "250", true, "250"},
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
    // gStored is reset for each case so that only c.row differs from the valid values.
    for (const Case& c : cases) {
        gStored = kValid;
        gStored[c.row] = c.stored;
        // Cleared before each open so the size check counts only the messages from this load.
        ui.boxes.clear();
        auto d = openDialog<frmBound>();
        ASSERT_TRUE(d) << c.stored;
        // Picks the reading that fits the row; kCode is the one row left for the final branch.
        const std::string shown = c.row == kNumber      ? fromQ(d->txtNumber->text())
                                  : c.row == kAsStored  ? fromQ(d->txtAsStored->text())
                                  : c.row == kText      ? fromQ(d->txtText->text())
                                  : c.row == kTicked    ? (d->chkTicked->isChecked() ? "ticked" : "clear")
                                  : c.row == kTime      ? fromQ(d->tmTime->text())
                                  : c.row == kBlankCode ? fnStr(d->BlankCode)
                                  : c.row == kOwn       ? fromQ(d->cboOwn->currentText())
                                                        : fnStr(d->Code);
        EXPECT_EQ(shown, c.shown) << c.stored;
        EXPECT_EQ(d->replacedAtLoad(), c.replaced) << c.stored;
        // One message per replaced value, and none when the value loads as stored.
        EXPECT_EQ(ui.boxes.size(), c.replaced ? 1u : 0u) << c.stored;
        // Runs storeValues, which is what writes gStored[c.row].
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
        // While the condition fails the control keeps its constructor text "untouched".
        EXPECT_EQ(fromQ(d->txtWhen->text()), when ? "kept" : "untouched");
        d->txtWhen->setText("edited");
        d->acceptClick();
        // The edit reaches storage only while gWhen holds; otherwise the stored "kept" survives
        // OK.
        EXPECT_EQ(gStored[kWhen], when ? "edited" : "kept");
    }
}

TEST_F(FieldBindings, ARowWithAStoreConditionLoadsAlwaysAndStoresOnlyWhileItHolds) {
    for (bool store : {false, true}) {
        gStoreWhen = store;
        gShownAlways = "kept";
        auto d = openDialog<frmBound>();
        ASSERT_TRUE(d);
        // Loaded whether or not gStoreWhen holds.
        EXPECT_EQ(fromQ(d->txtShownAlways->text()), "kept");
        d->txtShownAlways->setText("edited");
        d->acceptClick();
        EXPECT_EQ(gShownAlways, store ? "edited" : "kept");
    }
}

// A switch loads ticked for any nonzero value, including -1 and 5, and OK stores 1 when ticked and
// 0 when clear.
TEST_F(FieldBindings, ASwitchKeptAsANumberTicksWhenNotZeroAndStoresOneOrZero) {
    const struct {
        int16_t stored;
        bool ticked;
        int16_t written;
    } cases[] = {{0, false, 0}, {1, true, 1}, {-1, true, 1}, {5, true, 1}};
    for (const auto& c : cases) {
        gSwitch = c.stored;
        auto d = openDialog<frmBound>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->chkSwitch->isChecked(), c.ticked) << c.stored;
        d->acceptClick();
        EXPECT_EQ(gSwitch, c.written) << c.stored;
    }
}

// No control is involved: the value goes into the member Whole at load, the test edits the member
// directly, and OK copies the edited -2 back.
TEST_F(FieldBindings, AWholeNumberFieldTravelsThroughItsWorkingCopy) {
    gWhole = 300;
    auto d = openDialog<frmBound>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Whole, 300);
    d->Whole = -2;
    d->acceptClick();
    EXPECT_EQ(gWhole, -2);
}

TEST_F(FieldBindings, AnOwnRowHoldsItsFieldInItsOwnTypeOrOnlyWritesIt) {
    auto d = openDialog<frmBound>();
    ASSERT_TRUE(d);
    // The stored int16_t 7 becomes the text "7" through fnStr.
    EXPECT_EQ(fromQ(d->txtHeld->text()), "7");
    EXPECT_EQ(gDerived, "kept") << "nothing to show at Load";
    d->txtHeld->setText("12");
    d->txtText->setText("b");
    d->acceptClick();
    // The text "12" goes through fnVal and fnCInt to reach the int16_t field.
    EXPECT_EQ(gHeld, 12);
    // Written at store time from txtText's edited text "b".
    EXPECT_EQ(gDerived, "from b");
}

}  // namespace
