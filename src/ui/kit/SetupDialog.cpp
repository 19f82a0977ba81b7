/*
 * Base of the setup editors. load snapshots the flag groups the frame selects, fills the controls
 * from stored texts through FieldBinding rows, and notes each stored value it could not show. OK
 * runs the leave steps and checks, writes the controls back and marks the setup changed; Cancel
 * restores the flag snapshot. Change tracking connects the child controls' signals to
 * DialogChanged, which is not touched while LoadingForm is set. An event filter on the dialog and
 * on registered controls puts each control's help sentence on the help line as the mouse moves
 * over it.
 */
#include "kit/SetupDialog.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>

#include "kit/LeaveCheck.h"
#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/field_input.h"
#include "setup/flag_groups.h"
#include "setup/program_state.h"

namespace {
constexpr const char* kAcceptHelp = "Accept changes and exit";
constexpr const char* kCancelHelp = "Ignore changes and exit";

// One flag group: its bit in frame.flagGroups, and the routines that save and restore it.
struct GroupOps {
    unsigned bit;
    void (*save)();
    void (*restore)();
};
// Wrappers, because the table holds plain function pointers that take no arguments.
void saveComp1() { SaveCompFlags(0); }
void saveComp2() { SaveCompFlags(1); }
void restoreComp1() { RestoreCompFlags(0); }
void restoreComp2() { RestoreCompFlags(1); }

const GroupOps kGroups[] = {
    {SetupDialog::kInstrumentFlags, SaveInstrumentFlag, RestoreInstrumentFlags},
    {SetupDialog::kFlowEqnFlags, SaveFlowEqnFlags, RestoreFlowEqnFlags},
    {SetupDialog::kPrintFlags, SavePrintFlags, RestorePrintFlags},
    {SetupDialog::kSignalFlags, SaveSignalFlags, RestoreSignalFlags},
    {SetupDialog::kMeterFlags, SaveMeterFlags, RestoreMeterFlags},
    {SetupDialog::kFlag41, SaveFlag41, RestoreFlag41},
    {SetupDialog::kComp1Flags, saveComp1, restoreComp1},
    {SetupDialog::kComp2Flags, saveComp2, restoreComp2},
    {SetupDialog::kFluidFlags, SaveFluidFlags, RestoreFluidFlags},
};
} // namespace

SetupDialog::SetupDialog(QWidget* parent) : QDialog(parent) {
    // Mouse tracking delivers moves without a pressed button, and the filter on the dialog itself
    // lets its background clear the help line.
    setMouseTracking(true);
    installEventFilter(this);
}

SetupDialog::~SetupDialog() = default;

// ------------------------------------------------------------------ Load

bool SetupDialog::load() {
    // Hooked only on the first load; a second pass would connect every signal again.
    if (!tracked_) {
        trackChanges(this);
        tracked_ = true;
    }
    // While set, markChanged leaves DialogChanged alone and noteReplaced records notes.
    LoadingForm = true;
    replaced_.clear();
    shownForBlank_.clear();
    loadedCodes_.clear();
    CenterOnMainForm(this);
    arrangeLayout();
    // The snapshot is taken before loadValues, so a failed load can restore the flags further
    // down.
    saveFlagGroups();
    const bool ok = loadValues();
    // Conditions run before noteCodesNotOffered, so it sees the rows the conditions hide and the
    // codes they changed.
    if (ok) applyConditions();
    if (ok) noteCodesNotOffered();
    if (ok) reportReplaced();
    LoadingForm = false;
    // Reset after filling, so only the person's edits count as changes.
    DialogChanged = 0;
    if (!ok) restoreFlagGroups();
    return ok;
}

void SetupDialog::saveFlagGroups() {
    for (const auto& g : kGroups)
        if (frame.flagGroups & g.bit) g.save();
    // restoreFlagGroups does nothing until a snapshot has been taken.
    flagsSaved_ = true;
}

void SetupDialog::restoreFlagGroups() {
    if (!flagsSaved_) return;
    for (const auto& g : kGroups)
        if (frame.flagGroups & g.bit) g.restore();
}

// ------------------------------------------------------------------ stored values

