// Windows-1252 <-> Unicode. Files and the instrument speak Windows-1252; Qt
// widgets take QString and the text files we save are UTF-8.
#include "platform/text.h"

#include <QFile>
#include <QString>

namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five undefined bytes, which map
// to the C1 control of the same number (as Windows does).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t toUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0) return kHigh[c - 0x80];
    return c;
}

char fromUnicode(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return static_cast<char>(0x80 + i);
    if (u >= 0x80 && u <= 0x9F) return static_cast<char>(u);
    return '?';
}
} // namespace

QString toQ(const std::string& cp1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (unsigned char c : cp1252) out.append(QChar(toUnicode(c)));
    return out;
}

std::string fromQ(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) out.push_back(fromUnicode(c.unicode()));
    return out;
}

std::string cp1252ToUtf8(const std::string& cp1252) { return toQ(cp1252).toUtf8().toStdString(); }

std::string utf8ToCp1252(const std::string& utf8) {
    return fromQ(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string displayPath(const std::string& path) {
    return fromQ(QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size()))));
}
