/*
 * Edits the indicator settings through a working copy, Indicators, of gSetup.Indicators.
 * fields(writer) builds one binding table whose rows are gated by who is writing: Load reads every
 * row, leaving a page saves that page's rows, a change to a unit control writes the shared unit
 * rows at once, and OK assigns the copy back. loadValues reads the record row first, then the page
 * rows, then the two pressure lists, and finally pushes the unit controls into the copy.
 * applyConditions hides controls and pages on models 1 and 5, and hidden pages keep their indices.
 */
#include "editors/system/frmSetup_Indicators.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>

#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

// Tab captions by page index. The decimals row also uses them in its replacement message, such as
// "Decimal places (0-3), Total".
const char* const kPageCaptions[frmSetup_Indicators::kPageCount] = {"Total", "Dens", "Rate", "Temp", "Press", "Units"};
const char* const kUnitCaptions[5] = {"Unit label", "Density unit", "Unit label", "Temperature unit", "Pressure scale"};
const char* const kRateCaptions[4] = {"/ sec", "/ min", "/ hr", "/ day"};
const char* const kTempCaptions[2] = {"\xB0 C ( Celsius )", "\xB0 F ( Fahrenheit )"};
// The page of each default box (density, temperature, pressure).
const int kDefaultPage[3] = {1, 3, 4};

// The models whose indicators have no pressure page and fewer fields.
bool shortIndicatorModel() { return gModelNumber == 1 || gModelNumber == 5; }

// What models 1 and 5 hide; the rows marked ZR1LE only with that template
// variant.
struct HiddenControl {
    const char* name;
    bool zr1leOnly;
};
// Each name must be an object name that the constructor sets, since applyConditions finds every
// entry by name with findChild. Defaults 0 and 1 are the density and temperature defaults.
const HiddenControl kHiddenControls[] = {
    {"lblDefault(0)", false},     {"txtDefault(0)", false},     {"lblDefault(1)", false},
    {"txtDefault(1)", false},     {"lblDescriptor(5)", false},  {"txtDescriptor(5)", false},
    {"lblPressureUnits", false},  {"cboPressureUnits", false},  {"lblPressureScale", false},
    {"cboPressureScale", false},  {"txtMassUnit", true},        {"lblMassUnit", true},
    {"Panel3D1", true},
};
struct HiddenPage {
    int page;
    bool zr1leOnly;
};
// The pressure page is hidden on both short models; the density and temperature pages are hidden
// only with ZR1LE.
const HiddenPage kHiddenPages[] = {{4, false}, {1, true}, {3, true}};
struct Caption {
    const char* name;
    const char* text;
};
// Relabels the rate page's first descriptor and its unit label on short models.
const Caption kCaptions[] = {{"lblDescriptor(2)", "Descriptor"}, {"lblUnit(2)", "Unit label"}};

// Whether a page's tab is on show on this model.
bool pageShown(int page) {
    // Only short models hide pages. For page 1 on model 1 with ZR1LE off, no entry matches, so the
    // page counts as shown.
    if (!shortIndicatorModel()) return true;
    for (const auto& p : kHiddenPages)
        if (p.page == page && (!p.zr1leOnly || gTemplateZR1LE)) return false;
    return true;
}

// Reads a decimals box as a 16-bit count; text that fnCInt flags as overflowing gives 0.
int16_t boxNumber(const NumericBox* box) {
    bool overflow = false;
    const int16_t v = fnCInt(fnVal(fromQ(box->text())), &overflow);
    return overflow ? 0 : v;
}

// Returns the index of the first checked option; with none checked, the control reads as choice 0.
template <std::size_t N>
int16_t checkedOption(const std::array<QRadioButton*, N>& options) {
    for (std::size_t i = 0; i < N; ++i)
        if (options[i]->isChecked()) return static_cast<int16_t>(i);
    return 0;
}

} // namespace

