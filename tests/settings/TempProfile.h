#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray Raw(const char (&text)[N]) {
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// A test name for a case of stored text: its index, then the text's letters and digits.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char c : info.param.stored) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// Stored text as a test prints it: control and non-ASCII bytes escaped.
inline void PrintStored(const QByteArray& stored, std::ostream* os) {
    for (const char c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            *os << "\\x"
                << "0123456789ABCDEF"[byte >> 4] << "0123456789ABCDEF"[byte & 15];
        } else {
            *os << c;
        }
    }
}

// A test folder with a settings file path in it; the file itself exists only once put there.
class TempProfile : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path() const { return dir_.filePath("Vistrel.ini"); }
    QString Folder() const { return dir_.path(); }

    void Put(const QByteArray& bytes) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray Bytes() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

  private:
    QTemporaryDir dir_;
};
