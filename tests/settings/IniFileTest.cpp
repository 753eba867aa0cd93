/*
 * Checks TIniFile against real files: the TempProfile fixture supplies a path, Put stores the
 * starting bytes and Bytes reads back what is there. The read cases fix which entry is found and
 * how its value is trimmed and unquoted. The write cases compare whole files byte by byte, so a
 * change outside the one entry shows. The remaining tests cover damaged, missing, refused and
 * unwritable files.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/base/Error.h"
#include "settings/IniFile.h"
#include "settings/TempProfile.h"

namespace {

using namespace Qt::StringLiterals;

struct ReadCase {
    const char* name;
    QByteArray file;
    // The marker is also the default passed to ReadString, which keeps an absent key apart from
    // one stored with an empty value.
    QString expected;  // "<default>" when the key must read as absent
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// TempProfile already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class IniFileRead : public TempProfile, public testing::WithParamInterface<ReadCase> {};

TEST_P(IniFileRead, FollowsTheProfileRules) {
    Put(GetParam().file);
    EXPECT_EQ(TIniFile(Path()).ReadString("Options", "Outline Color", "<default>"),
              GetParam().expected);
}

// Blanks around the value go first, then one pair of matching quotes, so blanks inside quotes
// survive and ''x'' keeps its inner pair. The search stays in the first section of the name: when
// that one lacks the key, a later section of the same name is not consulted and the default is
// returned.
INSTANTIATE_TEST_SUITE_P(
    Files, IniFileRead,
    testing::Values(
        ReadCase{"Plain", "[Options]\r\nOutline Color=clRed\r\n", "clRed"},
        ReadCase{"AnyCase", "[OPTIONS]\r\nOUTLINE color=clRed", "clRed"},
        ReadCase{"BlanksAround", "  [ Options ]  \r\n \tOutline Color \t=  clRed  \r\n", "clRed"},
        ReadCase{"DoubleQuotes", "[Options]\r\nOutline Color=\" a b \"\r\n", " a b "},
        ReadCase{"SingleQuotes", "[Options]\r\nOutline Color='x'\r\n", "x"},
        ReadCase{"OnePairOnly", "[Options]\r\nOutline Color=''x''\r\n", "'x'"},
        ReadCase{"MismatchedQuotes", "[Options]\r\nOutline Color=\"x'\r\n", "\"x'"},
        ReadCase{"LoneQuote", "[Options]\r\nOutline Color=\"\r\n", "\""},
        ReadCase{"EmptyValue", "[Options]\r\nOutline Color=\r\n", ""},
        ReadCase{"EqualsInValue", "[Options]\r\nOutline Color=a=b\r\n", "a=b"},
        ReadCase{"Utf8Value", "[Options]\r\nOutline Color=gr\xC3\xBCn\r\n", u"grün"_s},
        ReadCase{"LineFeedsOnly", "[Options]\nOutline Color=clRed\n", "clRed"},
        ReadCase{"Utf8Mark", "\xEF\xBB\xBF[Options]\r\nOutline Color=clRed\r\n", "clRed"},
        ReadCase{"FirstSectionWins", "[Options]\r\nx=1\r\n[Options]\r\nOutline Color=2\r\n",
                 "<default>"},
        ReadCase{"FirstKeyWins", "[Options]\r\nOutline Color=1\r\nOutline Color=2\r\n", "1"},
        ReadCase{"OtherSection", "[Other]\r\nOutline Color=1\r\n", "<default>"},
        ReadCase{"BeforeAnySection", "Outline Color=1\r\n[Options]\r\n", "<default>"},
        ReadCase{"NoEquals", "[Options]\r\nOutline Color\r\n", "<default>"},
        ReadCase{"Utf16File", Raw("\xFF\xFE[\0O\0]\0"), "<default>"},
        ReadCase{"EmptyFile", "", "<default>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempProfile, ReadsPastGarbageWithoutHarm) {
    // Holds NUL bytes, invalid UTF-8, stray carriage returns, a line of over a million characters
    // and a section header that is never closed. The valid section after it must still be found.
    const QByteArray garbage =
        Raw("\0\xFF\xFE\xC3(\r\r=\x80[") + QByteArray(1 << 20, 'z') + "\r\n[Other\r\n=\r\n";
    Put(garbage + Raw("[Options]\r\n\0junk=\xFF\r\nOutline Color=clRed\r\n"));
    EXPECT_EQ(TIniFile(Path()).ReadString("Options", "Outline Color", ""), "clRed");
}

TEST_F(TempProfile, MissingFileReadsDefaultsAndIsNotCreated) {
    // Neither opening nor reading may create the file, as the last check confirms.
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("Options", "k", "d"), "d");
    EXPECT_TRUE(ini.ReadBool("Options", "k", true));
    EXPECT_FALSE(QFile::exists(Path()));
}

struct WriteCase {
    const char* name;
    QByteArray before;
    QByteArray after;  // after setting Options/cbTrim to 1
};
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases share one edit, cbTrim set to 1 in Options, so they differ only in the file it meets.
class IniFileWrite : public TempProfile, public testing::WithParamInterface<WriteCase> {};

TEST_P(IniFileWrite, ChangesOnlyTheOneEntry) {
    Put(GetParam().before);
    TIniFile(Path()).WriteString("Options", "cbTrim", "1");
    EXPECT_EQ(Bytes(), GetParam().after);
}

// A replaced line is rebuilt from the stored name, so "  CBTRIM = 0 " becomes "CBTRIM=1" without
// its blanks. A new entry goes before the blank lines that close its section, and a last line
// without a full break is completed first, or the two would run together. The last case holds a
// byte order mark, a NUL, invalid UTF-8 and bare line feeds, all of which must come out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Files, IniFileWrite,
    testing::Values(
        WriteCase{"ReplacesInPlaceKeepingTheStoredName",
                  "; note\r\n[Other]\r\ncbTrim=5\r\n[options]\r\na=1\r\n  CBTRIM = 0 \r\nb=2\r\n",
                  "; note\r\n[Other]\r\ncbTrim=5\r\n[options]\r\na=1\r\nCBTRIM=1\r\nb=2\r\n"},
        WriteCase{"AppendsAtTheEndOfItsSection", "[Options]\r\na=1\r\n\r\n[Other]\r\nb=2\r\n",
                  "[Options]\r\na=1\r\ncbTrim=1\r\n\r\n[Other]\r\nb=2\r\n"},
        WriteCase{"AppendsAfterALastLineWithoutBreak", "[Options]\r\na=1",
                  "[Options]\r\na=1\r\ncbTrim=1\r\n"},
        WriteCase{"CompletesALastLineEndingInABareCR", "[Options]\r\na=1\r",
                  "[Options]\r\na=1\r\ncbTrim=1\r\n"},
        WriteCase{"AppendsToAnEmptySection", "[Options]\r\n[Other]\r\n",
                  "[Options]\r\ncbTrim=1\r\n[Other]\r\n"},
        WriteCase{"CreatesTheSectionAtTheEnd", "[Other]\r\nb=2\r\n",
                  "[Other]\r\nb=2\r\n[Options]\r\ncbTrim=1\r\n"},
        WriteCase{"CreatesTheSectionAfterALastLineWithoutBreak", "[Other]\r\nb=2",
                  "[Other]\r\nb=2\r\n[Options]\r\ncbTrim=1\r\n"},
        WriteCase{"FillsAnEmptyFile", "", "[Options]\r\ncbTrim=1\r\n"},
        WriteCase{"KeepsForeignBytesAndLineFeeds",
                  Raw("\xEF\xBB\xBF[Other]\nx=\xFF\0\xE9\n[Options]\ncbTrim=0\nz\n"),
                  Raw("\xEF\xBB\xBF[Other]\nx=\xFF\0\xE9\n[Options]\ncbTrim=1\nz\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempProfile, CreatesAMissingFileAndLeavesNoTemporaryFile) {
    TIniFile ini(Path());
    ini.WriteBool("Options", "rb12", false);
    ini.WriteString("Options", "Outline Color", "clRed");
    // The object is still alive here, so the writes must reach the disk without waiting for its
    // destruction.
    EXPECT_EQ(Bytes(), "[Options]\r\nrb12=0\r\nOutline Color=clRed\r\n");
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // noticed.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vistrel.ini"});
}

TEST_F(TempProfile, RefusedWritesRaiseAndLeaveTheFileAsItWas) {
    const QByteArray utf16 = Raw("\xFF\xFE[\0O\0]\0");
    Put(utf16);
    TIniFile ini(Path());
    // Expects the write to raise the error that names the file; returning normally counts as a
    // failure.
    const auto expectRefused = [&ini](const QString& key, const QString& value) {
        try {
            ini.WriteString("Options", key, value);
            ADD_FAILURE() << "wrote " << key.toStdString();
        } catch (const EPlatformError& error) {
            EXPECT_EQ(error.Message(), "Unable to write to " + ini.FileName());
        }
    };
    expectRefused("cbTrim", "1");  // a file in an encoding it would be corrupted by
    EXPECT_EQ(Bytes(), utf16);

    Put("[Options]\r\n");
    // These would not read back as written: a line break in the value would start a new section,
    // "a=b" would be read as key a, and a blank key is trimmed to nothing.
    for (const auto& [key, value] :
         {std::pair{"cbTrim", "1\r\n[Evil]"}, {"a=b", "1"}, {" ", "1"}}) {
        expectRefused(key, value);
    }
    EXPECT_EQ(Bytes(), "[Options]\r\n");
}

TEST_F(TempProfile, UnwritablePlacesRaiseUnableToWrite) {
    // Makes two impossible targets: a path whose parent is a plain file, and a path that is itself
    // a folder.
    Put("not a folder");
    QDir(Folder()).mkdir("Folder.ini");
    for (const QString& path : {Path() + "/Vistrel.ini", Folder() + "/Folder.ini"}) {
        try {
            TIniFile(path).WriteString("Options", "cbTrim", "1");
            ADD_FAILURE() << "wrote " << path.toStdString();
        } catch (const EPlatformError& error) {
            EXPECT_EQ(error.Message(), "Unable to write to " + path);
        }
    }
    // The failed writes must not have replaced the file or the folder standing in the way.
    EXPECT_EQ(Bytes(), "not a folder");
    EXPECT_TRUE(QFileInfo(Folder() + "/Folder.ini").isDir());
}

}  // namespace