int SetupDialog::storedChoice(const std::string& stored, int count, const std::string& field, int fallback) {
    // Passed to storedIndex as its fallback, this value marks "no usable code".
    constexpr int kNone = -32768;
    // A text that is no number reads as 0, yet shows nothing of what is stored.
    const bool notNumber = !fnTrim(stored).empty() && !holdsNumber(stored);
    const int code = notNumber ? kNone : storedIndex(stored, count, kNone);
    if (code != kNone) return code;
    // The note names the fallback by place: a fallback of 2 reads "choice 3", and 0 or less reads
    // "the first choice offered".
    noteReplaced(field, stored, fallback <= 0 ? "the first choice offered" : "choice " + fnStr(fallback + 1));
    return fallback;
}

namespace {
// The bounds a stored number must keep to: the box's tag's, or where the tag
// has none, those of the spin button beside it.
std::string boundedTag(const NumericBox* box) {
    const std::string tag = box->tag();
    // A tag that already has bounds, or a box without a parent, is used as it is; otherwise the
    // bounds of the spin button whose buddy is this box are appended in brackets.
    if (tag.find('[') != std::string::npos || !box->parentWidget()) return tag;
    for (const UpDown* spin : box->parentWidget()->findChildren<UpDown*>())
        if (spin->buddy() == box) return tag + "[" + fnStr(spin->minimum()) + "][" + fnStr(spin->maximum()) + "]";
    return tag;
}
}  // namespace

void SetupDialog::showStoredNumber(NumericBox* box, const std::string& stored, const std::string& field,
                                   const std::string& fallback) {
    if (!box) return;
    // A value storedNumberText had to replace is shown yellow and noted; anything else is shown
    // white.
    const StoredNumber n = storedNumberText(stored, boundedTag(box), fallback);
    box->setText(toQ(n.text));
    box->setBackColor(n.replaced ? kFieldYellow : kFieldWhite);
    if (n.replaced) noteReplaced(field, stored, n.text);
    // The text shown for a blank stored value is remembered, so storeFields can leave the field
    // blank as long as the person never enters anything in the box.
    if (fnTrim(stored).empty())
        shownForBlank_[box] = box->text();
    else
        shownForBlank_.erase(box);
}

void SetupDialog::enteredInBox(const NumericBox* box) {
    if (LoadingForm) return;
    // Even the 0 shown for the blank is the person's own entry once keyed in.
    if (shownForBlank_.erase(box)) markChanged();
}

bool SetupDialog::keepsBlank(const NumericBox* box) const {
    const auto it = shownForBlank_.find(box);
    // The blank is kept only while the box is still tracked and shows the very text shown at load.
    return it != shownForBlank_.end() && box->text() == it->second;
}

void SetupDialog::showStoredText(NumericBox* box, const std::string& stored, const std::string& field) {
    if (!box) return;
    // The stored text is shown as it is when blank or acceptable to the tag; only a value
    // storedNumberText would replace goes through showStoredNumber, for its yellow and its note.
    if (fnTrim(stored).empty() || !storedNumberText(stored, boundedTag(box)).replaced)
        box->setText(toQ(stored));
    else
        showStoredNumber(box, stored, field);
}

void SetupDialog::noteReplaced(const std::string& field, const std::string& stored, const std::string& shown) {
    // Notes are collected only during load; later calls do nothing.
    if (!LoadingForm) return;
    replaced_.push_back(field + ": the stored value \"" + stored + "\" cannot be shown; it shows " + shown + ".");
}

namespace {
bool travels(const FieldBinding& row) {
    // A row takes part when it has a stored text or its own steps, and its `when`, if set, holds.
    return (row.stored || row.form == StoredForm::Own) && (!row.when || row.when());
}
// Storing also needs `storeWhen`, if set.
bool written(const FieldBinding& row) { return travels(row) && (!row.storeWhen || row.storeWhen()); }
}  // namespace

