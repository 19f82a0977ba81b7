/*
 * Builds the system display dialog and adapts it to the model. Models 1, 3 and 5 get eight fixed
 * items with line buttons and no language. Model 2 gets a scrolling list over all display items,
 * with availability per item and two language options. Model 4 gets ten fixed pair boxes and three
 * languages. While the dialog is open the item states live in DisplayEntries; fields() binds them,
 * the damping, the decimal places and the language to gSetup for both load and store.
 * ShowDisplayRows paints the ten visible rows from DisplayEntries and writes the ticks back.
 */
#include "editors/system/frmSetup_SystemDisplay.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>
#include <cstdlib>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "kit/window_utils.h"
#include "editors/system/system_rules.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

// Design positions are in twips; 12 of them make a pixel here, which gives
// the captions of today's fonts the room the old ones had.
QRect tw(int left, int top, int width, int height) { return QRect(left / 12, top / 12, width / 12, height / 12); }

// Captions of model 4's ten boxes, each a pair of values the display shows.
const char* const kPairCaptions[frmSetup_SystemDisplay::kRows] = {
    "Time / Date",           "Heat Flow / Total",       "Mass Flow / Total",      "Std. Vol Flow / Total",
    "Vol. Flow / Total",     "Temperature / Temp 2",    "Delta Temp. / Vol. Flow", "Temperature / Pressure",
    "Temperature / Density", "Density / Spec. Enthalpy"};

bool batchFamily() { return gModelNumber == 1 || gModelNumber == 3 || gModelNumber == 5; }

// Text that reads as a non-finite number gives 0. When fnCInt reports overflow only the sign is
// kept, as -1 or 1, so the result is never 0 in that case.
int16_t storedInteger(const std::string& stored) {
    bool overflow = false;
    const double v = fnVal(stored);
    const int16_t n = std::isfinite(v) ? fnCInt(v, &overflow) : 0;
    return overflow ? static_cast<int16_t>(v < 0 ? -1 : 1) : n;  // a huge number still counts as chosen
}

} // namespace