frmSetup_Indicators::frmSetup_Indicators(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_Indicators");
    setWindowTitle("Setup Indicators");
    setFixedSize(420, 336);

    Tab1 = new QTabWidget(this);
    Tab1->setObjectName("Tab1");
    Tab1->setGeometry(8, 8, 404, 250);
    // Pages are created without a parent, and addTab makes the tab widget their parent, so page[p]
    // is also tab index p.
    for (int p = 0; p < kPageCount; ++p) {
        page[p] = new QWidget;
        page[p]->setObjectName(arrayName("page", p));
        Tab1->addTab(page[p], kPageCaptions[p]);
    }

    const int labelX = 12, labelW = 160, boxX = 176;
    // Pages 0 to 4 share one layout with rows 32 pixels apart; the Units page gets none of these
    // controls.
    for (int i = 0; i < 5; ++i) {
        QWidget* pg = page[i];
        lblUnit[i] = makeLabel(pg, arrayName("lblUnit", i), kUnitCaptions[i], QRect(labelX, 14, labelW, 20));
        txtUnitLabel[i] = makeTextBox(pg, arrayName("txtUnitLabel", i), 20, QRect(boxX, 12, 150, 24));
        // The unit label only shows the copy's label, which Tab1_Click sets when its page comes
        // up.
        txtUnitLabel[i]->setReadOnly(true);
        ignoreChanges(txtUnitLabel[i]);
        lblDescriptor[i] = makeLabel(pg, arrayName("lblDescriptor", i), i == 2 ? "CorVol Mass Flow Desc." : "Descriptor",
                                     QRect(labelX, 46, labelW, 20));
        txtDescriptor[i] = makeTextBox(pg, arrayName("txtDescriptor", i), 5, QRect(boxX, 44, 70, 24));
        lblDecPlaces[i] = makeLabel(pg, arrayName("lblDecPlaces", i),
                                    i == 1 ? "Decimal places (0-6)" : "Decimal places (0-3)", QRect(labelX, 78, labelW, 20));
        nDecPlaces[i] = makeNumericBox(pg, arrayName("nDecPlaces", i), "1+", QRect(boxX, 76, 40, 24));
        // Page 1 (Dens) allows 0 to 6 decimals and the others 0 to 3, matching the label captions.
        nDecPlaces_UpDn[i] = new UpDown(pg, nDecPlaces[i], 0, i == 1 ? 6 : 3);
        nDecPlaces_UpDn[i]->placeBesideBuddy();
    }
    for (int d = 0; d < 3; ++d) {
        QWidget* pg = page[kDefaultPage[d]];
        lblDefault[d] = makeLabel(pg, arrayName("lblDefault", d), "Default Value", QRect(labelX, 110, labelW, 20));
        txtDefault[d] = makeTextBox(pg, arrayName("txtDefault", d), 20, QRect(boxX, 108, 150, 24));
    }
    QWidget* rate = page[2];
    // The second rate descriptor takes the row at y 110 that the default value fills on pages 1, 3
    // and 4.
    lblDescriptor[5] = makeLabel(rate, arrayName("lblDescriptor", 5), "UncorVol Flow Desc.", QRect(labelX, 110, labelW, 20));
    txtDescriptor[5] = makeTextBox(rate, arrayName("txtDescriptor", 5), 5, QRect(boxX, 108, 70, 24));
    lblRateAvg = makeLabel(rate, "lblRateAvg", "Rate averaging", QRect(labelX, 142, labelW, 20));
    nRateAvg = makeNumericBox(rate, "nRateAvg", "2+", QRect(boxX, 140, 40, 24));
    // Two characters cover the spin's range of 0 to 99.
    nRateAvg->setMaxLength(2);
    nRateAvg_UpDn = new UpDown(rate, nRateAvg, 0, 99);
    nRateAvg_UpDn->placeBesideBuddy();
    Label3 = makeLabel(rate, "Label3", "Quick percent change", QRect(labelX, 174, labelW, 20));
    nQuickPctChg = makeNumericBox(rate, "nQuickPctChg", "2+", QRect(boxX, 172, 40, 24));
    nQuickPctChg->setMaxLength(2);
    nQuickPctChg_UpDn = new UpDown(rate, nQuickPctChg, 1, 99);
    nQuickPctChg_UpDn->placeBesideBuddy();
    Label4 = makeLabel(rate, "Label4", "%", QRect(boxX + 62, 174, 20, 20));

    QWidget* units = page[kUnitsPage];
    Panel3D2 = new QGroupBox("Time Base", units);
    Panel3D2->setObjectName("Panel3D2");
    Panel3D2->setGeometry(8, 8, 112, 130);
    for (int i = 0; i < 4; ++i) {
        optRateTB[i] = new QRadioButton(kRateCaptions[i], Panel3D2);
        optRateTB[i]->setObjectName(arrayName("optRateTB", i));
        optRateTB[i]->setGeometry(12, 24 + i * 25, 90, 22);
        // Each unit control writes the copy as soon as it changes, through unitMemberChanged,
        // unlike the page fields, which wait until their page is left.
        connect(optRateTB[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) unitMemberChanged();
        });
    }
    Panel3D1 = new QGroupBox("Temperature Unit", units);
    Panel3D1->setObjectName("Panel3D1");
    Panel3D1->setGeometry(128, 8, 256, 72);
    for (int i = 0; i < 2; ++i) {
        optTempScale[i] = new QRadioButton(toQ(kTempCaptions[i]), Panel3D1);
        optTempScale[i]->setObjectName(arrayName("optTempScale", i));
        optTempScale[i]->setGeometry(12, 22 + i * 24, 220, 22);
        connect(optTempScale[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) unitMemberChanged();
        });
    }
    Panel3D3 = new QGroupBox(units);
    Panel3D3->setObjectName("Panel3D3");
    Panel3D3->setGeometry(128, 84, 256, 130);
    // The pressure lists go last: the scale is never shown, and models 1
    // and 5 show neither.
    lblPressureUnits = makeLabel(Panel3D3, "lblPressureUnits", "Pressure unit", QRect(10, 72, 110, 20));
    cboPressureUnits = new QComboBox(Panel3D3);
    cboPressureUnits->setObjectName("cboPressureUnits");
    cboPressureUnits->setGeometry(124, 70, 120, 24);
    lblPressureScale = makeLabel(Panel3D3, "lblPressureScale", "Pressure scale", QRect(10, 102, 110, 20));
    cboPressureScale = new QComboBox(Panel3D3);
    cboPressureScale->setObjectName("cboPressureScale");
    cboPressureScale->setGeometry(124, 100, 120, 24);
    lblVolumeUnit = makeLabel(Panel3D3, "lblVolumeUnit", "Volume unit", QRect(10, 12, 110, 20));
    txtVolumeUnit = makeTextBox(Panel3D3, "txtVolumeUnit", 3, QRect(124, 10, 60, 24));
    lblMassUnit = makeLabel(Panel3D3, "lblMassUnit", "Mass unit", QRect(10, 42, 110, 20));
    txtMassUnit = makeTextBox(Panel3D3, "txtMassUnit", 3, QRect(124, 40, 60, 24));
    // Index -1 means no entry is current, as while a list is emptied; it is not a change of
    // choice, so it is skipped.
    for (QComboBox* list : {cboPressureUnits, cboPressureScale})
        connect(list, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i >= 0) unitMemberChanged();
        });
    for (TextBox* box : {txtVolumeUnit, txtMassUnit})
        connect(box, &QLineEdit::textChanged, this, [this] { unitMemberChanged(); });

    cmdOkay = makeButton(this, "cmdOkay", "OK", QRect(232, 266, 86, 28));
    cmdCancel = makeButton(this, "cmdCancel", "Cancel", QRect(326, 266, 86, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 302, 404, 28));

    setButtons(cmdOkay, cmdCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(pnlMiniHelp, "");
    setHelp(Tab1, "Setup the indicators");
    for (int i = 0; i < 6; ++i) setHelp(txtDescriptor[i], "Set the descriptor label for this unit");
    for (int i = 0; i < 5; ++i) {
        setHelp(txtUnitLabel[i], "View the label for this unit");
        setHelp(nDecPlaces[i], "Set the number of decimal places");
    }
    setHelp({nRateAvg, lblRateAvg}, "Set the averaging constant when viewing rate");
    setHelp({nQuickPctChg, Label3}, "Set the % change in rate which will bypass the avg constant");
    setHelp(Panel3D2, "Set the time base for rate here");
    setHelp(Panel3D1, "Set the Temperature unit here");
    setHelp({txtVolumeUnit, lblVolumeUnit}, "Set the volume unit here");
    setHelp({txtMassUnit, lblMassUnit}, "Set the mass unit here");

    // currentChanged reports only the new index, so shownPage_ holds the page being left and must
    // be read before it is overwritten.
    connect(Tab1, &QTabWidget::currentChanged, this, [this](int now) {
        const int previous = shownPage_;
        shownPage_ = now;
        Tab1_Click(previous);
    });
}

