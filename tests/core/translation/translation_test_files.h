#pragma once
// Translation files in a fresh temporary folder for a test: where a name
// lands, bytes put there and read back, and a file as the program writes it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/text.h"

class TranslationTestFiles {
protected:
    std::string path(const char* name) const { return dir.path().toStdString() + "/" + name; }
    void put(const std::string& bytes, const char* name = "t.lt1") const {
        QFile f(QString::fromStdString(path(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string get(const char* name = "t.lt1") const {
        QFile f(QString::fromStdString(path(name)));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    // A file announcing `announced` messages that holds `held` of them, each
    // written as the program writes it (with `eol` line ends).
    static std::string file(int announced, int held, const std::string& eol = "\r\n") {
        std::string s = " " + fnStr(announced) + " " + eol;
        for (int n = 1; n <= held; ++n)
            s += "Message# " + fnStr(n) + eol + "E" + fnStr(n) + eol + "O" + fnStr(n) + eol + "C" + fnStr(n) + eol;
        return s;
    }

    QTemporaryDir dir;
};