frmSetup_SystemDisplay::frmSetup_SystemDisplay(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_SystemDisplay");
    setWindowTitle("Setup / System / Display");
    // 8148 by 4440 twips becomes 679 by 370 pixels after the integer division.
    setFixedSize(8148 / 12, 4440 / 12);

    // tw(120, 120, 4575, 3015) gives x 10, y 10, width 381 and height 251, since the division
    // truncates.
    pnlDisplayList = makeGroupBox(this, "pnlDisplayList", "Display List", tw(120, 120, 4575, 3015));
    // Rows are 240 twips, or 20 pixels, apart; row 0's box and button start at y = 30 in the
    // group.
    for (int r = 0; r < kRows; ++r) {
        DisplayList[r] = makeCheckBox(pnlDisplayList, arrayName("DisplayList", r), kPairCaptions[r],
                                      tw(240, 360 + 240 * r, 2700, 255));
        cmdLinePos[r] = makeButton(pnlDisplayList, arrayName("cmdLinePos", r), "2nd Line",
                                   tw(3000, 360 + 240 * r, 840, 255));
        // A line button is not auto-default, so having focus does not make it the default button
        // for Enter. TabFocus keeps a mouse click from giving it focus.
        cmdLinePos[r]->setAutoDefault(false);
        cmdLinePos[r]->setFocusPolicy(Qt::TabFocus);
    }
    vscDispListScrollBar = new QScrollBar(Qt::Vertical, pnlDisplayList);
    vscDispListScrollBar->setObjectName("vscDispListScrollBar");
    vscDispListScrollBar->setGeometry(tw(4080, 360, 255, 2505));
    // The range is set only for model 2, in ArrangeDisplayForModel; each scroll value is a top row
    // passed to ShowDisplayRows.
    vscDispListScrollBar->setSingleStep(1);
    vscDispListScrollBar->setPageStep(5);

    pnlRQVItems = makeFrame(this, "pnlRQVItems", tw(4680, 120, 3255, 1695));
    lblDisplayDamping = makeLabel(pnlRQVItems, "lblDisplayDamping", "Display Damping:", tw(120, 480, 1755, 255));
    DispDamping = makeNumericBox(pnlRQVItems, "DispDamping", "2+[0][99]", tw(1920, 450, 480, 300));
    DispDamping_UpDn = new UpDown(pnlRQVItems, DispDamping, 0, 99, UpDown::Form::None);
    DispDamping_UpDn->placeBesideBuddy();
    lblMaxDecimal = makeLabel(pnlRQVItems, "lblMaxDecimal", "Maximum Decimal Pt.:", tw(120, 870, 1795, 255));
    MaxDecPt = makeNumericBox(pnlRQVItems, "MaxDecPt", "1+[0][4]", tw(1920, 840, 480, 300));
    MaxDecPt_UpDn = new UpDown(pnlRQVItems, MaxDecPt, 0, 4, UpDown::Form::None);
    MaxDecPt_UpDn->placeBesideBuddy();

    pnlLanguage = makeGroupBox(this, "pnlLanguage", "Language", tw(4680, 1800, 3255, 1335));
    const char* languages[3] = {"English", "Deutsch", "Francais"};
    for (int i = 0; i < 3; ++i)
        Language[i] =
            makeOption(pnlLanguage, arrayName("Language", i), languages[i], tw(960, 360 + 240 * i, 1815, 255));

    cmdOK = makeButton(this, "cmdOK", "&OK", tw(2070, 3315, 1545, 405));
    cmdCancel = makeButton(this, "cmdCancel", "&Cancel", tw(4065, 3315, 1545, 405));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", tw(120, 3840, 7875, 435));

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    frame.checkSetupOnOk = true;
    setHelp(pnlMiniHelp, "");
    for (QPushButton* b : cmdLinePos) setHelp(b, "Select the line number to display this item on");
    setHelp(DispDamping, "Enter display damping. Range 0 to 99");
    setHelp(lblDisplayDamping, "Assign a value to use in averaging process variables");
    setHelp(MaxDecPt, "Enter maximum decimal. Range 0 to 4");
    setHelp(lblMaxDecimal, "Assign the decimal precision to display");
    setHelp(pnlDisplayList, "Select the items to display when scrolling is enabled");
    setHelp(pnlLanguage, "Select the language of operation for the unit");

    for (int r = 0; r < kRows; ++r) {
        connect(DisplayList[r], &QAbstractButton::clicked, this, [this, r] { DisplayList_Click(r); });
        connect(cmdLinePos[r], &QAbstractButton::clicked, this, [this, r] { cmdLinePos_Click(r); });
    }
    for (int i = 0; i < 3; ++i)
        connect(Language[i], &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on) Language_Click(i);
        });
    connect(vscDispListScrollBar, &QScrollBar::valueChanged, this, [this](int v) { ShowDisplayRows(v); });
    connect(DispDamping, &QLineEdit::textChanged, this, [this] { DispDamping_Change(); });
}

// ------------------------------------------------------------------ layout

void frmSetup_SystemDisplay::arrangeLayout() { ArrangeDisplayForModel(); }

