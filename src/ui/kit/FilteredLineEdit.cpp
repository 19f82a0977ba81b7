/*
 * Sends every way text can enter the box through the subclass's typeChar, one character at a time,
 * so the subclass's filter sees each one. The ways are plain keystrokes, the paste shortcut, the
 * box's own context menu, middle-click selection paste and drops. typeText is the shared path for
 * text of more than one character: it removes any selection itself, then feeds the characters in
 * at the moving caret. Subclasses write their result back with applyText. The edits the plain
 * QLineEdit still makes (Backspace, cut, undo) reach keyedIn through textEdited, and
 * allowsDeletion decides which of those it may make at all.
 */
#include "kit/FilteredLineEdit.h"

#include <QAction>
#include <QKeySequence>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "platform/text.h"

FilteredLineEdit::FilteredLineEdit(QWidget* parent) : QLineEdit(parent) {
    // Digits need no input method; a composed text would bypass the filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Deletions, cuts and undos the plain line editor makes for the person.
    connect(this, &QLineEdit::textEdited, this, &FilteredLineEdit::keyedIn);
}

void FilteredLineEdit::applyText(const std::string& text, int caret) {
    const QString q = toQ(text);
    // QLineEdit::setText clears the selection and the undo history and moves the cursor to the
    // end, so it is skipped when the text is already the same.
    if (q != QLineEdit::text()) setText(q);
    // Always set, because a setText above leaves the cursor at the end of the line.
    setCursorPosition(caret);
}

void FilteredLineEdit::typeText(const QString& text) {
    // The selection is removed here, so every typeChar below gets a selection length of 0. When
    // allowsDeletion is false the selected text stays and only the caret moves to the selection's
    // start, where the characters then go in.
    if (hasSelectedText()) {
        const int start = selectionStart();
        if (allowsDeletion()) {
            QString t = QLineEdit::text();
            t.remove(start, selectedText().size());
            setText(t);
        }
        setCursorPosition(start);
    }
    deselect();
    // Each character goes in at the caret the previous typeChar left, so the subclass's handling
    // of one character decides where the next one lands.
    for (char c : fromQ(text)) typeChar(c, cursorPosition(), 0);
    // Only one keyedIn for the whole text, and it is sent even if the filter refused every
    // character.
    emit keyedIn();
}

void FilteredLineEdit::pasteFiltered() {
    // A read-only box ignores the paste completely.
    if (!isReadOnly()) typeText(QGuiApplication::clipboard()->text());
}

bool FilteredLineEdit::handleEditShortcut(QKeyEvent* e) {
    // Paste is always taken over, so the clipboard text reaches the filter and never QLineEdit's
    // own insert.
    if (e->matches(QKeySequence::Paste)) {
        pasteFiltered();
        return true;
    }
    // When deletion is allowed, the remaining editing shortcuts fall through to QLineEdit.
    if (allowsDeletion()) return false;
    static const QKeySequence::StandardKey kEditing[] = {
        QKeySequence::Cut,           QKeySequence::Undo,           QKeySequence::Redo,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    // Otherwise, shortcuts that would remove or restore text are consumed and do nothing.
    for (auto k : kEditing)
        if (e->matches(k)) return true;  // swallowed
    return false;
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* e) {
    // A read-only box passes every key to QLineEdit, so navigation, selection and copy keep
    // working.
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (handleEditShortcut(e)) {
        e->accept();
        return;
    }
    const QString t = e->text();
    // A plain character is one code unit that is neither a control character below space nor DEL,
    // pressed without Ctrl, Alt or Meta. Shift is allowed, so 'A' counts. Arrows, Backspace and
    // Enter fall to QLineEdit at the end.
    const bool plainChar = t.size() == 1 && t[0].unicode() >= 0x20 && t[0].unicode() != 0x7F &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plainChar) {
        // Unlike typeText, the selection is not removed here; typeChar gets its start and length
        // and decides. For "123" with "2" selected, caret is 1 and sel is 1.
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        const int sel = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
        const std::string c = fromQ(t);
        // A character that does not convert to exactly one byte is dropped, yet keyedIn is still
        // sent.
        if (c.size() == 1) typeChar(c[0], caret, sel);
        emit keyedIn();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* e) {
    // Our own menu in place of the standard one, whose Paste would bypass the
    // filter; the actions are named so that tests can find them.
    auto* menu = new QMenu(this);
    // A new menu is built on each right click; this frees it once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    // Undo, Redo, Cut and Delete also need allowsDeletion. Copy and Select All stay available in a
    // read-only box.
    const bool edits = editable && allowsDeletion();
    auto add = [&](const char* name, const QString& text, QKeySequence::StandardKey key, bool enabled,
                   auto slot) {
        QString caption = text;
        const QKeySequence seq(key);
        // The shortcut is shown after a tab. UnknownKey gives an empty sequence, so Delete shows
        // none.
        if (!seq.isEmpty()) caption += QLatin1Char('\t') + seq.toString(QKeySequence::NativeText);
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
    };
    add("edit-undo", tr("&Undo"), QKeySequence::Undo, edits && isUndoAvailable(), [this] { undo(); });
    add("edit-redo", tr("&Redo"), QKeySequence::Redo, edits && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("edit-cut", tr("Cu&t"), QKeySequence::Cut, edits && hasSelectedText(), [this] { cut(); });
    add("edit-copy", tr("&Copy"), QKeySequence::Copy, hasSelectedText(), [this] { copy(); });
    add("edit-paste", tr("&Paste"), QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { pasteFiltered(); });
    add("edit-delete", tr("Delete"), QKeySequence::UnknownKey, edits && hasSelectedText(), [this] { del(); });
    menu->addSeparator();
    add("select-all", tr("Select All"), QKeySequence::SelectAll, !text().isEmpty(), [this] { selectAll(); });
    // popup returns at once; the menu acts later through the connected slots.
    menu->popup(e->globalPos());
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The X11 middle-click paste goes through the filter as well.
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            // The caret goes where the click was, and the selection clipboard's text is typed in
            // there.
            setCursorPosition(cursorPositionAt(e->position().toPoint()));
            typeText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        // Accepted even when read-only, so QLineEdit never pastes unfiltered.
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void FilteredLineEdit::dropEvent(QDropEvent* e) {
    // A drop is refused when the box is read-only or the data carries no text.
    if (isReadOnly() || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    typeText(e->mimeData()->text());
    // A copy action, so a drag source does not remove the text as it would for a move.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // The box takes the focus, so leaving it later runs the usual focus-out handling.
    setFocus(Qt::MouseFocusReason);
}
