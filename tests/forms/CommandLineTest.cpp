// The command line: what it answers before any window opens, and the files it names, which are
// taken in as files dropped together are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "forms/CommandLine.h"
#include "support/DropFixture.h"

namespace {

// One command line that ends the program before a window opens. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct AnswerCase {
    const char* name;
    QStringList arguments;  // after the program's path
    int status;
    const char* output;  // a pattern the standard output matches; "" for none at all
    const char* error;   // likewise for standard error
};

// The empty pattern needs its own branch, because as a regular expression it would match any text.
// With the multiline option ^ and $ also match at line breaks, so the usage line may stand
// anywhere, while \A and \z still mean the ends of the whole text.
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
    // Asserted, because the next line reads the optional's value.
    ASSERT_TRUE(line.exitStatus.has_value());
    EXPECT_EQ(*line.exitStatus, c.status);
    ExpectMatches(line.standardOutput, c.output);
    ExpectMatches(line.standardError, c.error);
    // Holds even for the cases that name a.jpg beside the option: a command line with an answer
    // hands on no files.
    EXPECT_TRUE(line.files.isEmpty());
}

constexpr const char* kUsage = R"(^Usage: vistrel \[options\] \[files\.\.\.\]$)";

// Help and version end with status 0 and write to standard output; bad options end with 2 and
// write to standard error. In the first pattern (.|\n)* spans several lines, as a dot alone stops
// at a line break.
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

// The values "offscreen" and "1a2b" belong to the options before them and must not be taken for
// files, while -reverse and --style=fusion use up no further argument. After "--" even a name with
// a leading dash, -c.jpg, is a file.
TEST(CommandLine, FilesBecomeAbsolutePathsInTheirOrderAndQtOptionsPassThrough) {
    const TCommandLine line = ReadCommandLine(
        {QStringLiteral("vistrel"), QStringLiteral("-platform"), QStringLiteral("offscreen"),
         QStringLiteral("b.bmp"), QStringLiteral("-session"), QStringLiteral("1a2b"),
         QStringLiteral("/pictures/a.jpg"), QStringLiteral("-reverse"),
         QStringLiteral("--style=fusion"), QStringLiteral("--"), QStringLiteral("-c.jpg")});
    EXPECT_FALSE(line.exitStatus.has_value());
    EXPECT_TRUE(line.standardOutput.isEmpty());
    EXPECT_TRUE(line.standardError.isEmpty());
    // Relative names are resolved against the current directory, and the absolute path stays as it
    // is.
    EXPECT_EQ(line.files,
              (QStringList{QDir::current().absoluteFilePath(QStringLiteral("b.bmp")),
                           QStringLiteral("/pictures/a.jpg"),
                           QDir::current().absoluteFilePath(QStringLiteral("-c.jpg"))}));
}