void frmSetup_SystemDisplay::ArrangeDisplayForModel() {
    if (batchFamily()) {
        SetEnabledVisible(false, pnlLanguage);
        // OK moves to half its own height below the display list: with the list at y 10 and height
        // 251 and OK 33 high, 10 + 251 + 16.5 = 277.5 rounds to 278.
        cmdOK->move(cmdOK->x(), static_cast<int>(std::nearbyint(pnlDisplayList->y() + pnlDisplayList->height() +
                                                                cmdOK->height() / 2.0)));
        PlaceControlBeside(this, cmdOK, cmdCancel);
        CenterOnMainForm(this);
        // Only the first eight rows hold batch items; rows 8 and 9 lose their box and line button.
        for (int r = 0; r < 8; ++r) SetEnabledVisible(true, cmdLinePos[r]);
        SetEnabledVisible(false, DisplayList[8]);
        SetEnabledVisible(false, DisplayList[9]);
        // Rows without an item have no line to choose.
        for (int r = 8; r < kRows; ++r) SetEnabledVisible(false, cmdLinePos[r]);
        for (int r = 0; r < 8; ++r) CopyControlBounds(DisplayList[r], DisplayList[r + 1]);
        for (int r = 0; r < 8; ++r) CopyControlBounds(cmdLinePos[r], cmdLinePos[r + 1]);
        // The batch captions replace the pair captions set in the constructor.
        for (int r = 0; r < 8; ++r) DisplayList[r]->setText(toQ(gBatchItemNames[r]));
        SetEnabledVisible(false, vscDispListScrollBar);
    } else if (gModelNumber == 2) {
        pnlLanguage->setVisible(true);
        pnlLanguage->setEnabled(true);
        // Model 2 offers English and a second option captioned Other; ShowLanguage counts this
        // hidden third option when it limits the stored choice.
        SetEnabledVisible(false, Language[2]);
        Language[1]->setText("Other");
        for (QPushButton* b : cmdLinePos) SetEnabledVisible(true, b);
        SetEnabledVisible(true, vscDispListScrollBar);
        vscDispListScrollBar->setRange(0, kLastTopRow);
    } else if (gModelNumber == 4) {
        pnlLanguage->setVisible(true);
        pnlLanguage->setEnabled(true);
        // Model 4 shows its ten pair boxes fixed, with no scrolling and no line to choose.
        SetEnabledVisible(false, vscDispListScrollBar);
        for (QPushButton* b : cmdLinePos) SetEnabledVisible(false, b);
    }
}

// ------------------------------------------------------------------ Load

std::vector<FieldBinding> frmSetup_SystemDisplay::fields() {
    auto& s = gSetup;
    std::vector<FieldBinding> rows = {
        bindField(s.gDisplayDamping, StoredForm::Text, DispDamping).named("Display Damping"),
        bindField(s.gMaxDecPt, StoredForm::Text, MaxDecPt).named("Maximum Decimal Pt."),
    };
    // The display list lives in the working list while the dialog is open.
    for (int i = 0; i < kDisplayItems; ++i) {
        // Each item is bound twice, for its line and its selection. Both bindings hold a reference
        // into DisplayEntries, so they read and write the working list.
        DisplayEntry& e = DisplayEntries[i];
        // Any stored text other than "1st", blank included, reads as "2nd".
        rows.push_back(bindOwn(
            s.gDisplayRow[i], [&e](const std::string& stored) { e.Line = stored == "1st" ? "1st" : "2nd"; },
            [&e] { return e.Line; }));
        rows.push_back(bindOwn(
            s.gDisplayList[i],
            [&e](const std::string& stored) {
                e.Selected = storedInteger(stored);
                // Availability is reset on every load; SetDisplayItemAvailability then marks
                // unavailable items 0.
                e.Available = -1;
            },
            [&e] { return fnStr(e.Selected); }));
    }
    // The language binding must stay last, because loadValues splits the list at its final entry.
    rows.push_back(bindOwn(s.gLanguage, [this](const std::string& stored) { ShowLanguage(stored); },
                           [this] { return blankNumberText(gLanguageSel); }));
    return rows;
}

bool frmSetup_SystemDisplay::loadValues() {
    const std::vector<FieldBinding> rows = fields();
    loadFields(std::span(rows).first(rows.size() - 1));
    SetDisplayItemAvailability();
    // Painting normalises what it shows: a stored 1 on an enabled box ticks it and becomes -1, and
    // an entry whose box is disabled becomes 0. On model 2 only the ten rows in view are
    // normalised until the list scrolls.
    ShowDisplayRows(0);
    loadFields(std::span(rows).last(1));
    return true;
}

// A language without an option of its own is shown, and stored, as English.
void frmSetup_SystemDisplay::ShowLanguage(const std::string& stored) {
    const int16_t language = storedInteger(stored);
    // On models 1, 3 and 5 ArrangeDisplayForModel has hidden the panel; the value is then kept as
    // read, including an overflow sign.
    if (pnlLanguage->isHidden()) {
        gLanguageSel = language;  // not the user's to change here: written back as it was
        return;
    }
    // Model 2 hid the third option, so it offers 2 choices; the other models keep 3.
    const int offered = Language[2]->isHidden() ? 2 : 3;
    gLanguageSel = static_cast<int16_t>(storedChoice(stored, offered, "Language"));
    Language[gLanguageSel]->setChecked(true);
}

