#pragma once
// What the two transfer windows share: the binding of a transfer view to the
// bar, percent label and the two lists, and the help line that names what the
// mouse is over.
#include <QObject>
#include <functional>
#include <map>
#include <string>

class QLabel;
class QListWidget;
class QProgressBar;
class QWidget;

namespace xfer {

class TransferView;

// Draws `view` into the controls for the life of the object, and at once.
class ViewBinding {
public:
    ViewBinding(TransferView& view, QProgressBar* bar, QLabel* percent, QListWidget* status, QListWidget* errors);
    ~ViewBinding();
    ViewBinding(const ViewBinding&) = delete;
    ViewBinding& operator=(const ViewBinding&) = delete;
    void redrawAll();

private:
    void redrawBar();
    void redrawStatus();
    void redrawErrors();
    TransferView& view_;
    QProgressBar* bar_;
    QLabel* percent_;
    QListWidget* status_;
    QListWidget* errors_;
};

// The help line: a sentence per control, shown while the mouse moves over it;
// over anything else of the window the line is cleared. A control may instead
// give its sentence by the mouse position (in the control's own pixels).
class MiniHelp : public QObject {
public:
    MiniHelp(QWidget* window, QLabel* line);
    void add(QWidget* control, const std::string& text);
    void addZones(QWidget* control, std::function<std::string(int x)> byX);
    // What the line shows with the mouse at x over `control`.
    std::string textAt(const QObject* control, int x) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* w);
    QLabel* line_;
    std::map<const QObject*, std::string> texts_;
    std::map<const QObject*, std::function<std::string(int)>> zones_;
};

} // namespace xfer
