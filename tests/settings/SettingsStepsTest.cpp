/*
 * Checks how ReadSettings and WriteSettings carry option values between an ini file and a
 * PanelTarget. The fixture gives each test a fresh folder, panel and scripted dialogs; a test can
 * put bytes at Path(), read or write, then compare the panel, its log, the dialogs or the file's
 * bytes. Read() and Write() go through RunReported, so a platform error ends up as a message in
 * dialogs instead of leaving the test body.
 */
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <QFileInfo>

#include "platform/desktop/Application.h"
#include "settings/ColorText.h"
#include "settings/IniFile.h"
#include "settings/PanelTarget.h"
#include "settings/SettingsSteps.h"
#include "settings/TempProfile.h"
#include "support/ScriptedDialogs.h"

namespace {

// TColor keeps red in the low byte, so this is 255 in decimal, the number the log shows.
constexpr TColor kRed = 0x0000FF;

const QByteArray kFirstRunFile =
    "[Options]\r\ncbShowFull=1\r\ncbConf=1\r\ncbSaveAll=1\r\nrb6=1\r\nrb12=0\r\nrb18=0\r\n"
    "cbTrim=1\r\ncbArrowOpt=1\r\ncbRollOver=1\r\nOutline Color=clBlack\r\n"
    "Background Color=clBlack\r\n";

// Counts what happens to one file of a folder: its openings and the renames onto it.
class FileWatch {
  public:
    // The watch is on the folder, not the file: a rename onto the name is reported there, and the
    // watch outlasts the file being replaced. Without IN_NONBLOCK the loop in Take() would wait
    // for another event once the queue is empty.
    explicit FileWatch(const QString& path)
        : name_(QFileInfo(path).fileName().toUtf8()), fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, QFile::encodeName(QFileInfo(path).path()).constData(),
                          IN_OPEN | IN_MOVED_TO);
    }
    ~FileWatch() { close(fd_); }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // The events since the last call: openings of the file and renames onto it.
    std::pair<int, int> Take() {
        std::pair<int, int> counts;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = read(fd_, buffer, sizeof buffer)) > 0;) {
            // One read can bring several events of different lengths, so each step adds the header
            // and the padded name: for Vistrel.ini 16 + 16 = 32 bytes.
            for (char* at = buffer; at < buffer + size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // An event on the folder itself has len 0 and no name to compare. Names are padded
                // with NULs, and the comparison stops at the first.
                if (event->len > 0 && name_ == event->name) {
                    (event->mask & IN_OPEN ? counts.first : counts.second) += 1;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return counts;
    }

  private:
    QByteArray name_;
    int fd_;
};

class SettingsSteps : public TempProfile {
  protected:
    void SetUp() override {
        TempProfile::SetUp();
        TApplication::Instance()->SetDialogs(&dialogs);
    }
    // dialogs dies with the fixture, so the application must let go of it here; its pointer would
    // otherwise dangle into the next test.
    void TearDown() override { TApplication::Instance()->SetDialogs(nullptr); }

    // Reading as the main window's creation does it: a platform error goes to the error box.
    void Read() {
        TApplication::Instance()->RunReported([this] { ReadSettings(Path(), panel); });
    }
    void Write() {
        TApplication::Instance()->RunReported([this] { WriteSettings(Path(), panel); });
    }

    // Opens the file anew at each call, so it sees what Write() left on disk; the fallback text
    // shows up when the key is missing.
    QString Stored(const char* key) const {
        return TIniFile(Path()).ReadString("Options", key, "<absent>");
    }

    ScriptedDialogs dialogs;
    PanelTarget panel;
};

TEST_F(SettingsSteps, FirstRunKeepsTheLayoutAndWritesEveryEntryInOrder) {
    // With no file each entry takes its default, yet all eleven are still set on the panel, in
    // table order.
    Read();
    EXPECT_EQ(panel.log,
              (std::vector<QString>{"cbShowFull=1", "cbConf=1", "cbSaveAll=1", "rb6=1", "rb12=0",
                                    "rb18=0", "cbTrim=1", "cbArrowOpt=1", "cbRollOver=1",
                                    "Outline Color=0", "Background Color=0"}));
    EXPECT_EQ(panel.ChosenRadios(), "rb6");
    EXPECT_FALSE(QFile::exists(Path()));

    Write();
    EXPECT_EQ(Bytes(), kFirstRunFile);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SettingsSteps, WriteCreatesAMissingDocumentsFolder) {
    const QString path = Folder() + "/Documents/Vistrel.ini";
    WriteSettings(path, panel);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kFirstRunFile);
}