void frmSetup_SystemDisplay::SetDisplayItemAvailability() {
    if (gModelNumber == 2) {
        // Model 2 tracks availability per item in DisplayEntries, because its boxes show different
        // items as the list scrolls; model 4 disables its fixed boxes directly.
        for (int i = 0; i < kDisplayItems; ++i)
            if (!displayItemAvailable(i)) DisplayEntries[i].Available = 0;
    } else if (gModelNumber == 4) {
        for (int r = 0; r < kRows; ++r)
            if (displayBoxDisabled(r)) DisplayList[r]->setEnabled(false);
    }
}

void frmSetup_SystemDisplay::ShowDisplayRows(int offset) {
    // Without the ZR2 flag the list never scrolls, and any offset is treated as 0.
    if (!IsFlagSet(FLAG_FAMILY_ZR2)) offset = 0;
    // An offset outside 0..kLastTopRow leaves the rows as they were.
    if (offset > kLastTopRow || offset < 0) return;
    DisplayTopRow = static_cast<int16_t>(offset);
    for (int r = 0; r < kRows; ++r) {
        // i is the entry shown on row r: with the top row at 3, row 0 shows entry 3.
        const int i = DisplayTopRow + r;
        DisplayEntry& e = DisplayEntries[i];
        if (batchFamily()) {
            const bool item = r < 8;
            DisplayList[r]->setText(item ? toQ(gBatchItemNames[i]) : QString());
            cmdLinePos[r]->setText(item ? toQ(DisplayEntries[r].Line + " Line") : QString());
        } else if (gModelNumber == 2) {
            DisplayList[r]->setText(toQ(gDisplayItemNames[i]));
            cmdLinePos[r]->setText(toQ(e.Line + " Line"));
            // Available -1, as set at load, or any other nonzero value keeps the box enabled; only
            // 0 disables it and hides its line button.
            DisplayList[r]->setEnabled(e.Available != 0);
            cmdLinePos[r]->setVisible(DisplayList[r]->isEnabled());
        } else if (gModelNumber == 4) {
            cmdLinePos[r]->setText(QString());
        }
        // Painting is no edit: the box is set without its signals, and its
        // click reaction then runs for the value it shows.
        {
            const QSignalBlocker quiet(DisplayList[r]);
            DisplayList[r]->setChecked(DisplayList[r]->isEnabled() && e.Selected != 0);
        }
        // The click reaction enables the line button to match the tick and writes the tick back to
        // the entry as -1 or 0.
        DisplayList_Click(r);
    }
}

// ------------------------------------------------------------------ reactions

void frmSetup_SystemDisplay::DisplayList_Click(int index) {
    const bool ticked = DisplayList[index]->isChecked();
    cmdLinePos[index]->setEnabled(ticked);
    // The entry is DisplayTopRow + index, the item in view on that row, not the row's own number.
    DisplayEntries[DisplayTopRow + index].Selected = static_cast<int16_t>(ticked ? -1 : 0);
}

void frmSetup_SystemDisplay::cmdLinePos_Click(int index) {
    DisplayEntry& e = DisplayEntries[DisplayTopRow + index];
    // Each press flips between "1st" and "2nd"; with the top row at 3, pressing row 0's button
    // flips entry 3.
    e.Line = e.Line == "1st" ? "2nd" : "1st";
    cmdLinePos[index]->setText(toQ(e.Line + " Line"));
    markChanged();
}

void frmSetup_SystemDisplay::Language_Click(int index) {
    // The option index becomes the stored language, with index 0 being the English option.
    gLanguageSel = static_cast<int16_t>(index);
    markChanged();
}

void frmSetup_SystemDisplay::DispDamping_Change() {
    // The damping is forced into its range while it is typed.
    if (clamping_) return;
    clamping_ = true;
    DispDamping->checkRange(1);
    clamping_ = false;
}

// ------------------------------------------------------------------ OK

void frmSetup_SystemDisplay::storeValues() { storeFields(fields()); }
