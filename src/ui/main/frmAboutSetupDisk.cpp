/*
 * Fills the about window from the program's global state. brandingText and informationText build
 * CR LF texts from the OEM and template globals, and shown() turns them into LF text for the
 * labels. The constructor lays out the model picture, the two texts, two empty lines and OK in a
 * grid centred on the main window. The picture is watched through eventFilter, so a double click
 * on it writes the build text into lblBuild. Escape and OK both close the window accepted.
 */
#include "main/frmAboutSetupDisk.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>

#include "kit/window_utils.h"
#include "main/frmMain.h"
#include "platform/text.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {
// Labels break lines at LF alone.
QString shown(const std::string& crlfText) { return toQ(fnReplaceText(crlfText, "\r\n", "\n")); }
} // namespace

std::string frmAboutSetupDisk::brandingText() {
    // Four leading line breaks give blank lines above the company name. The part description and
    // its blank line are added only when one is set, so an empty description leaves no gap before
    // the version line.
    std::string t = gCrLf + gCrLf + gCrLf + gCrLf + gOemCompanyName + gCrLf + gCrLf;
    if (!gOemPartDesc.empty()) t += gOemPartDesc + gCrLf + gCrLf;
    return t + "Setup software Ver. " + gOemPartVer;
}

std::string frmAboutSetupDisk::informationText() {
    std::string t;
    // A built-in template shows its description first. The file name line is added in every case,
    // run through displayPath.
    if (gBuiltInTemplate) t = "Built in template." + gCrLf + gCrLf + "Description : " + gTemplateDescription + gCrLf;
    return t + "File Name   : " + displayPath(gTemplateFile) + gCrLf;
}

frmAboutSetupDisk::frmAboutSetupDisk(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAboutSetupDisk");
    setWindowTitle(toQ(fnSubstModelName("About <<ModelName>> Setup Software")));

    auto* g = new QGridLayout(this);
    pctModel = new QLabel(this);
    pctModel->setObjectName("pctModel");
    // ModelPic holds two pictures: model 4 takes index 0 and every other model index 1. With no
    // main window the label stays without a picture.
    if (frmMain* main = frmMain::instance()) pctModel->setPixmap(main->ModelPic[gModelNumber == 4 ? 0 : 1]->pixmap());
    pctModel->installEventFilter(this);
    impMessage = new QLabel(this);
    impMessage->setObjectName("impMessage");
    impMessage->setText(shown(brandingText()));
    Information = new QLabel(this);
    Information->setObjectName("Information");
    Information->setText(shown(informationText()));
    // The user can select the file name text with the mouse, and so copy it.
    Information->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblBuild = new QLabel(this);
    lblBuild->setObjectName("lblBuild");
    lblFileExtension = new QLabel(this);
    lblFileExtension->setObjectName("lblFileExtension");
    cmdOkay = new QPushButton("OK", this);
    cmdOkay->setObjectName("cmdOkay");
    cmdOkay->setDefault(true);
    connect(cmdOkay, &QPushButton::clicked, this, &frmAboutSetupDisk::cmdOkay_Click);

    g->addWidget(pctModel, 0, 0, Qt::AlignTop);
    g->addWidget(impMessage, 0, 1);
    g->addWidget(Information, 1, 0, 1, 2);
    g->addWidget(lblBuild, 2, 0, 1, 2);
    g->addWidget(lblFileExtension, 3, 0, 1, 2);
    g->addWidget(cmdOkay, 4, 1, Qt::AlignRight);
    setMinimumWidth(420);
    CenterOnMainForm(this);
}

void frmAboutSetupDisk::cmdOkay_Click() { accept(); }

void frmAboutSetupDisk::pctModel_DblClick() { lblBuild->setText(toQ("Build: W8-4\n06/23/17 12:53PM")); }

void frmAboutSetupDisk::keyPressEvent(QKeyEvent* event) {
    // Escape goes through the same path as OK, so the dialog ends accepted rather than rejected.
    if (event->key() == Qt::Key_Escape) {
        cmdOkay_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmAboutSetupDisk::eventFilter(QObject* watched, QEvent* event) {
    // The double click is handled and then still passed on, so the label's own handling is not
    // blocked.
    if (watched == pctModel && event->type() == QEvent::MouseButtonDblClick) pctModel_DblClick();
    return QDialog::eventFilter(watched, event);
}