// ------------------------------------------------------------------ fields

std::vector<FieldBinding> frmSetup_Indicators::fields(int writer) {
    // by(list) yields a predicate fixed when the table is built: it is true for Load (kEveryField)
    // or when writer is in the list. For writer 2, the rate page, it passes descriptors 2 and 5,
    // decimals 2, the rate averaging and the quick percent change.
    const auto by = [writer](std::initializer_list<int> writers) -> std::function<bool()> {
        const bool travels =
            writer == kEveryField || std::find(writers.begin(), writers.end(), writer) != writers.end();
        return [travels] { return travels; };
    };
    const auto units = by({kUnitControls});
    // Every row after the first binds a member of the working copy, not of gSetup.
    IndicatorsRecord& copy = Indicators;
    std::vector<FieldBinding> rows;
    // The record row copies gSetup.Indicators into the copy on Load, and it assigns the copy back
    // whole only for kWholeRecord.
    rows.push_back(bindOwn(
                       gSetup.Indicators, [this](const IndicatorsRecord& stored) { Indicators = stored; },
                       [this] { return Indicators; })
                       .onlyWhen(by({kWholeRecord})));
    // The second rate descriptor is saved with the rate page and with its own.
    for (int i = 0; i < 6; ++i)
        rows.push_back(bindField(copy.gIndicatorDescriptor[i], StoredForm::Text, txtDescriptor[i])
                           .onlyWhen(i == 5 ? by({2, 5}) : by({i})));
    for (int i = 0; i < 5; ++i) {
        NumericBox* box = nDecPlaces[i];
        const UpDown* spin = nDecPlaces_UpDn[i];
        // Clamping applies only on a page the model shows. A stored 5 on Total (range 0 to 3)
        // shows 3 and is noted as replaced; on a hidden page the stored count is shown unchanged.
        rows.push_back(bindOwn(
                           copy.gIndicatorDecimals[i],
                           [this, box, spin, i](int16_t stored) {
                               // The spin's range is the field's: a count outside it shows the nearest end.
                               const int16_t shown = pageShown(i) ? static_cast<int16_t>(std::clamp<int>(
                                                                        stored, spin->minimum(), spin->maximum()))
                                                                  : stored;
                               box->setText(toQ(fnStr(shown)));
                               if (shown != stored)
                                   noteReplaced(fromQ(lblDecPlaces[i]->text()) + ", " + kPageCaptions[i],
                                                fnStr(stored), fnStr(shown));
                           },
                           [box] { return boxNumber(box); })
                           .onlyWhen(by({i})));
    }
    for (int d = 0; d < 3; ++d)
        rows.push_back(bindField(copy.gIndicatorDefault[d], StoredForm::Text, txtDefault[d])
                           .onlyWhen(by({kDefaultPage[d]})));
    // Each choice a control cannot show takes its first entry; one on show
    // is named in the message of the Load.
    const auto choice = [this](int16_t stored, int count, const char* name, bool shown) {
        // Hidden controls read silently: with two entries, a stored 7 gives 0 and a stored 1 stays
        // 1.
        if (shown) return storedChoice(fnStr(stored), count, name);
        return stored >= 0 && stored < count ? static_cast<int>(stored) : 0;
    };
    // On short models with ZR1LE, the temperature group is hidden, so its choice reads without a
    // message.
    const bool zr1le = shortIndicatorModel() && gTemplateZR1LE != 0;
    rows.push_back(bindOwn(
                       copy.gIndicatorTimebase,
                       [this, choice](int16_t stored) { optRateTB[choice(stored, 4, "Time Base", true)]->setChecked(true); },
                       [this] { return checkedOption(optRateTB); })
                       .onlyWhen(units));
    rows.push_back(bindOwn(
                       copy.gIndicatorTempUnits,
                       [this, choice, zr1le](int16_t stored) {
                           optTempScale[choice(stored, 2, "Temperature Unit", !zr1le)]->setChecked(true);
                       },
                       [this] { return checkedOption(optTempScale); })
                       .onlyWhen(units));
    rows.push_back(bindField(copy.gUnitLabelVol, StoredForm::Text, txtVolumeUnit).onlyWhen(units));
    rows.push_back(bindField(copy.gUnitLabelMass, StoredForm::Text, txtMassUnit).onlyWhen(units));
    rows.push_back(bindField(copy.gRateAvg, StoredForm::Text, nRateAvg).namedBy(lblRateAvg).onlyWhen(by({2})));
    rows.push_back(bindField(copy.gQuickPctChg, StoredForm::Text, nQuickPctChg).namedBy(Label3).onlyWhen(by({2})));
    // The pressure lists are filled as they are read.
    const auto pressureList = [choice](QComboBox* list, const char* listName, ChoiceList names, bool shown) {
        return [list, listName, names, choice, shown](int16_t stored) {
            // The list is filled with its two names before the index is set, so the index has an
            // entry to point at.
            FillListFromArray(list, listName, names, 2);
            list->setCurrentIndex(choice(stored, 2, listName, shown));
        };
    };
    const auto listIndex = [](QComboBox* list) {
        return [list] { return static_cast<int16_t>(list->currentIndex()); };
    };
    // applyConditions hides the scale list on every model, so its choice is always read silently.
    rows.push_back(bindOwn(copy.gIndicatorPresScale, pressureList(cboPressureScale, "Pressure scale", gPsiBarNames, false),
                           listIndex(cboPressureScale))
                       .onlyWhen(units));
    // The pressure units are on show except on models 1 and 5.
    rows.push_back(bindOwn(copy.gIndicatorPresUnits,
                           pressureList(cboPressureUnits, "Pressure units", gAbsGaugeNames, !shortIndicatorModel()),
                           listIndex(cboPressureUnits))
                       .onlyWhen(units));
    return rows;
}

