/*
 * Builds the main window and keeps a pointer to it for frmMain::instance(). The constructor
 * registers the window before building it, and the destructor clears the pointer only while it
 * still names this window, so a window constructed later stays the one returned. buildWindow
 * stacks four tab pages, a row of three status labels and a sunken help line in one central
 * widget.
 */
#include "main/frmMain.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/uiport.h"
#include "platform/text.h"

namespace {
frmMain* gMainInstance = nullptr;
}

frmMain* frmMain::instance() { return gMainInstance; }

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    gMainInstance = this;
    setObjectName("frmMain");
    buildWindow();
}

frmMain::~frmMain() {
    // A frmMain built later has already replaced the pointer; clearing it here would drop that
    // window.
    if (gMainInstance == this) gMainInstance = nullptr;
}

void frmMain::buildWindow() {
    setWindowTitle("Setup Software");
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    tabMain = new QTabWidget(central);
    tabMain->setObjectName("tabMain");
    const char* captions[4] = {"File", "Setup", "View", "Misc"};
    for (int i = 0; i < 4; ++i) {
        pnlPage[i] = new QWidget;
        pnlPage[i]->setObjectName(QString("pnlPage(%1)").arg(i));
        tabMain->addTab(pnlPage[i], captions[i]);
    }
    v->addWidget(tabMain, 1);
    auto* status = new QHBoxLayout;
    lblModemMsg = new QLabel(central);
    lblModemMsg->setObjectName("lblModemMsg");
    lblModemMsg2 = new QLabel(central);
    lblModemMsg2->setObjectName("lblModemMsg2");
    lblVer16 = new QLabel(central);
    lblVer16->setObjectName("lblVer16");
    // The two modem labels share spare width equally; lblVer16 takes only the width it needs.
    status->addWidget(lblModemMsg, 1);
    status->addWidget(lblModemMsg2, 1);
    status->addWidget(lblVer16);
    v->addLayout(status);
    pnlMiniHelp = new QLabel(central);
    pnlMiniHelp->setObjectName("pnlMiniHelp");
    pnlMiniHelp->setFrameShape(QFrame::Panel);
    pnlMiniHelp->setFrameShadow(QFrame::Sunken);
    pnlMiniHelp->setMinimumHeight(25);
    v->addWidget(pnlMiniHelp);
    setCentralWidget(central);
    resize(640, 420);
}