struct RadioCase {
    QByteArray stored;
    QString chosen;
    QString writtenBack;  // rb6, rb12, rb18
};
void PrintTo(const RadioCase& c, std::ostream* os) {
    PrintStored(c.stored, os);
}

class RadioButtons : public SettingsSteps, public testing::WithParamInterface<RadioCase> {};

// Flags are applied in table order, not file order: with rb18=1 stored before rb6=1, rb6 is set
// first, rb18 then unchecks it, and 001 is written back. A missing flag counts as its default, so
// rb6=0 alone leaves no button checked.
TEST_P(RadioButtons, TheLastCheckedFlagWinsAndNoneMayBeChosen) {
    Put("[Options]\r\n" + GetParam().stored);
    Read();
    EXPECT_EQ(panel.ChosenRadios(), GetParam().chosen);
    Write();
    EXPECT_EQ(Stored("rb6") + Stored("rb12") + Stored("rb18"), GetParam().writtenBack);
}

INSTANTIATE_TEST_SUITE_P(Files, RadioButtons,
                         testing::Values(RadioCase{"rb6=1\r\nrb12=1\r\n", "rb12", "010"},
                                         RadioCase{"rb12=1\r\nrb18=1\r\n", "rb18", "001"},
                                         RadioCase{"rb6=0\r\nrb12=0\r\nrb18=0\r\n", "none", "000"},
                                         RadioCase{"rb6=0\r\n", "none", "000"},
                                         RadioCase{"rb18=1\r\nrb6=1\r\n", "rb18", "001"}),
                         CaseName<RadioCase>);

struct FlagCase {
    QByteArray stored;
    std::optional<bool> reads;  // nothing: the entry's default
};
void PrintTo(const FlagCase& c, std::ostream* os) {
    PrintStored(c.stored, os);
}

class FlagValues : public SettingsSteps, public testing::WithParamInterface<FlagCase> {};

TEST_P(FlagValues, AnyIntegerButZeroChecksAndOtherTextsGiveTheDefault) {
    // The same text goes to two keys with opposite defaults, which tells a parsed value from a
    // fallback: 2 checks both, 0 unchecks both, and yes leaves cbTrim checked and rb12 unchecked.
    Put("[Options]\r\ncbTrim=" + GetParam().stored + "\r\nrb12=" + GetParam().stored + "\r\n");
    Read();
    EXPECT_EQ(panel.Checked(OptionControl::cbTrim), GetParam().reads.value_or(true));
    EXPECT_EQ(panel.Checked(OptionControl::rb12), GetParam().reads.value_or(false));
}

INSTANTIATE_TEST_SUITE_P(Texts, FlagValues,
                         testing::Values(FlagCase{"true", {}}, FlagCase{"yes", {}},
                                         FlagCase{"on", {}}, FlagCase{"", {}}, FlagCase{"1 0", {}},
                                         FlagCase{"2", true}, FlagCase{"-1", true},
                                         FlagCase{"$1", true}, FlagCase{"0x1", true},
                                         FlagCase{"\"1\"", true}, FlagCase{"0", false},
                                         FlagCase{"00", false}, FlagCase{"$0", false},
                                         FlagCase{"0x0", false}));

struct ColorCase {
    QByteArray stored;
    TColor reads;
    QString writtenBack;
};
void PrintTo(const ColorCase& c, std::ostream* os) {
    PrintStored(c.stored, os);
}

class BackgroundColor : public SettingsSteps, public testing::WithParamInterface<ColorCase> {};

