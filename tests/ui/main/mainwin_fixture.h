#pragma once
// A main window of a chosen model on a clean program, with no OEM data file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "main/frmMain.h"
#include "platform/reset.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/state.h"
#include "support/fake_ui.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { freshProgram(); }
    void freshProgram() {
        plat::resetAllState();
        setProgramFolder(dir.path().toStdString());
        // As the window's load step leaves it: the four-relay option on.
        SetFlag(FLAG_FOUR_RELAYS);
    }
    void TearDown() override {
        w.reset();
        setProgramFolder(".");
    }

    // A window for the model (-1: none chosen) on a fresh program, its menus refreshed.
    frmMain& open(int model, bool supervisor = false) {
        w.reset();
        freshProgram();
        w = std::make_unique<frmMain>();
        if (model != -1) SelectInstrumentModel(static_cast<int16_t>(model));
        gSupervisorMode = supervisor ? -1 : 0;
        w->RefreshMenus();
        return *w;
    }
    // Selects the page, which refreshes it.
    void select(int page) {
        w->tabMain->setCurrentIndex(page);
        w->RefreshPageControls(page);
    }
    QObject* ctl(const char* name) const {
        QObject* o = w->control(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    QString text(const char* name) const { return ctl(name)->property("text").toString(); }

    QTemporaryDir dir;
    FakeUi ui;
    std::unique_ptr<frmMain> w;
};
