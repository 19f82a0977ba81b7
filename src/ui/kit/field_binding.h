#pragma once
// One row per setup field a dialog moves: the stored text, the control that
// shows it, the form the value takes each way, and when the field travels at
// all. A dialog lists its rows once and both loadValues and storeValues walk
// them (SetupDialog::loadFields / storeFields), so a field cannot be read one
// way and written another. What one field needs beyond its row stays a named
// step of the dialog beside the table.
//
//   form        control               read at Load                written on OK
//   Number      NumericBox            showStoredNumber            fnLTrim(text), a blank kept
//                                                                 until keyed in (keepsBlank)
//   NumberAsStored  NumericBox        showStoredText              fnLTrim(text)
//   Text        line edit             as stored                   as shown
//               (a NumericBox)        showStoredText
//   Ticked      check box             storedTicked                tickedText
//   Time        TimeBox               timeBoxText                 fnStripColons(text)
//   BlankCode   a chosen code         storedChoice                blankNumberText(code)
//   Code        a chosen code         storedChoice                fnStr(code)
//   Own         the dialog's own      show(stored)                take()
//
// NumberAsStored is a number field whose dialog shows the stored text as it
// stands, leading blanks and trailing zeros included, and bounds it only once
// the technician leaves the field; a stored text the box could not show at
// all (outside its bounds, not finite, no number) is still replaced at Load.
//
// An Own row is a field with a reading rule of its own (a list whose order is
// not the stored code, a value that also sets other controls): its two steps
// are named beside the table, but the stored field is still named only in
// the row, so Load and OK cannot reach different fields. The field may be
// held in a type of its own (a number, a whole record): show and take see it
// in that type. A field the dialog only derives on OK has no show.
//
// bindSwitch and bindWhole are Own rows over a field the setup record holds
// as a whole number: an on/off check box (ticked when not 0, written 1 or 0),
// and a working copy of the dialog's (copied at Load, copied back on OK).
#include <QAbstractButton>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

class QLabel;
class QWidget;

enum class StoredForm { Number, NumberAsStored, Text, Ticked, Time, BlankCode, Code, Own };

struct FieldBinding {
    // The stored text of every form but Own (Own binds its field itself).
    std::string* stored = nullptr;
    StoredForm form = StoredForm::Text;
    // The control of a Number, NumberAsStored, Text, Ticked or Time field.
    QWidget* control = nullptr;
    // A code field: the dialog's chosen code, how many choices there are, and
    // the one shown for a stored code that is none of them (-1: a pick-list
    // grid's first visible row).
    int16_t* code = nullptr;
    int count = 0;
    int fallback = 0;
    // The list that shows a code's choices (a pick-list grid, list or combo
    // box), and which stored codes stand as stored (none: every one): those
    // the setup check keeps and nothing else decides. A standing code the list
    // hides, which Load therefore moves to another row, is named in that
    // message with the row shown instead; one the check would replace anyway,
    // or that the dialog's other choices decide (a relay function with a
    // single mode), goes quietly.
    const QWidget* list = nullptr;
    std::function<bool(int)> kept;
    // The field's name in the message of values that could not be shown; a
    // caption, when given, names it by its text at the time of loading.
    std::string name;
    const QLabel* caption = nullptr;
    // Loaded and stored only while this holds (none: always).
    std::function<bool()> when;
    // Written back on OK only while this holds as well (none: always): a
    // field the dialog shows but leaves as stored until something makes the
    // shown value the one to keep.
    std::function<bool()> storeWhen;
    // An Own field: shows the stored value, and writes the value OK stores;
    // both are bound to the field by bindOwn.
    std::function<void()> show;
    std::function<void()> take;

    FieldBinding named(std::string fieldName) && {
        name = std::move(fieldName);
        return std::move(*this);
    }
    FieldBinding shownIn(const QWidget* choices, std::function<bool(int)> standing = {}) && {
        list = choices;
        kept = std::move(standing);
        return std::move(*this);
    }
    FieldBinding namedBy(const QLabel* label) && {
        caption = label;
        return std::move(*this);
    }
    FieldBinding onlyWhen(std::function<bool()> condition) && {
        when = std::move(condition);
        return std::move(*this);
    }
    FieldBinding storedOnlyWhen(std::function<bool()> condition) && {
        storeWhen = std::move(condition);
        return std::move(*this);
    }
};

// A row is written bindField(stored, form, control), bindCode(stored, form,
// code, count, fallback), bindOwn(stored, show, take), bindSwitch(number,
// box) or bindWhole(number, copy), then .named / .namedBy / .shownIn /
// .onlyWhen / .storedOnlyWhen as it needs.
inline FieldBinding bindField(std::string& stored, StoredForm form, QWidget* control) {
    FieldBinding row;
    row.stored = &stored;
    row.form = form;
    row.control = control;
    return row;
}
inline FieldBinding bindCode(std::string& stored, StoredForm form, int16_t& code, int count, int fallback = 0) {
    FieldBinding row;
    row.stored = &stored;
    row.form = form;
    row.code = &code;
    row.count = count;
    row.fallback = fallback;
    return row;
}
template <class T>
FieldBinding bindOwn(T& stored, std::type_identity_t<std::function<void(const T&)>> show,
                     std::type_identity_t<std::function<T()>> take) {
    FieldBinding row;
    row.form = StoredForm::Own;
    if (show) row.show = [&stored, show = std::move(show)] { show(stored); };
    if (take) row.take = [&stored, take = std::move(take)] { stored = take(); };
    return row;
}
inline FieldBinding bindSwitch(int16_t& stored, QAbstractButton* box) {
    return bindOwn(
        stored, [box](int16_t value) { box->setChecked(value != 0); },
        [box] { return static_cast<int16_t>(box->isChecked() ? 1 : 0); });
}
inline FieldBinding bindWhole(int16_t& stored, int16_t& copy) {
    return bindOwn(
        stored, [&copy](int16_t value) { copy = value; }, [&copy] { return copy; });
}
