/*
 * Edits the datalog and print settings of gSetup: a settings frame on the left and a print list of
 * check boxes on the right. arrangeLayout takes the model's print list layout into layout_, which
 * decides whether the print-initiate list or the panel of models 1, 3 and 5 shows, whether page
 * length and top margin are offered, and which boxes show with which captions; it then places and
 * sizes everything from it. fields() binds through layout_ as well, so the bindings follow the
 * layout arrangeLayout last took. applyConditions and the two list handlers keep the enabled state
 * in step with the batcher flag, the print-initiate choice and the output format.
 */
#include "editors/system/frmSetup_Print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "kit/NumericBox.h"
#include "kit/TimeBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {
constexpr int kMargin = 8;
constexpr int kSettingsWidth = 300;
// Vertical step between the settings rows that arrangeLayout places.
constexpr int kRow = 30;             // one labelled field of the settings frame
constexpr int kBoxWidth = 170;       // one print list box
constexpr int kBoxHeight = 22;
// 12 shown boxes stay in one column; 13 take two columns of 7 rows.
constexpr int kSingleColumnBoxes = 12;  // more boxes than this take two columns

QComboBox* makeList(QWidget* parent, const char* name, const QRect& geometry) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(geometry);
    return c;
}

TimeBox* makeTimeBox(QWidget* parent, const char* name, const QRect& geometry) {
    auto* t = new TimeBox(parent);
    t->setObjectName(name);
    t->setGeometry(geometry);
    t->setTag("00");  // 24-hour
    t->setMaxLength(8);
    return t;
}
} // namespace

