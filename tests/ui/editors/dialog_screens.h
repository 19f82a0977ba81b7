#pragma once
// Screenshots of the setup dialogs, on request: FLOWSETUP_SHOTS=<folder> names
// where the PNG files go; without it a screenshot test is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>
#include <cstdlib>

#include "support/editor_window.h"

class DialogScreensTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        const char* where = std::getenv("FLOWSETUP_SHOTS");
        if (!where) GTEST_SKIP() << "set FLOWSETUP_SHOTS to a folder to grab the dialogs";
        folder = QString::fromLocal8Bit(where);
    }

    // The widget as it looks now, as <folder>/<name>.png.
    void save(QWidget* w, const QString& name) const { w->grab().save(QDir(folder).filePath(name + ".png")); }

    // Opens the dialog, lets `prepare` set it up, and saves it.
    template <class Dialog>
    void shoot(const QString& name, void (*prepare)(Dialog&) = nullptr) {
        auto d = openDialog<Dialog>();
        ASSERT_TRUE(d);
        if (prepare) prepare(*d);
        QApplication::processEvents();
        save(d.get(), name);
    }

    QString folder;
};
