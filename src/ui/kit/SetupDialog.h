#pragma once
// The frame every setup dialog is built on: how it opens, loads the setup,
// counts edits, explains its controls in a help line, and accepts or cancels.
//
// A dialog derives from SetupDialog, builds its controls in its constructor
// (each a public member named as the dialog's controls are named, objectName
// the same; element i of a control array "Name(i)", see arrayName), then calls
//     setButtons(cmdOK, cmdCancel);  setHelpLine(pnlMiniHelp);  setHelp(...);
// and sets its switches in `frame` (CheckSetup on OK, flag groups, help rules).
// It overrides:
//     arrangeLayout()    model variants of the layout            (optional)
//     loadValues()       setup -> controls; false = Load failed   (required)
//     applyConditions()  hide / disable by model, variant, flags  (optional)
//     storeValues()      controls -> setup, on OK                 (required)
//     acceptChanges()    the whole OK step, for a dialog whose OK differs
// It is opened with showSetupDialog<frmX>(), which builds it and runs load()
// under the hourglass, then shows it modally over the main window (or over
// the modal dialog that opened it) and deletes it once it has closed.
//
// Load: LoadingForm on; centre over the main window; arrangeLayout; save the
// flag groups of `frame.flagGroups`; loadValues; applyConditions; LoadingForm
// off; DialogChanged := 0. loadValues returns false only for a failure the
// dialog has already reported, and the dialog then closes as Cancel without
// showing.
//
// A stored value a control cannot show (a code that is none of its choices, a
// number outside the field's range, not finite, or no number at all) is read
// through storedChoice / showStoredNumber / showStoredText (the binding rows
// of codes and number boxes do so by their form): the control shows the first choice
// offered (a pick-list grid: its first visible row), the nearest bound or the
// field's default instead, and loading goes on. Once loadValues is done, one
// message (frame.loadErrorText) names every such field with its stored value,
// and OK then stores what the controls show and marks the setup changed, even
// without an edit: nothing is replaced unseen or written back unseen.
// So is a stored code the setup check keeps but the dialog's list hides (the
// row's list, FieldBinding::shownIn), which Load therefore moves to another
// row: the message names the row shown instead, unless OK leaves the code as
// stored, or the code is one the dialog's other choices decide, which settles
// without a word. A code OK stores otherwise than it was stored marks the
// setup changed, however it came to differ.
// A blank number is a number left unset: it shows 0 without a message, and OK
// leaves it blank unless the person keyed into the box or spun it, or the box
// came to show something else (keepsBlank): what OK stores always opens again
// as it was, and what the person entered is stored, even the 0 it showed.
//
// Edits: every user change of a line edit, check box, option button, combo
// box, list box, pick-list grid (not a Load pick) or spin button sets
// DialogChanged (ValuesChanged is the same flag under the input editors'
// name); changes made while LoadingForm is on never count.
//
// OK (acceptClick): the leave step of the focused field (a NumericBox clamps
// to its range, a LeaveCheck runs) and every pending LeaveCheck; a refusal
// keeps the dialog open. Then acceptChanges(): storeValues; SetSetupChanged
// when DialogChanged (or always with frame.markChangedOnEveryOk); with
// frame.checkSetupOnOk the check (CheckSetupAfterEdit: it names any other
// setting it had to change); false keeps the dialog open. The dialog closes.
//
// Cancel (cancelClick), Escape and the title bar's close all restore the saved
// flag groups and close; nothing is written; no LeaveCheck runs meanwhile.
//
// Help line: setHelp(control, sentence) registers the sentence shown while the
// mouse is over the control (Enter or move); setHelp(control, "") makes the
// control clear the line (register the frames a dialog's table clears this
// way), keepHelp(control) makes it leave the line as it is, as does any
// control without an entry. The dialog's own background clears the line,
// unless setHelp(this, sentence) gave the dialog a sentence of its own.
// setButtons gives OK and Cancel the usual sentences. Switches:
// frame.helpNeverCleared (nothing ever clears it), frame.helpOnClick (a press
// on a control shows its sentence as well).
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "kit/field_binding.h"
#include "kit/window_utils.h"

