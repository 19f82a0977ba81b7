#pragma once
// "Search": lists the numbers of the messages whose texts contain a search
// text. OK (or a double click on an entry) makes the chosen entry's message
// the current one and remembers the search, which runs again when the dialog
// next opens.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class HelpLine;

class frmsearch : public QDialog {
    Q_OBJECT
public:
    explicit frmsearch(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // "Enter word(s) to search for:"
    QLineEdit* tbSearch = nullptr;
    QCheckBox* chEnglish = nullptr;
    QCheckBox* chOther = nullptr;
    QCheckBox* chComment = nullptr;
    QPushButton* cmdSearchNow = nullptr;
    QPushButton* cmdNewSearch = nullptr;
    QLabel* Label2 = nullptr;  // "Message numbers containing"
    QLabel* lblSearch = nullptr;
    QLabel* Label3 = nullptr;  // " the word(s)"
    QListWidget* lbSearch = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void cmdSearchNow_Click();
    void cmdNewSearch_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void lbSearch_DblClick(QListWidgetItem* item);

    // The help sentence of a control ("" for none).
    std::string helpText(const QObject* control) const;

private:
    HelpLine* help_ = nullptr;
};