// The written form need not match the stored one: a colour with a name is written as that name,
// others as $ and eight hex digits, so 16744512, which is 0xFF8040, comes back as $00FF8040.
TEST_P(BackgroundColor, ReadsAnyColourTextAndWritesItsIdentifier) {
    Put("[Options]\r\nBackground Color=" + GetParam().stored + "\r\n");
    Read();
    EXPECT_EQ(panel.Color(OptionControl::bBkg), GetParam().reads);
    Write();
    EXPECT_EQ(Stored("Background Color"), GetParam().writtenBack);
}

INSTANTIATE_TEST_SUITE_P(Texts, BackgroundColor,
                         testing::Values(ColorCase{"255", kRed, "clRed"},
                                         ColorCase{"clred", kRed, "clRed"},
                                         ColorCase{"$FF00000F", clBtnFace, "clBtnFace"},
                                         ColorCase{"$00FF8040", 0x00FF8040, "$00FF8040"},
                                         ColorCase{"16744512", 0x00FF8040, "$00FF8040"}),
                         CaseName<ColorCase>);

TEST_F(SettingsSteps, BadOutlineColourStopsBeforeEitherColourButAfterTheFlags) {
    Put("[Options]\r\ncbConf=0\r\nrb18=1\r\nOutline Color=blue\r\nBackground "
        "Color=clRed\r\n");
    // The outline colour is read after the nine flags and before the background, so its error
    // leaves the flags applied, and the valid clRed never reaches the panel.
    Read();
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].text, "''blue'' is not a valid integer value.");
    EXPECT_EQ(dialogs.messages[0].caption, "Vistrel");
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(panel.log.size(), 9U);
    EXPECT_FALSE(panel.Checked(OptionControl::cbConf));
    EXPECT_EQ(panel.ChosenRadios(), "rb18");
    EXPECT_EQ(panel.Color(OptionControl::bOut), clBlack);
    EXPECT_EQ(panel.Color(OptionControl::bBkg), clBlack);

    // The panel still holds black for both colours, so this write replaces the bad text and the
    // stored clRed as well.
    Write();
    EXPECT_EQ(Stored("Outline Color"), "clBlack");
    EXPECT_EQ(Stored("Background Color"), "clBlack");
}

TEST_F(SettingsSteps, EmptyBackgroundColourStopsAfterTheOutlineColour) {
    Put("[Options]\r\nOutline Color=clRed\r\nBackground Color=\r\n");
    // A key with nothing after its equals sign does not fall back to the default as a missing key
    // does; the outline colour set before it stays.
    Read();
    EXPECT_EQ(dialogs.Texts(), std::vector<QString>{"'''' is not a valid integer value."});
    EXPECT_EQ(panel.Color(OptionControl::bOut), kRed);
    EXPECT_EQ(panel.Color(OptionControl::bBkg), clBlack);
    EXPECT_EQ(panel.log.back(), "Outline Color=255");
}

TEST_F(SettingsSteps, OtherKeysAndSectionsSurviveAndNamesKeepTheirPlace) {
    Put("; kept\r\n[Window]\r\nleft=10\r\n\r\n[options]\r\nCBTRIM = "
        "0\r\nmine=x\r\n"
        "rb6=1\r\n\r\n[Zeta]\r\nz=\"q\"\r\n");
    Read();
    EXPECT_FALSE(panel.Checked(OptionControl::cbTrim));
    panel.SetChecked(OptionControl::cbTrim, true);
    Write();
    // Section and key names match whatever their case and keep the file's spelling. A replaced
    // line loses the spaces around its equals sign, and missing entries go to the end of the
    // section in table order, ahead of the blank line before [Zeta].
    EXPECT_EQ(Bytes(),
              "; "
              "kept\r\n[Window]\r\nleft=10\r\n\r\n[options]\r\nCBTRIM=1\r\nmine=x\r\n"
              "rb6=1\r\ncbShowFull=1\r\ncbConf=1\r\ncbSaveAll=1\r\nrb12=0\r\nrb18="
              "0\r\n"
              "cbArrowOpt=1\r\ncbRollOver=1\r\nOutline Color=clBlack\r\n"
              "Background Color=clBlack\r\n\r\n[Zeta]\r\nz=\"q\"\r\n");
}

