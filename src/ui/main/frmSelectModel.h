#pragma once
// The model choice for an installation with no preset model: the five models
// by name; OK (or a double click) takes the selected one.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <cstdint>

class frmSelectModel : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectModel(QWidget* parent = nullptr);

    // The model of the selected row (1..5), -1 when none is selected.
    int16_t chosenModel() const;

    // Shows the window modally over `parent`; the model chosen with OK, or -1
    // when the person cancelled.
    static int16_t choose(QWidget* parent);

    QListWidget* lstModel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
};