void SetupDialog::loadFields(std::span<const FieldBinding> rows) {
    for (const FieldBinding& row : rows) {
        if (!travels(row)) continue;
        if (row.form == StoredForm::Own) {
            if (row.show) row.show();
            continue;
        }
        const std::string& stored = *row.stored;  // every other form keeps a text
        // The name used in notes: the caption's text, else row.name, else the control's object
        // name.
        std::string name = row.caption ? fromQ(row.caption->text()) : row.name;
        if (name.empty() && row.control) name = fromQ(row.control->objectName());  // a row not named: its control
        auto* edit = qobject_cast<QLineEdit*>(row.control);
        auto* box = qobject_cast<NumericBox*>(row.control);
        switch (row.form) {
            case StoredForm::Number: showStoredNumber(box, stored, name); break;
            case StoredForm::NumberAsStored:
            case StoredForm::Text:
                // A number box shows no value it could not take from the keys.
                if (box)
                    showStoredText(box, stored, name);
                else if (edit)
                    edit->setText(toQ(stored));
                break;
            case StoredForm::Time:
                if (edit) edit->setText(toQ(timeBoxText(stored)));
                break;
            case StoredForm::Ticked:
                if (auto* box = qobject_cast<QAbstractButton*>(row.control)) box->setChecked(storedTicked(stored));
                break;
            case StoredForm::BlankCode:
            case StoredForm::Code:
                if (row.code) {
                    // A code is remembered for the later check only when loading it added no note,
                    // so a single value is never reported twice.
                    const std::size_t noted = replaced_.size();
                    *row.code = static_cast<int16_t>(storedChoice(stored, row.count, name, row.fallback));
                    if (row.list && replaced_.size() == noted) loadedCodes_.push_back({row, name, *row.code});
                }
                break;
            case StoredForm::Own: break;  // its own steps, above
        }
    }
}

namespace {
// Whether the list lets a person choose that row now.
bool offers(const QWidget* list, int row) {
    // A grid offers its visible rows, a list its unhidden items, and a combo its enabled model
    // items. Other widgets, and a combo row with no standard item, count as offered.
    if (const auto* grid = qobject_cast<const GridList*>(list)) return grid->isRowVisible(row);
    if (const auto* box = qobject_cast<const QListWidget*>(list)) {
        const QListWidgetItem* item = box->item(row);
        return item && !item->isHidden();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(list)) {
        const auto* model = qobject_cast<const QStandardItemModel*>(combo->model());
        const QStandardItem* item = model ? model->item(row) : nullptr;
        return !item || item->isEnabled();
    }
    return true;
}

// A row of a list as the message names it: its text, else its place.
std::string shownChoice(const QWidget* list, int row) {
    QString text;
    if (const auto* grid = qobject_cast<const GridList*>(list)) {
        text = grid->rowText(row);
    } else if (const auto* box = qobject_cast<const QListWidget*>(list)) {
        if (const QListWidgetItem* item = box->item(row)) text = item->text();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(list)) {
        text = combo->itemText(row);
    }
    text = text.trimmed();
    // For example, row 2 with no text reads "choice 3"; any other row reads as its quoted text.
    return text.isEmpty() ? "choice " + fnStr(row + 1) : "\"" + fromQ(text) + "\"";
}
}  // namespace

void SetupDialog::noteCodesNotOffered() {
    // The setup may keep a code that this list hides: Load then showed another
    // row, and that is what OK stores.
    for (const LoadedCode& c : loadedCodes_) {
        const FieldBinding& row = c.row;
        // A note is made only when the code has moved since it was loaded, the list hides the
        // loaded row, and the row will be written.
        if (*row.code == c.loaded || offers(row.list, c.loaded) || !written(row)) continue;
        if (row.kept && !row.kept(c.loaded)) continue;  // the check replaces it anyway
        noteReplaced(c.name, *row.stored, shownChoice(row.list, *row.code));
    }
    loadedCodes_.clear();
}

