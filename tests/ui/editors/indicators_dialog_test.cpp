// The indicators editor offscreen: the working copy, pages saved when left,
// the models without a pressure page and the ZR1LE variant.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/UpDown.h"
#include "editors/system/frmSetup_Indicators.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

class IndicatorsDialog : public EditorModelTest {
protected:
    void prepare() override {
        auto& r = gSetup.Indicators;
        // Six descriptors, indexes 0 to 5; the empty-descriptor test clears index 0 and index 5
        // ("UNCR").
        r.gIndicatorDescriptor = {"TOT", "DENS", "RATE", "TEMP", "PRES", "UNCR"};
        r.gIndicatorDecimals = {2, 3, 1, 1, 2, 0};
        // Only three defaults are given; the page test edits default 0 and expects "1.0" back
        // after Cancel.
        r.gIndicatorDefault = {"1.0", "20", "14.7"};
        // The time base is stored as 2 so that clicking optRateTB[1] in the unit test shows up as
        // a change to 1.
        r.gIndicatorTimebase = 2;
        r.gIndicatorTempUnits = 1;
        r.gUnitLabelVol = "gal";
        r.gUnitLabelMass = "lb";
        // Pressure units 0 is what makes page 4 read "psia" in the pressure test.
        r.gIndicatorPresUnits = 0;
        r.gIndicatorPresScale = 0;
        r.gRateAvg = "5";
        r.gQuickPctChg = "10";
        // Mass stays off for every model instance; the layout tests set their own flags instead.
        ClearFlag(FLAG_MASS);
    }
    // Replaces the whole content through real key events: select all, Backspace removes the
    // selection, then the keys are typed. An empty text leaves the box empty, which is how the
    // page test checks that an empty decimals box stores 0.
    static void type(QLineEdit* box, const char* text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
};

// Showing pages, going back to page 0 and pressing OK must leave DialogChanged at 0, the record
// equal to the copy taken before opening, and the setup-changed flag off.
TEST_P(IndicatorsDialog, OkWithoutEditLeavesTheSetupAlone) {
    const IndicatorsRecord before = gSetup.Indicators;
    auto d = openDialog<frmSetup_Indicators>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Setup Indicators");
    // The dialog opens on kUnitsPage, not on page 0.
    EXPECT_EQ(d->Tab1->currentIndex(), frmSetup_Indicators::kUnitsPage);
    // Pages 0 to 4 are chosen by index whether or not the model shows them.
    for (int p = 0; p < 5; ++p) d->Tab1->setCurrentIndex(p);  // showing pages is no edit
    d->Tab1->setCurrentIndex(0);
    EXPECT_EQ(d->DialogChanged, 0);
    d->cmdOkay_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSetup.Indicators, before);
    EXPECT_FALSE(fnSetupChanged());
}

// No page is chosen here, so the dialog is still on its opening page when OK is pressed.
// Descriptor 5 comes back as one blank, descriptor 0 stays empty, an untouched descriptor keeps
// its text, and the setup counts as changed.
TEST_P(IndicatorsDialog, EmptyDescriptorsBecomeABlankOnlyOnThePageInFront) {
    gSetup.Indicators.gIndicatorDescriptor[5] = "";
    gSetup.Indicators.gIndicatorDescriptor[0] = "";
    auto d = openDialog<frmSetup_Indicators>();
    d->cmdOkay_Click();
    EXPECT_TRUE(fnSetupChanged());
    EXPECT_EQ(gSetup.Indicators.gIndicatorDescriptor[5], " ");
    EXPECT_EQ(gSetup.Indicators.gIndicatorDescriptor[0], "") << "page 0 was not in front";
    EXPECT_EQ(gSetup.Indicators.gIndicatorDescriptor[3], "TEMP");
}

// The same edits run twice: first they are cancelled, then confirmed. start(GetParam()) begins
// each round afresh. Page 1's edits are stored when page 1 is left by switching to page 0. Page
// 0's edit is stored by OK because page 0 is in front. Cancel discards both.
TEST_P(IndicatorsDialog, APageLeftIsKeptOnlyByOk) {
    for (bool ok : {false, true}) {
        start(GetParam());
        auto d = openDialog<frmSetup_Indicators>();
        d->Tab1->setCurrentIndex(1);
        type(d->txtDefault[0], "0.99");
        type(d->nDecPlaces[1], "");
        d->Tab1->setCurrentIndex(0);
        type(d->txtDescriptor[0], "NET");
        if (!ok) {
            d->cmdCancel_Click();
            EXPECT_EQ(gSetup.Indicators.gIndicatorDefault[0], "1.0");
            EXPECT_FALSE(fnSetupChanged());
            continue;
        }
        d->cmdOkay_Click();
        EXPECT_EQ(gSetup.Indicators.gIndicatorDefault[0], "0.99");
        EXPECT_EQ(gSetup.Indicators.gIndicatorDecimals[1], 0) << "an empty box stores 0";
        EXPECT_EQ(gSetup.Indicators.gIndicatorDescriptor[0], "NET") << "the page in front";
        EXPECT_TRUE(fnSetupChanged());
        // ui.boxes collects the message boxes shown; a confirmed valid edit shows none.
        EXPECT_FALSE(ui.boxes.size()) << "no messages";
    }
}