// ------------------------------------------------------------------ Load

bool frmSetup_Indicators::loadValues() {
    const std::vector<FieldBinding> rows = fields(kEveryField);
    // The table has 23 rows, so firstPressureList is 21: row 0 loads first, rows 1 to 20 next, and
    // rows 21 and 22 after the captions.
    const std::size_t firstPressureList = rows.size() - kPressureLists;
    // Row 0 must load first because every later row reads the copy it fills; fnBuildIndicatorText
    // then runs on the freshly copied record.
    loadFields(std::span(rows).first(1));
    fnBuildIndicatorText(Indicators);
    loadFields(std::span(rows).subspan(1, firstPressureList - 1));

    // Mass wins when both flags are set; with neither flag set, the captions read "Volume".
    const char* flowWord = IsFlagSet(FLAG_MASS) ? "Mass " : IsFlagSet(FLAG_CORR_VOLUME) ? "Corr vol " : "Volume ";
    lblUnit[2]->setText(QString(flowWord) + "flow unit");
    lblUnit[0]->setText(QString(flowWord) + "total unit");

    loadFields(std::span(rows).subspan(firstPressureList));
    // The copy follows the unit controls: a choice shown as its first entry
    // is kept as that entry.
    storeUnitControls();
    // Switching to Units emits currentChanged unless Units is already current, and Tab1_Click then
    // runs for the page being left.
    Tab1->setCurrentIndex(kUnitsPage);
    return true;
}