frmSetup_Print::frmSetup_Print(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_Print");
    setWindowTitle("Datalog & Printing");

    // The height is a placeholder; arrangeLayout resizes the frame to its rows.
    fraOtherPrintSettings = makeGroupBox(this, "fraOtherPrintSettings", "Print Control", QRect(kMargin, kMargin, kSettingsWidth, 200));
    auto* s = fraOtherPrintSettings;

    pnlRQVItems = makeFrame(s, "pnlRQVItems", QRect(8, 20, kSettingsWidth - 16, 32));
    Label3 = makeLabel(pnlRQVItems, "Label3", "Print Initiate  ", QRect(6, 6, 110, 20));
    PrintInitiate = makeList(pnlRQVItems, "PrintInitiate", QRect(140, 4, 130, 24));
    for (const char* c : {"None", "Time of Day", "Interval"}) PrintInitiate->addItem(c);
    PrintInitiate->setEnabled(false);  // models 2 and 4 enable it at Load

    // These rows are created at y 0 and moved into place by arrangeLayout.
    lblPrintInterval = makeLabel(s, "lblPrintInterval", "Print Interval", QRect(14, 0, 120, 20));
    tmPInterval = makeTimeBox(s, "tmPInterval", QRect(148, 0, 80, 24));
    lblPrintTime = makeLabel(s, "lblPrintTime", "Print Time", QRect(14, 0, 120, 20));
    tmPTime = makeTimeBox(s, "tmPTime", QRect(148, 0, 80, 24));
    lblPageLength = makeLabel(s, "lblPageLength", "Page Length", QRect(14, 0, 120, 20));
    PageLength = makeNumericBox(s, "PageLength", "2+[0][66]", QRect(148, 0, 50, 24));
    PageLength_UpDn = new UpDown(s, PageLength, 0, 66, UpDown::Form::MarkChanged);
    lblTopMargin = makeLabel(s, "lblTopMargin", "Top Margin", QRect(14, 0, 120, 20));
    TopMargin = makeNumericBox(s, "TopMargin", "2+[0][60]", QRect(148, 0, 50, 24));
    TopMargin_UpDn = new UpDown(s, TopMargin, 0, 60, UpDown::Form::MarkChanged);

    pnlZR1Items = makeFrame(s, "pnlZR1Items", QRect(8, 0, kSettingsWidth - 16, 206));
    auto* z = pnlZR1Items;
    lblOutoutFormat = makeLabel(z, "lblOutoutFormat", "Output Format:", QRect(6, 8, 120, 20));
    cboOutputFormat = makeList(z, "cboOutputFormat", QRect(140, 6, 130, 24));
    for (const auto& f : kOutputFormats) cboOutputFormat->addItem(f.caption);
    Label1 = makeLabel(z, "Label1", "Records to datalog before printing", QRect(6, 38, 270, 20));
    fpDataLogCtr = makeNumericBox(z, "fpDataLogCtr", "6+[0][999999]", QRect(140, 60, 80, 24));
    fpDataLogCtr_UpDn = new UpDown(z, fpDataLogCtr, 0, 999999, UpDown::Form::None);
    chkEnablePrintKey = makeCheckBox(z, "chkEnablePrintKey", "Enable Print Key", QRect(6, 92, 260, 22));
    chkPrintEndOfBatch = makeCheckBox(z, "chkPrintEndOfBatch", "Print End of Batch", QRect(6, 118, 260, 22));
    chkClearTotal = makeCheckBox(z, "chkClearTotal", "Clear Total After Print", QRect(6, 144, 260, 22));
    chkDatalogOnly = makeCheckBox(z, "chkDatalogOnly", "Datalog Only", QRect(6, 170, 260, 22));
    pnlZR1Items->hide();  // models 1, 3 and 5 show it

    fraPrintList = makeGroupBox(this, "fraPrintList", "Print List Setup", QRect(0, kMargin, 100, 100));
    // Captions start empty; arrangeLayout names and places each box for the model.
    for (int i = 0; i < kPrintListBoxes; ++i)
        PrintListSetupOpt[i] = makeCheckBox(fraPrintList, arrayName("PrintListSetupOpt", i), "",
                                            QRect(0, 0, kBoxWidth, kBoxHeight));

    // Placed at 0, 0 here; arrangeLayout puts them under the lower of the two frames.
    SystemPrintOK = makeButton(this, "SystemPrintOK", "&OK", QRect(0, 0, 90, 28));
    SystemPrintCancel = makeButton(this, "SystemPrintCancel", "&Cancel", QRect(0, 0, 90, 28));
    PrintHelpFrame = makeHelpLine(this, "PrintHelpFrame", QRect(0, 0, 100, 24));

    setButtons(SystemPrintOK, SystemPrintCancel);
    setHelpLine(PrintHelpFrame);
    // Nothing clears this dialog's help line: it keeps its last sentence.
    frame.helpNeverCleared = true;
    frame.checkSetupOnOk = true;
    frame.flagGroups = kPrintFlags;
    setHelp(chkClearTotal, "Click here to enable or disable Clear Total");
    setHelp(chkDatalogOnly, "Click here to enable or disable Datalog Only");
    setHelp(chkEnablePrintKey, "Click here to enable or disable the print key");
    setHelp(chkPrintEndOfBatch, "Click here to enable or disable the print at end of batch");
    setHelp(fraPrintList, "Choose each item to be included in transaction printing over the RS-232 port.");
    setHelp({Label3, pnlRQVItems}, "Select your preference for automatic printing of transactions");
    setHelp(lblOutoutFormat, "Sets the Output Format");
    setHelp({lblPrintInterval, tmPInterval}, "Enter the time interval between each printing");
    setHelp(tmPTime, "Enter the desired print time for a once-a-day printing");
    setHelp(PageLength, "Enter the desired page length");
    setHelp(TopMargin, "Enter the desired top margin");

    connect(PrintInitiate, &QComboBox::currentIndexChanged, this, [this] { PrintInitiate_Click(); });
    connect(cboOutputFormat, &QComboBox::currentIndexChanged, this, [this] { cboOutputFormat_Click(); });
}