// A time-base click sets DialogChanged to -1 at once. Each page's unit text is rebuilt from the
// current choices when that page is shown. Page 2 combines the volume unit with time base 1 ("bbl
// /min"). Page 3 follows temperature scale 0. Page 1 is mass over volume ("lb / bbl").
TEST_P(IndicatorsDialog, UnitChoicesRebuildThePageTexts) {
    auto d = openDialog<frmSetup_Indicators>();
    d->optRateTB[1]->click();
    EXPECT_EQ(d->DialogChanged, -1);
    type(d->txtVolumeUnit, "bbl");
    d->optTempScale[0]->click();
    d->Tab1->setCurrentIndex(2);
    EXPECT_EQ(d->txtUnitLabel[2]->text(), "bbl /min");
    d->Tab1->setCurrentIndex(3);
    // The expected temperature label is built through toQ, the same conversion the dialog's texts
    // go through.
    EXPECT_EQ(d->txtUnitLabel[3]->text(), toQ("\xB0" "C"));
    d->Tab1->setCurrentIndex(1);
    EXPECT_EQ(d->txtUnitLabel[1]->text(), "lb / bbl");
    d->cmdOkay_Click();
    EXPECT_EQ(gSetup.Indicators.gIndicatorTimebase, 1);
    EXPECT_EQ(gSetup.Indicators.gUnitLabelVol, "bbl");
    EXPECT_EQ(gSetup.Indicators.gIndicatorTempUnits, 0);
}

// Each case stores one value in all four unit choices, then edits only page 0. OK writes the
// choices as the dialog shows them. A stored 1 is kept, while the out-of-range 7 and -1 come back
// as 0. The volume label and rate average are not touched.
TEST_P(IndicatorsDialog, UnitChoicesAreKeptAsShownWhenAnotherPageIsEdited) {
    struct Case {
        int16_t stored, written;
    } const cases[] = {{1, 1}, {7, 0}, {-1, 0}};
    for (const Case& c : cases) {
        start(GetParam());
        auto& r = gSetup.Indicators;
        // The chained assignment gives all four choices the same stored value.
        r.gIndicatorTimebase = r.gIndicatorTempUnits = r.gIndicatorPresScale = r.gIndicatorPresUnits = c.stored;
        auto d = openDialog<frmSetup_Indicators>();
        d->Tab1->setCurrentIndex(0);
        type(d->txtDescriptor[0], "NET");
        d->cmdOkay_Click();
        EXPECT_EQ(r.gIndicatorDescriptor[0], "NET");
        EXPECT_EQ(r.gIndicatorTimebase, c.written) << c.stored;
        EXPECT_EQ(r.gIndicatorTempUnits, c.written) << c.stored;
        EXPECT_EQ(r.gIndicatorPresScale, c.written) << c.stored;
        EXPECT_EQ(r.gIndicatorPresUnits, c.written) << c.stored;
        EXPECT_EQ(r.gUnitLabelVol, "gal");
        EXPECT_EQ(r.gRateAvg, "5");
    }
}

// Models 1 and 5 hide page 4 (see the layout table). Page 4 reads "psia" for pressure units 0.
// Choosing index 1 in page 5's combo turns it into "psig" the next time page 4 is shown. The scale
// combo stays hidden.
TEST_P(IndicatorsDialog, PressureReferenceFollowsTheUnitText) {
    if (GetParam() == 1 || GetParam() == 5) GTEST_SKIP() << "no pressure page";
    auto d = openDialog<frmSetup_Indicators>();
    d->Tab1->setCurrentIndex(4);
    EXPECT_EQ(d->txtUnitLabel[4]->text(), "psia");
    d->Tab1->setCurrentIndex(5);
    d->cboPressureUnits->setCurrentIndex(1);
    d->Tab1->setCurrentIndex(4);
    EXPECT_EQ(d->txtUnitLabel[4]->text(), "psig");
    EXPECT_FALSE(d->cboPressureScale->isVisible());
}

// Decimal places are capped per indicator: 3 for indicator 0 and 6 for indicator 1. Five steps up
// from the stored 2 therefore stop at 3, and OK stores 3.
TEST_P(IndicatorsDialog, FieldsAndSpinRanges) {
    auto d = openDialog<frmSetup_Indicators>();
    EXPECT_EQ(d->nDecPlaces[0]->tag(), "1+");
    EXPECT_EQ(d->nRateAvg->tag(), "2+");
    EXPECT_EQ(d->nQuickPctChg->tag(), "2+");
    EXPECT_EQ(d->nDecPlaces_UpDn[1]->maximum(), 6);
    EXPECT_EQ(d->nDecPlaces_UpDn[0]->maximum(), 3);
    EXPECT_EQ(d->nQuickPctChg_UpDn->minimum(), 1);
    EXPECT_EQ(d->nRateAvg_UpDn->maximum(), 99);
    EXPECT_EQ(d->txtDescriptor[0]->typingLimit(), 5);
    EXPECT_EQ(d->txtDefault[0]->typingLimit(), 20);
    EXPECT_EQ(d->txtMassUnit->typingLimit(), 3);
    d->Tab1->setCurrentIndex(0);
    for (int i = 0; i < 5; ++i) d->nDecPlaces_UpDn[0]->step(1);
    EXPECT_EQ(d->nDecPlaces[0]->text(), "3");
    d->cmdOkay_Click();
    EXPECT_EQ(gSetup.Indicators.gIndicatorDecimals[0], 3);
}

