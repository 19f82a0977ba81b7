#pragma once
// The template window: pick one of the model's standard templates, open any
// setup file instead, or (supervisor, no preset model) rebuild the list.
#include <QDialog>
#include <QObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <map>
#include <string>

#include "setup/template_list.h"

class frmSelectTemplate : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectTemplate(QWidget* parent = nullptr);

    QListWidget* OpenTemplate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOpenFile = nullptr;
    QPushButton* cmdRebuildList = nullptr;
    QLabel* TemplateHelpFrame = nullptr;

    // Handlers (also what a test presses).
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdOpenFile_Click();
    void cmdRebuildList_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void Form_Load();
    void fillList();

    std::map<QObject*, std::string> help_;
};

// Shows the file dialog the template commands ask for.
std::string showTemplateFileDialog(const TemplateFileDialogRequest& request);

// Lets the template logic show the template window and the file dialog for
// as long as `context` lives (with none, until the state reset).
void installTemplateWindowHooks(QObject* context);