void frmSetup_Indicators::applyConditions() {
    // The pressure scale is hidden on every model.
    lblPressureScale->hide();
    cboPressureScale->hide();
    if (!shortIndicatorModel()) return;
    const bool zr1le = gTemplateZR1LE != 0;
    for (const auto& h : kHiddenControls)
        if (!h.zr1leOnly || zr1le) findChild<QWidget*>(h.name)->hide();
    for (const auto& c : kCaptions) findChild<QLabel*>(c.name)->setText(c.text);
    // Hidden pages keep their indices, so page numbers mean the same on every model.
    for (const auto& p : kHiddenPages)
        if (!p.zr1leOnly || zr1le) Tab1->setTabVisible(p.page, false);
}

// ------------------------------------------------------------------ pages

void frmSetup_Indicators::SaveIndicatorTab(int pageIndex) {
    // Only page numbers 0 to 5 pass, so kUnitControls and kWholeRecord are never saved through
    // here. Page 5 writes only the second rate descriptor, since the unit rows answer to
    // kUnitControls.
    if (pageIndex < 0 || pageIndex >= kPageCount) return;
    storeFields(fields(pageIndex));
}

void frmSetup_Indicators::Tab1_Click(int previousTab) {
    // A real tab's index is always below kPageCount, and the page left is saved only when the
    // dialog has changes.
    if (previousTab < kPageCount && DialogChanged) SaveIndicatorTab(previousTab);
    const int now = Tab1->currentIndex();
    if (now >= 0 && now < 5) {
        // The label comes from the copy, so it reflects unit edits already written there.
        std::string text = Indicators.gIndicatorUnitLabel[static_cast<std::size_t>(now)];
        // On the pressure page, a nonzero gIndicatorPresUnits appends "g" and zero appends "a".
        if (now == 4) text += Indicators.gIndicatorPresUnits ? "g" : "a";
        txtUnitLabel[now]->setText(toQ(text));
    }
    if (now == 2 && !shortIndicatorModel()) {
        // The first rate descriptor is enabled only with the mass or corrected volume flag; on
        // short models its state is left as it is.
        const bool computed = IsFlagSet(FLAG_MASS) || IsFlagSet(FLAG_CORR_VOLUME);
        lblDescriptor[2]->setEnabled(computed);
        txtDescriptor[2]->setEnabled(computed);
    }
}