// Hovering sets the mini-help line from the widget under the mouse. Moving over the dialog itself
// empties the line.
TEST_P(IndicatorsDialog, HelpSentences) {
    auto d = openDialog<frmSetup_Indicators>();
    hover(d->Panel3D2);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Set the time base for rate here");
    hover(d->txtVolumeUnit);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Set the volume unit here");
    mouseMoveOver(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
}

// Every TEST_P above runs once per model 1 to 5, with GetParam() as the model number.
INSTANTIATE_TEST_SUITE_P(Models, IndicatorsDialog, ::testing::Values(1, 2, 3, 4, 5));

// ------------------------------------------------------------------ per model

class IndicatorsLayout : public EditorWindowTest {};

// Lists the indexes of the tabs that isTabVisible reports, in order. Hidden tabs still count in
// count(), which stays 6 for every case.
std::vector<int> visiblePages(const QTabWidget* tabs) {
    std::vector<int> v;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) v.push_back(i);
    return v;
}

// For each model and variant, the test checks which pages are shown and which fields each page
// shows. All six tabs always exist; the ZR1LE variant keeps only pages 0, 2 and 5.
// isVisibleTo(page) is used for fields on pages that are not in front, since isVisible would be
// false for them.
TEST_F(IndicatorsLayout, PagesAndFieldsByModelAndVariant) {
    struct Case {
        int model;
        const char* variant;
        std::vector<int> pages;
        bool defaultsShown, secondRateDescShown, pressureUnitsShown, massUnitShown, tempScaleShown;
        const char* rateDescCaption;
    } cases[] = {
        {1, "", {0, 1, 2, 3, 5}, false, false, false, true, true, "Descriptor"},
        {5, "", {0, 1, 2, 3, 5}, false, false, false, true, true, "Descriptor"},
        {5, "TP-ZR1LE", {0, 2, 5}, false, false, false, false, false, "Descriptor"},
        {3, "", {0, 1, 2, 3, 4, 5}, true, true, true, true, true, "CorVol Mass Flow Desc."},
        {2, "", {0, 1, 2, 3, 4, 5}, true, true, true, true, true, "CorVol Mass Flow Desc."},
    };
    for (const auto& c : cases) {
        startModel(c.model, c.variant);
        auto d = openDialog<frmSetup_Indicators>();
        const std::string what = std::to_string(c.model) + c.variant;
        EXPECT_EQ(visiblePages(d->Tab1), c.pages) << what;
        EXPECT_EQ(d->Tab1->count(), 6) << what;
        EXPECT_EQ(d->txtDefault[0]->isVisibleTo(d->page[1]), c.defaultsShown) << what;
        EXPECT_EQ(d->txtDefault[1]->isVisibleTo(d->page[3]), c.defaultsShown) << what;
        EXPECT_EQ(d->txtDescriptor[5]->isVisibleTo(d->page[2]), c.secondRateDescShown) << what;
        EXPECT_EQ(d->cboPressureUnits->isVisible(), c.pressureUnitsShown) << what;
        EXPECT_FALSE(d->cboPressureScale->isVisible()) << what;
        EXPECT_EQ(d->txtMassUnit->isVisible(), c.massUnitShown) << what;
        EXPECT_EQ(d->Panel3D1->isVisible(), c.tempScaleShown) << what;
        EXPECT_EQ(d->lblDescriptor[2]->text(), c.rateDescCaption) << what;
        d->cmdCancel_Click();
        // All state is reset before the next case's startModel.
        plat::resetAllState();
    }
}

// With mass off on model 2, the rate descriptor and its label are enabled only when corrected
// volume is on. The unit caption also switches between "Corr vol flow unit" and "Volume flow
// unit".
TEST_F(IndicatorsLayout, RateDescriptorDisabledWithoutMassOrCorrectedVolume) {
    startModel(2);
    for (bool computed : {false, true}) {
        SetFlagTo(FLAG_MASS, 0);
        SetFlagTo(FLAG_CORR_VOLUME, computed ? 1 : 0);
        auto d = openDialog<frmSetup_Indicators>();
        d->Tab1->setCurrentIndex(2);
        EXPECT_EQ(d->txtDescriptor[2]->isEnabled(), computed);
        EXPECT_EQ(d->lblDescriptor[2]->isEnabled(), computed);
        EXPECT_EQ(d->lblUnit[2]->text(), computed ? "Corr vol flow unit" : "Volume flow unit");
        d->cmdCancel_Click();
    }
}

} // namespace