class NumericBox;
class QLabel;
class QPushButton;

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // Flag groups a dialog saves at Load and restores on Cancel.
    enum FlagGroup : unsigned {
        kInstrumentFlags = 1u << 0,
        kFlowEqnFlags = 1u << 1,
        kPrintFlags = 1u << 2,
        kSignalFlags = 1u << 3,
        kMeterFlags = 1u << 4,
        kFlag41 = 1u << 5,
        kComp1Flags = 1u << 6,  // compensation input 0
        kComp2Flags = 1u << 7,  // compensation input 1
        kFluidFlags = 1u << 8,
    };

    // The per-dialog switches of the frame.
    struct Switches {
        bool checkSetupOnOk = false;
        bool markChangedOnEveryOk = false;
        unsigned flagGroups = 0;
        bool helpNeverCleared = false;  // "" entries and the background leave the line
        bool helpOnClick = false;       // a press on a control shows its sentence too
        // The message that names stored values the controls could not show;
        // "" gives "Error loading " and the caption.
        std::string loadErrorText;
    };

    explicit SetupDialog(QWidget* parent = nullptr);
    ~SetupDialog() override;

    Switches frame;

    // The changed flag (-1 / 0) under both names the dialogs use.
    int16_t DialogChanged = 0;
    int16_t& ValuesChanged = DialogChanged;
    // True while load() runs.
    bool LoadingForm = false;

    // Runs the Load steps; false when the dialog must not show.
    bool load();

    // The accept and cancel buttons' handlers ("pressing" from code).
    void acceptClick();
    void cancelClick();

    // Marks an edit (ignored while loading). For changes the automatic
    // tracking cannot see.
    void markChanged();
    // Connects the change signals of the widget and of all its descendants to
    // markChanged; load() does this for the whole dialog the first time.
    void trackChanges(QObject* root);
    // Changes of this control (and of nothing inside it) never count as edits:
    // a box the code alone fills, a list that only picks what another shows.
    // Call before the dialog loads.
    void ignoreChanges(QObject* control);

    // Whether this Load replaced a stored value the controls could not show.
    bool replacedAtLoad() const { return !replaced_.empty(); }

    QPushButton* acceptButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    bool isCancelling() const { return cancelling_; }

    // --- help line ---
    void setHelpLine(QLabel* line);
    QLabel* helpLine() const { return helpLine_; }
    void setHelp(QWidget* control, const std::string& sentence);
    void setHelp(std::initializer_list<QWidget*> controls, const std::string& sentence);
    void keepHelp(QWidget* control);
    // Shows a sentence ("" clears unless frame.helpNeverCleared).
    void showHelp(const std::string& sentence);

protected:
    // Wires OK (default button, Enter) and Cancel (Escape) to the frame.
    void setButtons(QPushButton* ok, QPushButton* cancel);

    // --- stored values the controls cannot show (see Load) ---
    // The stored code when it is one of `count` choices, else `fallback` (-1
    // for a pick-list grid: SelectGridRow makes that its first visible row);
    // a replaced code is noted under the field's name.
    int storedChoice(const std::string& stored, int count, const std::string& field, int fallback = 0);
    // Puts a stored number into the box, bounded by its tag (storedNumberText),
    // or by its spin button's range where the tag has no bounds;
    // a replaced value shows on yellow and is noted under the field's name.
    void showStoredNumber(NumericBox* box, const std::string& stored, const std::string& field,
                          const std::string& fallback = "0");
    // The same for a field shown as stored (blanks, trailing zeros and all):
    // the stored text stands when the box can show it, and a blank stays blank.
    void showStoredText(NumericBox* box, const std::string& stored, const std::string& field);
    // Notes a stored value replaced while loading: what it was, what shows.
    void noteReplaced(const std::string& field, const std::string& stored, const std::string& shown);
    // Whether the box still shows what showStoredNumber put there for a blank
    // stored number, and the person has neither keyed into it nor spun it: OK
    // then leaves the stored blank as it is.
    bool keepsBlank(const NumericBox* box) const;

    // Walk a dialog's binding rows (field_binding.h) in their order: setup ->
    // controls, through the stored-value rule above, and controls -> setup.
    void loadFields(std::span<const FieldBinding> rows);
    void storeFields(std::span<const FieldBinding> rows);

    virtual void arrangeLayout() {}
    virtual bool loadValues() = 0;
    virtual void applyConditions() {}
    virtual void storeValues() = 0;
    virtual bool acceptChanges();

    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HelpEntry {
        bool keep = false;
        std::string sentence;
    };
    bool runLeaveSteps();
    // The person's own entry in a box: a blank shown there is theirs no longer.
    void enteredInBox(const NumericBox* box);
    void saveFlagGroups();
    void restoreFlagGroups();
    void watchForHelp(QWidget* w);
    // Notes each code loaded by a binding row that the row's list hides and
    // Load moved to another row, where the check keeps it and OK stores the move.
    void noteCodesNotOffered();
    void reportReplaced();
    const HelpEntry* helpEntryFor(QObject* watched) const;

    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* helpLine_ = nullptr;
    std::map<const QObject*, HelpEntry> help_;
    std::set<const QObject*> untracked_;
    std::vector<std::string> replaced_;  // one line per replaced stored value
    std::map<const NumericBox*, QString> shownForBlank_;  // what Load showed for a blank number
    struct LoadedCode {
        FieldBinding row;
        std::string name;
        int16_t loaded;  // the code the row put there
    };
    std::vector<LoadedCode> loadedCodes_;  // this Load's codes, until it ends
    bool tracked_ = false;
    bool cancelling_ = false;
    bool flagsSaved_ = false;
};

// "Name(i)": the objectName of element i of a control array.
QString arrayName(const char* name, int index);

// The window a setup dialog opens over: the active modal dialog, else the
// main window.
QWidget* setupDialogParent();

// Builds the dialog and runs its Load under the hourglass, then shows it
// modally and deletes it once closed. Returns whether it was accepted.
template <class Dialog, class... Args>
bool showSetupDialog(Args&&... args) {
    auto accepted = std::make_shared<bool>(false);
    ShowFormModal([&]() -> QWidget* {
        auto* d = new Dialog(setupDialogParent(), std::forward<Args>(args)...);
        if (!d->load()) {
            delete d;
            return nullptr;
        }
        QObject::connect(d, &QDialog::accepted, [accepted] { *accepted = true; });
        return d;
    });
    return *accepted;
}
