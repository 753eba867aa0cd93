// The command line: what it answers before any window opens, and the files it names, which are
// taken in as files dropped together are.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "forms/CommandLine.h"
#include "support/DropFixture.h"

namespace {

struct AnswerCase {
    const char* name;
    QStringList arguments;  // after the program's path
    int status;
    const char* output;  // a pattern the standard output matches; "" for none at all
    const char* error;   // likewise for standard error
};

void ExpectMatches(const QString& text, const char* pattern) {
    if (*pattern == '\0') {
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    } else {
        const QRegularExpression expression(QString::fromUtf8(pattern),
                                            QRegularExpression::MultilineOption);
        EXPECT_TRUE(expression.match(text).hasMatch()) << text.toStdString();
    }
}

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, EndTheProgramWithTheirStatusAndText) {
    const AnswerCase& c = GetParam();
    const TCommandLine line =
        ReadCommandLine(QStringList{QStringLiteral("/usr/bin/vistrel")} + c.arguments);
    ASSERT_TRUE(line.exitStatus.has_value());
    EXPECT_EQ(*line.exitStatus, c.status);
    ExpectMatches(line.standardOutput, c.output);
    ExpectMatches(line.standardError, c.error);
    EXPECT_TRUE(line.files.isEmpty());
}

constexpr const char* kUsage = R"(^Usage: vistrel \[options\] \[files\.\.\.\]$)";

INSTANTIATE_TEST_SUITE_P(
    Table, Answers,
    ::testing::Values(
        AnswerCase{"Help",
                   {"--help"},
                   0,
                   R"(^Usage: vistrel \[options\] \[files\.\.\.\]$(.|\n)*--version)",
                   ""},
        AnswerCase{"ShortHelpAmongFiles", {"a.jpg", "-h", "b.bmp"}, 0, kUsage, ""},
        AnswerCase{"Version", {"--version"}, 0, R"(\AVistrel \d+\.\d+\.\d+\n\z)", ""},
        AnswerCase{"ShortVersion", {"-v"}, 0, R"(\AVistrel \d+\.\d+\.\d+\n\z)", ""},
        AnswerCase{"UnknownOption",
                   {"a.jpg", "--frobnicate"},
                   2,
                   "",
                   R"(\AUnknown option 'frobnicate'\.\nUsage: vistrel )"},
        AnswerCase{"UnknownShortOption", {"-x"}, 2, "", R"(\AUnknown option 'x'\.\nUsage: )"},
        AnswerCase{"QtOptionWithoutItsValue",
                   {"-platform"},
                   2,
                   "",
                   R"(\AMissing value after '-platform'\.\nUsage: )"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, FilesBecomeAbsolutePathsInTheirOrderAndQtOptionsPassThrough) {
    const TCommandLine line = ReadCommandLine(
        {QStringLiteral("vistrel"), QStringLiteral("-platform"), QStringLiteral("offscreen"),
         QStringLiteral("b.bmp"), QStringLiteral("-session"), QStringLiteral("1a2b"),
         QStringLiteral("/pictures/a.jpg"), QStringLiteral("-reverse"),
         QStringLiteral("--style=fusion"), QStringLiteral("--"), QStringLiteral("-c.jpg")});
    EXPECT_FALSE(line.exitStatus.has_value());
    EXPECT_TRUE(line.standardOutput.isEmpty());
    EXPECT_TRUE(line.standardError.isEmpty());
    EXPECT_EQ(line.files,
              (QStringList{QDir::current().absoluteFilePath(QStringLiteral("b.bmp")),
                           QStringLiteral("/pictures/a.jpg"),
                           QDir::current().absoluteFilePath(QStringLiteral("-c.jpg"))}));
}

// Files named on the command line, taken in by the real window through its event loop.
class CommandLineFiles : public Drops {
  protected:
    void Open(const QStringList& paths) {
        const TCommandLine line = ReadCommandLine(QStringList{QStringLiteral("vistrel")} + paths);
        ASSERT_FALSE(line.exitStatus.has_value());
        const std::vector<int> before = Widths();
        Window().OpenFiles(line.files);
        EXPECT_EQ(Widths(), before) << "taken in before the event loop ran";
        QCoreApplication::sendPostedEvents(&Window(), QEvent::MetaCall);
    }
};

TEST_F(CommandLineFiles, TwoFilesFillTheFirstEmptyClipsInOrderAsADropOfSeveralDoes) {
    Probe().Occupy(0, Picture(500), 0);
    Probe().SetUndoIndex(9);
    Open({File(QStringLiteral("a.jpg"), 10), File(QStringLiteral("b.BMP"), 11)});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Clip  0 in use and will not be overwritten"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Multiple Paste"));
    EXPECT_EQ(Width(0), 500);
    EXPECT_EQ(Width(1), 10);
    EXPECT_EQ(Width(2), 11);
    EXPECT_EQ(Width(3), 0);
    EXPECT_EQ(Flag(0), 0);
    EXPECT_EQ(Flag(1), 1);
    EXPECT_EQ(Flag(2), 1);
    EXPECT_EQ(Probe().pbFlag(), 1);
    EXPECT_EQ(Probe().uFlag(), 9);
}

// A single dropped file would go to the first empty Clip after a message, keeping its unsaved
// flag; named on the command line, it is taken as several are.
TEST_F(CommandLineFiles, OneFileIsTakenAsSeveralAreWithoutAMessage) {
    Open({File(QStringLiteral("a.jpg"), 10)});
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Width(0), 10);
    EXPECT_EQ(Flag(0), 1);
    EXPECT_EQ(Width(1), 0);
    EXPECT_TRUE(Probe().ubmp().Empty());
}

TEST_F(CommandLineFiles, AMissingFileIsReportedAsADroppedOneAndKeepsWhatCameBefore) {
    const QString missing = files.filePath(QStringLiteral("gone.jpg"));
    Open({File(QStringLiteral("a.jpg"), 10), missing, File(QStringLiteral("c.jpg"), 12)});
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].text.contains(missing)) << Errors()[0].text.toStdString();
    EXPECT_EQ(Errors()[0].caption, QStringLiteral("Vistrel"));
    EXPECT_EQ(Width(0), 10);
    EXPECT_EQ(Width(1), 0);
    EXPECT_EQ(Width(2), 0);
}

TEST_F(CommandLineFiles, AFileOfAnotherKindIsLeftOutAndLeavesItsClipToTheNext) {
    Open({RawFile(QStringLiteral("notes.txt"), "text"), File(QStringLiteral("a.png"), 10),
          File(QStringLiteral("b.jpg"), 11)});
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Width(0), 11);
    EXPECT_EQ(Width(1), 0);
}

TEST_F(CommandLineFiles, ADragWhileTheFilesWaitIsRefused) {
    Window().OpenFiles({File(QStringLiteral("a.jpg"), 10)});
    Drop({File(QStringLiteral("b.jpg"), 11)}, OffTheSelection());
    EXPECT_FALSE(dragAccepted);
    QCoreApplication::sendPostedEvents(&Window(), QEvent::MetaCall);
    EXPECT_EQ(Width(0), 10);
    Drop({File(QStringLiteral("b.jpg"), 11)}, OffTheSelection());
    EXPECT_TRUE(dragAccepted);
}

}  // namespace