void frmSetup_Indicators::storeUnitControls() {
    // The unit rows are written before the text is rebuilt, so fnBuildIndicatorText sees the new
    // units.
    storeFields(fields(kUnitControls));
    fnBuildIndicatorText(Indicators);
}

void frmSetup_Indicators::unitMemberChanged() {
    // While Load fills the unit controls one by one, the copy is written once
    // they all show their values.
    if (LoadingForm) return;
    storeUnitControls();
    markChanged();
}

// ------------------------------------------------------------------ OK

void frmSetup_Indicators::storeValues() {
    // A descriptor is never stored empty: it gets one blank, which counts as
    // an edit.
    for (TextBox* box : txtDescriptor)
        if (box->text().isEmpty()) box->setText(" ");
    // If Load replaced values, all six pages are saved. Otherwise a changed dialog saves only the
    // current page, the others having been saved as they were left. With neither, nothing is
    // written and gSetup.Indicators keeps its value.
    if (replacedAtLoad()) {
        // What Load could not show is stored as shown, on whichever page, edited or not.
        for (int p = 0; p < kPageCount; ++p) SaveIndicatorTab(p);
    } else if (DialogChanged) {
        SaveIndicatorTab(Tab1->currentIndex());
    } else {
        return;
    }
    // The copy, now holding the pages and the unit controls, replaces gSetup.Indicators in one
    // assignment.
    storeFields(fields(kWholeRecord));
}