TEST_F(SettingsSteps, AnotherProgramsKeySurvivesButOurKeysAreReplaced) {
    Put(kFirstRunFile);
    Read();
    panel.SetChecked(OptionControl::cbConf, false);
    // Meanwhile another program edits the file: one key of ours and one of its
    // own.
    Put(QByteArray(kFirstRunFile).replace("cbTrim=1", "cbTrim=0") + "[Other]\r\nx=1\r\n");
    // The write starts from the file as it is now, so [Other] is kept, while each entry takes the
    // panel's value: cbTrim goes back to 1 and cbConf becomes 0.
    Write();
    EXPECT_EQ(Bytes(),
              QByteArray(kFirstRunFile).replace("cbConf=1", "cbConf=0") + "[Other]\r\nx=1\r\n");
}

TEST_F(SettingsSteps, UnwritableFolderShowsUnableToWriteAndWritesNothing) {
    Put("a plain file where the folder should be");
    // A path below a plain file can't be created whatever the user's rights, so this fails for
    // root too, unlike a read-only folder.
    const QString path = Path() + "/Vistrel.ini";
    TApplication::Instance()->RunReported([&] { WriteSettings(path, panel); });
    EXPECT_EQ(dialogs.Texts(), std::vector<QString>{"Unable to write to " + path + "."});
    EXPECT_EQ(Bytes(), "a plain file where the folder should be");
}

}  // namespace

// A large settings file costs one reading at start-up and one reading and one rewrite at exit,
// and the rewrite is the file the entries written one by one would give.
TEST_F(SettingsSteps, TheFileIsReadOnceAtStartUpAndRewrittenOnceAtExit) {
    Put("; kept\n[Other]\ncbTrim=0\n[options]\r\n  CBCONF = 0 \r\nunknown=\xFF\xFE\n");
    // Made after Put() so that its opening of the file is not counted.
    FileWatch watch(Path());
    Read();
    EXPECT_EQ(watch.Take(), std::make_pair(1, 0));
    Write();
    // The first Take() emptied the queue, so these counts belong to the write alone: it opens the
    // file for its present contents, then another file is renamed onto it.
    EXPECT_EQ(watch.Take(), std::make_pair(1, 1));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SettingsSteps, TheOneRewriteGivesTheBytesOfWritingEachEntryAlone) {
    panel.SetColor(OptionControl::bBkg, kRed);
    panel.SetChecked(OptionControl::rb18, true);
    const auto writeOneByOne = [this] {
        TIniFile one(Path());
        for (const SettingsEntry& entry : kSettingsEntries) {
            const QString key = QString::fromLatin1(entry.key);
            if (entry.kind == SettingKind::Flag) {
                one.WriteBool("Options", key, panel.Checked(entry.control));
            } else {
                one.WriteString("Options", key, ColorToString(panel.Color(entry.control)));
            }
        }
    };
    // Files that strain line and section handling: [options] twice in different case, no newline
    // at the end, a byte order mark before the section, trailing blank lines, a key ahead of any
    // section and a bare CR.
    for (const QByteArray& stored : std::initializer_list<QByteArray>{
             "; kept\n[Other]\ncbTrim=0\n[options]\r\n  CBCONF = 0 \r\nunknown=\xFF\xFE\n"
             "Outline Color=clRed\r\n[Options]\ncbTrim=0\n",
             "[Other]\nk=1", "\xEF\xBB\xBF[Options]", "[Options]\r\ncbTrim=0\r\n\r\n\r\n[Next]\r\n",
             "cbTrim=0\r\n[Options]\rrb6=1"}) {
        Put(stored);
        Write();
        const QByteArray batched = Bytes();
        // Puts the same bytes back, since the second way must not start from the result of the
        // first.
        Put(stored);
        writeOneByOne();
        EXPECT_EQ(batched, Bytes()) << stored.toStdString();
    }
    EXPECT_TRUE(dialogs.messages.empty());
}