// Files named on the command line, taken in by the real window through its event loop.
class CommandLineFiles : public Drops {
  protected:
    // OpenFiles may only queue the work, which the unchanged widths confirm. Sending the window's
    // posted MetaCall events then runs the queued call without a full event loop. A failed
    // assertion here leaves this method, not the test that called it.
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
    // Moves the undo index away from its starting value of 1, so the check for 9 at the end shows
    // that opening files leaves it alone.
    Probe().SetUndoIndex(9);
    // The second argument is the picture's width, by which the checks below recognise which file
    // landed in which Clip. The upper-case extension has to be accepted too.
    Open({File(QStringLiteral("a.jpg"), 10), File(QStringLiteral("b.BMP"), 11)});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The same text as ClipBoardModel::DropSeveral builds, with its double space.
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

// Unlike a drop, the first file that cannot be read ends nothing: every good file fills the next
// empty Clip in order, and the bad ones are reported together in one message.
TEST_F(CommandLineFiles, EveryGoodFileIsTakenInOrderAndTheBadOnesAreReportedTogether) {
    // Three ways for a file to fail: it does not exist, it starts like a bitmap but holds none, or
    // it is not a picture at all.
    const QString missing = files.filePath(QStringLiteral("gone.jpg"));
    const QString broken = RawFile(QStringLiteral("broken.bmp"), "BM not a bitmap");
    const QString notes = RawFile(QStringLiteral("notes.txt"), "text");
    struct Case {
        const char* what;
        QStringList paths;
        std::vector<int> widths;  // of Clips 0 to 3
        QStringList namedInTheMessage;
    };
    const Case cases[] = {
        {"all good",
         {File(QStringLiteral("a.jpg"), 10), File(QStringLiteral("b.bmp"), 11)},
         {10, 11, 0, 0},
         {}},
        {"a missing file first",
         {missing, File(QStringLiteral("a.jpg"), 10)},
         {10, 0, 0, 0},
         {missing}},
        {"bad files among good ones",
         {File(QStringLiteral("a.jpg"), 10), missing, broken, File(QStringLiteral("c.jpg"), 12),
          notes, File(QStringLiteral("d.BMP"), 13)},
         {10, 12, 13, 0},
         {missing, broken, notes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clips 0 to 3 are emptied between cases so that files go in from Clip 0 again. Four are
        // enough, since the longest case fills three and expects the fourth to stay empty.
        for (int clip = 0; clip < 4; ++clip) {
            Probe().Occupy(clip, TBitmap(), 0);
        }
        dialogs.messages.clear();
        Open(c.paths);
        const std::vector<int> widths = Widths();
        EXPECT_EQ(std::vector<int>(widths.begin(), widths.begin() + 4), c.widths);
        if (c.namedInTheMessage.isEmpty()) {
            EXPECT_TRUE(Errors().empty());
            continue;
        }
        ASSERT_EQ(Errors().size(), 1u);
        // The quotes around the path make sure the whole path is named, not just a part of a
        // longer one.
        for (const QString& path : c.namedInTheMessage) {
            EXPECT_TRUE(Errors()[0].text.contains(QLatin1Char('"') + path + QLatin1Char('"')))
                << Errors()[0].text.toStdString();
        }
    }
}

// Names are bytes on Linux: one that is not UTF-8 still opens the file the user named.
TEST(CommandLineNames, ANameThatIsNotUtf8OpensTheFileOfThoseBytes) {
    const QTemporaryDir folder;
    // The bytes 0xff and 0xfe do not occur in valid UTF-8, so this name cannot pass through a
    // QString unchanged.
    const QByteArray name = QFile::encodeName(folder.path()) + "/bad\xff\xfe.jpg";
    // The file is made with the system call, which takes the bytes as they are.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "named bytes", 11), 11);
    ::close(fd);

    const QString argument = ArgumentFromBytes(name);
    // The name reads with one replacement character for each bad byte. Encoding those characters
    // again would give other bytes and so another file, which is why opening the argument and
    // reading its content is the real check.
    EXPECT_TRUE(argument.endsWith(QStringLiteral("bad\uFFFD\uFFFD.jpg"))) << argument.toStdString();
    QFile opened(argument);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly)) << argument.toStdString();
    EXPECT_EQ(opened.readAll(), QByteArray("named bytes"));

    // UTF-8 names, and names of no file, are the names themselves.
    for (const QByteArray& kept :
         {QByteArray("/pictures/a.jpg"), QByteArray("r\xc3\xa9sum\xc3\xa9.jpg"),
          QByteArray("/nowhere/gone\xff.jpg")}) {
        // The last of these names is not UTF-8 either, but no such file exists, so it is simply
        // decoded.
        EXPECT_EQ(ArgumentFromBytes(kept), QFile::decodeName(kept)) << kept.toStdString();
    }
}

TEST_F(CommandLineFiles, ADragWhileTheFilesWaitIsRefused) {
    // The files are queued but not yet taken in, because no events have been delivered.
    Window().OpenFiles({File(QStringLiteral("a.jpg"), 10)});
    Drop({File(QStringLiteral("b.jpg"), 11)}, OffTheSelection());
    EXPECT_FALSE(dragAccepted);
    QCoreApplication::sendPostedEvents(&Window(), QEvent::MetaCall);
    // Width 10 shows that a.jpg took Clip 0 and the refused b.jpg did not.
    EXPECT_EQ(Width(0), 10);
    // The same drop is accepted once the queued files are in, so the refusal lasts no longer than
    // the wait.
    Drop({File(QStringLiteral("b.jpg"), 11)}, OffTheSelection());
    EXPECT_TRUE(dragAccepted);
}

}  // namespace