// Only rows that pass travels and storeWhen are written. Own rows run their take step; all other
// rows write the control's current content into the stored text in that form's format.
void SetupDialog::storeFields(std::span<const FieldBinding> rows) {
    for (const FieldBinding& row : rows) {
        if (!written(row)) continue;
        if (row.form == StoredForm::Own) {
            if (row.take) row.take();
            continue;
        }
        std::string& stored = *row.stored;
        // A box still showing its blank leaves the stored text untouched.
        if (row.form == StoredForm::Number && keepsBlank(qobject_cast<const NumericBox*>(row.control))) continue;
        const auto* edit = qobject_cast<const QLineEdit*>(row.control);
        const std::string shown = edit ? fromQ(edit->text()) : std::string();
        switch (row.form) {
            case StoredForm::Number:
            // Number forms lose their leading spaces; Text is stored exactly as shown.
            case StoredForm::NumberAsStored: stored = fnLTrim(shown); break;
            case StoredForm::Text: stored = shown; break;
            case StoredForm::Time: stored = fnStripColons(shown); break;
            case StoredForm::Ticked:
                if (const auto* box = qobject_cast<const QAbstractButton*>(row.control))
                    stored = tickedText(box->isChecked());
                break;
            case StoredForm::BlankCode:
            case StoredForm::Code:
                if (!row.code) break;
                // A code settled at Load is written back here: the setup no longer matches its file.
                if (fnVal(stored) != *row.code) markChanged();
                // BlankCode writes through blankNumberText, and Code as plain fnStr.
                stored = row.form == StoredForm::BlankCode ? blankNumberText(*row.code) : fnStr(*row.code);
                break;
            case StoredForm::Own: break;  // its own steps, above
        }
    }
}

void SetupDialog::reportReplaced() {
    if (replaced_.empty()) return;
    std::string why;
    for (const auto& line : replaced_) why += line + "\n";
    // The lines are joined with newlines, followed by one closing sentence.
    why += "OK stores what the dialog shows.";
    const std::string text =
        frame.loadErrorText.empty() ? "Error loading " + fromQ(windowTitle()) : frame.loadErrorText;
    ShowErrorMessage(text, why);
}

// ------------------------------------------------------------------ edits

void SetupDialog::markChanged() {
    if (!LoadingForm) DialogChanged = -1;
}

void SetupDialog::trackChanges(QObject* root) {
    if (!root) return;
    auto mark = [this] { markChanged(); };
    auto hook = [&](QObject* o) {
        // Controls passed to ignoreChanges are skipped, but only those listed before the first
        // load, which is the only time hooking happens.
        if (untracked_.count(o)) return;
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            // textChanged also fires for setText from code; during load markChanged ignores it.
            connect(e, &QLineEdit::textChanged, this, mark);
            if (auto* box = qobject_cast<NumericBox*>(e))
                connect(box, &FilteredLineEdit::keyedIn, this, [this, box] { enteredInBox(box); });
        } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            if (b->isCheckable()) connect(b, &QAbstractButton::toggled, this, mark);
        } else if (auto* c = qobject_cast<QComboBox*>(o)) {
            connect(c, &QComboBox::currentIndexChanged, this, mark);
            if (c->isEditable()) connect(c, &QComboBox::editTextChanged, this, mark);
        } else if (auto* l = qobject_cast<QListWidget*>(o)) {
            connect(l, &QListWidget::currentRowChanged, this, mark);
        } else if (auto* g = qobject_cast<GridList*>(o)) {
            connect(g, &GridList::picked, this, [this](int, PickSource source) {
                // Rows the grid picks while loading do not count as changes.
                if (source != PickSource::Load) markChanged();
            });
        } else if (auto* s = qobject_cast<UpDown*>(o)) {
            connect(s, &UpDown::spun, this, [this, s] {
                markChanged();
                // A spin step also counts as an entry in its buddy box, so a blank kept from load
                // is given up.
                enteredInBox(qobject_cast<const NumericBox*>(s->buddy()));
            });
        }
    };
    // The dialog is never hooked itself, only its children.
    if (root != this) hook(root);
    for (QObject* o : root->findChildren<QObject*>()) hook(o);
}

void SetupDialog::ignoreChanges(QObject* control) {
    if (control) untracked_.insert(control);
}

// ------------------------------------------------------------------ OK / Cancel

void SetupDialog::setButtons(QPushButton* ok, QPushButton* cancel) {
    ok_ = ok;
    cancel_ = cancel;
    if (ok_) {
        // OK is the default button. Cancel is no auto-default button, so having the focus does not
        // make it the Enter button.
        ok_->setDefault(true);
        ok_->setAutoDefault(true);
        connect(ok_, &QPushButton::clicked, this, [this] { acceptClick(); });
        setHelp(ok_, kAcceptHelp);
    }
    if (cancel_) {
        cancel_->setAutoDefault(false);
        connect(cancel_, &QPushButton::clicked, this, [this] { cancelClick(); });
        setHelp(cancel_, kCancelHelp);
    }
}