void frmSetup_Print::arrangeLayout() {
    layout_ = currentPrintListLayout();
    const bool zr1 = layout_.zr1Panel;

    // Settings frame: on models 1, 3 and 5 their own panel takes the place of
    // the print-initiate list, which they do not use.
    pnlRQVItems->setVisible(!zr1);
    pnlZR1Items->setVisible(zr1);
    // Without the print-initiate panel the rows start near the frame's top; with it they start
    // below its bottom edge at 52. Example on models 2 and 4 with page rows: interval at 58, time
    // 88, page length 118, top margin 148, frame height 178 + 6.
    int y = zr1 ? 24 : 58;
    auto row = [&](QLabel* label, QWidget* field, UpDown* spin) {
        label->move(label->x(), y + 3);
        field->move(field->x(), y);
        if (spin) spin->placeBesideBuddy();
        y += kRow;
    };
    row(lblPrintInterval, tmPInterval, nullptr);
    row(lblPrintTime, tmPTime, nullptr);
    // Only the models that keep page length and top margin offer them.
    for (QWidget* w : pageControls()) w->setVisible(layout_.pageRows);
    if (layout_.pageRows) {
        row(lblPageLength, PageLength, PageLength_UpDn);
        row(lblTopMargin, TopMargin, TopMargin_UpDn);
    }
    if (zr1) {
        pnlZR1Items->move(pnlZR1Items->x(), y + 2);
        // The panel sits under the last row, and the frame grows by its 206 pixels plus a gap.
        y += pnlZR1Items->height() + 4;
    }
    fpDataLogCtr_UpDn->placeBesideBuddy();
    fraOtherPrintSettings->resize(kSettingsWidth, y + 6);

    // Print list: the boxes this model shows, top to bottom, then a second column.
    int shown = 0;
    for (int i = 0; i < kPrintListBoxes; ++i) shown += layout_.shown[i];
    const int columns = shown > kSingleColumnBoxes ? 2 : 1;
    // The ceiling of shown over columns: 15 shown boxes give 2 columns of 8 rows.
    const int rows = (shown + columns - 1) / columns;
    int n = 0;
    for (int i = 0; i < kPrintListBoxes; ++i) {
        QCheckBox* box = PrintListSetupOpt[i];
        box->setText(toQ(layout_.caption[i]));
        box->setVisible(layout_.shown[i]);
        if (!layout_.shown[i]) continue;
        // Fills column by column: with 8 rows the tenth shown box (n 9) lands in the second
        // column's second row, at 180, 44.
        box->move(10 + (n / rows) * kBoxWidth, 22 + (n % rows) * kBoxHeight);
        ++n;
    }
    const int listLeft = kMargin + kSettingsWidth + kMargin;
    // For 2 columns of 8 rows: 360 by 204 pixels, at x 316.
    fraPrintList->setGeometry(listLeft, kMargin, 20 + columns * kBoxWidth, 28 + rows * kBoxHeight);

    const int width = listLeft + fraPrintList->width() + kMargin;
    // geometry().bottom() is the last pixel row, top + height - 1, hence the + 1 in the fixed
    // height below.
    const int bottom = std::max(fraOtherPrintSettings->geometry().bottom(), fraPrintList->geometry().bottom());
    // OK and Cancel are right-aligned with an 8-pixel gap: with width 684, OK at 488 and Cancel at
    // 586.
    SystemPrintOK->move(width - kMargin - 2 * 90 - 8, bottom + 10);
    SystemPrintCancel->move(width - kMargin - 90, bottom + 10);
    PrintHelpFrame->setGeometry(kMargin, bottom + 46, width - 2 * kMargin, 24);
    setFixedSize(width, PrintHelpFrame->geometry().bottom() + kMargin + 1);
}

bool frmSetup_Print::loadValues() {
    // A box that edits no entry of this model's list stays clear.
    for (QCheckBox* box : PrintListSetupOpt) box->setChecked(false);
    loadFields(fields());
    return true;
}

void frmSetup_Print::applyConditions() {
    // End of batch printing only for a batcher, clear total only for a non-batcher.
    if (layout_.zr1Panel) {
        const bool batcher = IsFlagSet(FLAG_BATCHER) != 0;
        chkPrintEndOfBatch->setEnabled(batcher);
        chkClearTotal->setEnabled(!batcher);
    } else {
        // The interval time for choice 2, the time of day for choice 1; None leaves both off.
        tmPInterval->setEnabled(PrintInitiateSel == 2);
        tmPTime->setEnabled(PrintInitiateSel == 1);
    }
    const auto available = printBoxAvailability(currentPrintFacts());
    // An entry with no value leaves that box's enabled state as it is.
    for (int i = 0; i < kPrintListBoxes; ++i)
        if (available[i]) PrintListSetupOpt[i]->setEnabled(*available[i]);
}

void frmSetup_Print::PrintInitiate_Click() {
    const int index = PrintInitiate->currentIndex();
    // Ignores the -1 of a cleared list and changes made while the list is disabled, as on models
    // 1, 3 and 5, so PrintInitiateSel and the flags stay untouched there.
    if (index < 0 || !PrintInitiate->isEnabled()) return;
    PrintInitiateSel = index;
    UpdatePrintFlags(PrintInitiateSel);
    tmPInterval->setEnabled(PrintInitiateSel == 2);
    tmPTime->setEnabled(PrintInitiateSel == 1);
}

