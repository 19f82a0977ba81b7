#include "translation/translation_file.h"

#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>

#include "platform/text.h"
#include "platform/uiport.h"

namespace {

const char* const kReadTitle = "Read error";
const char* const kReadError = "Error Reading file";
const char* const kOldFile = "Language file may be old, check with Norvane.";
const char* const kWriteError = " Error writing other fragment file";

// Lines of a file's bytes; a line ends at CR LF, LF or a lone CR, and the last
// one may have no end at all.
class LineReader {
public:
    explicit LineReader(const std::string& bytes) : d_(bytes) {}

    bool next(std::string& line) {
        if (pos_ >= d_.size()) return false;
        const size_t end = d_.find_first_of("\r\n", pos_);
        if (end == std::string::npos) {
            line.assign(d_, pos_, std::string::npos);
            pos_ = d_.size();
            return true;
        }
        line.assign(d_, pos_, end - pos_);
        pos_ = end + 1;
        if (d_[end] == '\r' && pos_ < d_.size() && d_[pos_] == '\n') ++pos_;
        return true;
    }

    // A text line: cut to what the table keeps.
    bool nextText(std::string& text) {
        if (!next(text)) return false;
        if (text.size() > static_cast<size_t>(kMessageTextMax)) text.resize(kMessageTextMax);
        return true;
    }

private:
    const std::string& d_;
    size_t pos_ = 0;
};

// Line breaks in a text would move every later message of the file by a line.
void appendLine(std::string& out, const std::string& text) {
    for (char c : text) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    out += "\r\n";
}

// Why the file must not be replaced although this user might (an
// administrator may write anything): a file or folder without any write
// permission is read-only for everybody. "" when nothing forbids it.
std::string readOnlyReason(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0) return "the file is read-only.";
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & 0222) == 0) return "the folder is read-only.";
    return {};
}

} // namespace

TransFileType transFileType(int16_t model) {
    switch (model) {
    case 2: return {"lt2", "Translation ZR2 (*.lt2)"};
    case 4: return {"ltR", "Translation RQV (*.ltR)"};
    default: return {"lt1", "Translation ZR1 (*.lt1)"};
    }
}

TransReadResult parseTranslationFile(const std::string& bytes, std::array<MessageRecord, kMaxMessages + 1>& table) {
    TransReadResult r;
    LineReader in(bytes);
    std::string line;
    // A failure while reading message n (its number line belongs to it): the
    // messages before it are complete.
    int announced = 0;
    auto fail = [&](int n) {
        r.ok = false;
        r.count = static_cast<int16_t>(std::max(0, n - 1));
        r.message = n > kMaxMessages || (n > 1 && n < announced) ? kOldFile : kReadError;
        return r;
    };

    if (!in.next(line)) return fail(0);
    bool overflow = false;
    const int16_t count = fnCInt(fnVal(line), &overflow);
    if (overflow) return fail(0);
    if (count <= 0) {
        r.ok = true;
        return r;
    }
    announced = count;

    for (int n = 1; n <= count; ++n) {
        if (n > kMaxMessages) return fail(n);
        if (!in.next(line)) return fail(n);  // "Message# n", never examined
        MessageRecord& m = table[static_cast<size_t>(n)];
        if (!in.nextText(m.English)) return fail(n);
        if (!in.nextText(m.Other)) return fail(n);
        if (!in.nextText(m.Comment)) return fail(n);
    }
    r.ok = true;
    r.count = count;
    return r;
}

std::string buildTranslationFile(std::array<MessageRecord, kMaxMessages + 1>& table, int16_t count) {
    const int n = std::clamp<int>(count, 0, kMaxMessages);
    std::string out;
    out.reserve(16 + static_cast<size_t>(n) * 120);
    appendLine(out, " " + fnStr(n) + " ");
    for (int i = 1; i <= n; ++i) {
        MessageRecord& m = table[static_cast<size_t>(i)];
        appendLine(out, "Message# " + fnStr(i));
        if (m.English.empty()) m.English = " ";
        appendLine(out, m.English);
        appendLine(out, m.Other.empty() ? m.English : m.Other);
        appendLine(out, m.Comment);
    }
    return out;
}

bool ReadTranslationFile() {
    std::string bytes;
    bool opened = false;
    {
        QFile f(QFile::decodeName(QByteArray::fromStdString(gTransFile)));
        if (f.open(QIODevice::ReadOnly)) {
            opened = true;
            bytes = f.readAll().toStdString();
            if (f.error() != QFileDevice::NoError) opened = false;
        }
    }
    TransReadResult r;
    if (opened) {
        r = parseTranslationFile(bytes, gMessages);
    } else {
        r.message = kReadError;
    }

    gMsgCount = r.count;
    if (gMsgCount < 1) gMsgIndex = 0;
    else if (r.ok) gMsgIndex = 1;
    else gMsgIndex = std::clamp<int16_t>(gMsgIndex, 1, gMsgCount);
    ShowMsgTotal();
    if (!r.ok) MsgBox(r.message, vbInformation, kReadTitle);
    return r.ok;
}

bool WriteTranslationFile() {
    const std::string bytes = buildTranslationFile(gMessages, gMsgCount);
    // Written beside the old file and renamed over it: a failure at any point
    // leaves the old file whole.
    QSaveFile f(QFile::decodeName(QByteArray::fromStdString(gTransFile)));
    std::string why = readOnlyReason(gTransFile);
    bool ok = why.empty() && f.open(QIODevice::WriteOnly);
    if (ok) ok = f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    if (ok) ok = f.commit();
    if (!ok) {
        if (why.empty()) why = fromQ(f.errorString());
        f.cancelWriting();
        MsgBox(std::string(kWriteError) + "\r\n\r\n" + utf8ToCp1252(gTransFile) + (why.empty() ? "" : ": " + why), vbInformation,
               kReadTitle);
        return false;
    }
    gTransChanged = false;
    return true;
}
