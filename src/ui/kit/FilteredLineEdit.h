#pragma once
// A one-line text box whose every input passes one routine: typed keys, pasted
// text (shortcut, context menu, middle click) and dropped text all arrive as
// a series of typed characters, so nothing reaches the text unchecked.
#include <QLineEdit>
#include <cstdint>
#include <string>

class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FilteredLineEdit(QWidget* parent = nullptr);

    // The box's format text (the old Tag property).
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& tag() const { return m_tag; }

    // Feeds the text in as if its characters were typed at the caret (a
    // selection is removed first, as a paste replaces it).
    void typeText(const QString& text);

    // Pastes the clipboard through typeText.
    void pasteFiltered();

signals:
    // The person typed, pasted, dropped or deleted something in the box, even
    // when the text came out as it was (a 0 typed over a selected 0): what the
    // box shows is then their own entry. typeText counts as typing; setText
    // from code sends none.
    void keyedIn();

protected:
    // One typed character (Windows-1252), the caret at `caret`, `selLength`
    // characters selected from there. Subclasses apply their rule.
    virtual void typeChar(char c, int caret, int selLength) = 0;
    // Whether the box lets the plain line editor remove text (cut, delete keys).
    virtual bool allowsDeletion() const { return true; }

    // Puts text and caret into the widget, touching only what changed.
    void applyText(const std::string& text, int caret);

    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    // True for a key this class or the subclass has fully handled.
    bool handleEditShortcut(QKeyEvent* e);

private:
    std::string m_tag;
};