std::array<QWidget*, 6> frmSetup_Print::pageControls() const {
    return {PageLength, lblPageLength, PageLength_UpDn, TopMargin, lblTopMargin, TopMargin_UpDn};
}

void frmSetup_Print::cboOutputFormat_Click() {
    // Page length and top margin apply to a printer only.
    const bool printer = cboOutputFormat->currentIndex() == 0;
    for (QWidget* w : pageControls()) w->setEnabled(printer);
}

void frmSetup_Print::storeValues() { storeFields(fields()); }

std::vector<FieldBinding> frmSetup_Print::fields() {
    auto& s = gSetup;
    // The lambdas read layout_ when loading or storing, not when fields() is built.
    const auto kept = [this] { return layout_.pageRows; };
    const auto zr1 = [this] { return layout_.zr1Panel; };
    std::vector<FieldBinding> rows;
    // The print list: each box edits the entry its layout gives it.
    for (int i = 0; i < kPrintListBoxes; ++i) {
        // A box whose layout gives no entry is bound to nothing and is neither read nor written.
        if (layout_.entry[i] < 0) continue;
        QCheckBox* box = PrintListSetupOpt[i];
        rows.push_back(bindOwn(
            s.gPrintList[layout_.entry[i]], [box](const std::string& stored) { box->setChecked(storedTicked(stored)); },
            [this, box] { return printBoxStored(layout_, box->isChecked()); }));
    }
    rows.insert(rows.end(), {
        bindOwn(
            s.gOutputFormat, [this](const std::string& stored) { ShowOutputFormat(stored); },
            [this] { return outputFormatStored(cboOutputFormat->currentIndex()); }),
        // Stored on every model: where the list is not offered, as no entry ("-1").
        bindOwn(
            s.gPrintInitiate, [this](const std::string& stored) { ShowPrintInitiate(stored); },
            [this] { return blankNumberText(PrintInitiate->currentIndex()); }),
        bindField(s.gPrintInterval, StoredForm::Time, tmPInterval),
        bindField(s.gPrintTime, StoredForm::Time, tmPTime),
        bindField(s.gDataLogCount, StoredForm::Text, fpDataLogCtr).namedBy(Label1).onlyWhen(zr1),
        bindField(s.gEnablePrintKey, StoredForm::Ticked, chkEnablePrintKey),
        bindField(s.gPrintEndOfBatch, StoredForm::Ticked, chkPrintEndOfBatch),
        bindField(s.gClearTotal, StoredForm::Ticked, chkClearTotal),
        bindField(s.gDatalogOnly, StoredForm::Ticked, chkDatalogOnly),
        bindField(s.gPageLength, StoredForm::Text, PageLength).namedBy(lblPageLength).onlyWhen(kept),
        bindField(s.gTopMargin, StoredForm::Text, TopMargin).namedBy(lblTopMargin).onlyWhen(kept),
    });
    return rows;
}

void frmSetup_Print::ShowOutputFormat(const std::string& stored) {
    // The stored code is checked against kOutputFormatCodes and then mapped to its list position,
    // which need not equal the code.
    const int code = storedChoice(stored, kOutputFormatCodes, "Output Format");
    cboOutputFormat->setCurrentIndex(outputFormatIndex(fnStr(code)));
    // Called directly, as setCurrentIndex emits no change signal when the index is already the one
    // shown.
    cboOutputFormat_Click();
}

void frmSetup_Print::ShowPrintInitiate(const std::string& stored) {
    if (layout_.zr1Panel) {
        // Models 1, 3 and 5 do not offer the list: it shows no entry.
        PrintInitiate->setCurrentIndex(-1);
        return;
    }
    // Enabled before the index is set, otherwise PrintInitiate_Click would ignore the change.
    PrintInitiate->setEnabled(true);
    UpdatePrintFlags(PrintInitiateSel);
    // The stored value is bounded by the list's three entries.
    PrintInitiate->setCurrentIndex(storedChoice(stored, PrintInitiate->count(), "Print Initiate"));
    // Called directly so the selection and the time boxes' enabled state update even when the
    // index did not change.
    PrintInitiate_Click();
}