bool SetupDialog::runLeaveSteps() {
    QWidget* focused = focusWidget();
    // The focused box has not lost the focus, so its leave step and check run here first. Then
    // every other pending check runs, stopping at the first refusal.
    if (auto* box = qobject_cast<NumericBox*>(focused)) box->leaveStep();
    if (LeaveCheck* check = LeaveCheck::of(focused))
        if (!check->run()) return false;
    for (LeaveCheck* check : findChildren<LeaveCheck*>())
        if (check->pending() && !check->run()) return false;
    return true;
}

bool SetupDialog::acceptChanges() {
    storeValues();
    // Marked changed after an edit, or on every OK when the frame asks for it.
    if (DialogChanged || frame.markChangedOnEveryOk) SetSetupChanged();
    if (frame.checkSetupOnOk) CheckSetupAfterEdit();
    return true;
}

void SetupDialog::acceptClick() {
    // Clicks while cancelling or while the dialog is disabled are ignored.
    if (cancelling_ || !isEnabled()) return;
    if (!runLeaveSteps()) return;
    if (!acceptChanges()) return;
    // What Load could not show was replaced: the setup now differs from its file.
    if (replacedAtLoad()) SetSetupChanged();
    accept();
}

void SetupDialog::cancelClick() { reject(); }

void SetupDialog::reject() {
    if (cancelling_) return;
    // Set first, so a second reject during closing returns at once.
    cancelling_ = true;
    restoreFlagGroups();
    QDialog::reject();
}

// ------------------------------------------------------------------ help line

void SetupDialog::setHelpLine(QLabel* line) {
    helpLine_ = line;
    // The help line keeps its text while the mouse is over it.
    if (helpLine_) keepHelp(helpLine_);
}

void SetupDialog::watchForHelp(QWidget* w) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        // Mouse events of a list or grid arrive at its viewport.
        area->viewport()->setMouseTracking(true);
        area->viewport()->installEventFilter(this);
    }
}

void SetupDialog::setHelp(QWidget* control, const std::string& sentence) {
    if (!control) return;
    // A sentence entry replaces the line's text; keepHelp entries leave it as it is.
    help_[control] = HelpEntry{false, sentence};
    watchForHelp(control);
}

void SetupDialog::setHelp(std::initializer_list<QWidget*> controls, const std::string& sentence) {
    for (QWidget* w : controls) setHelp(w, sentence);
}

void SetupDialog::keepHelp(QWidget* control) {
    if (!control) return;
    help_[control] = HelpEntry{true, {}};
    watchForHelp(control);
}

void SetupDialog::showHelp(const std::string& sentence) {
    if (!helpLine_) return;
    // With helpNeverCleared, an empty sentence leaves the last help in place.
    if (sentence.empty() && frame.helpNeverCleared) return;
    helpLine_->setText(toQ(sentence));
}

const SetupDialog::HelpEntry* SetupDialog::helpEntryFor(QObject* watched) const {
    auto it = help_.find(watched);
    // Events from a scroll area's viewport use the scroll area's entry.
    if (it == help_.end() && watched && watched->parent()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(watched->parent());
        if (area && area->viewport() == watched) it = help_.find(area);
    }
    return it == help_.end() ? nullptr : &it->second;
}

bool SetupDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    const bool hover = type == QEvent::Enter || type == QEvent::MouseMove;
    // A press shows help only when the frame asks for help on click.
    const bool press = type == QEvent::MouseButtonPress && frame.helpOnClick;
    if (hover || press) {
        if (watched == this) {
            // The background clears the line, unless the dialog gave itself a sentence.
            auto own = help_.find(this);
            // A press on the background does not clear the line.
            if (type != QEvent::MouseButtonPress) showHelp(own == help_.end() ? "" : own->second.sentence);
        } else if (const HelpEntry* entry = helpEntryFor(watched)) {
            if (!entry->keep) showHelp(entry->sentence);
            // The nearest control's sentence wins over its frame's; a drag
            // still reaches the control.
            if (type == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ helpers

QString arrayName(const char* name, int index) { return QString("%1(%2)").arg(QLatin1String(name)).arg(index); }

QWidget* setupDialogParent() {
    // The active modal widget comes first, so a dialog opened from another dialog sits on it; then
    // the top-level window named "frmMain"; else no parent.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMain")) return w;
    return nullptr;
}
