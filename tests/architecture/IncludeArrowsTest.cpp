/*
 * Holds the program's own sources to the include table and tests the table's rules on a small one.
 * The first test reads the real table and walks the source folders on disk, gathering every fault
 * before it fails; the others parse kRooms and pass made-up paths and texts, so they need no
 * files.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <stdexcept>

#include "architecture/IncludeArrows.h"

namespace {

QString SourceRoot() {
    return QStringLiteral(VISTREL_SOURCE_DIR);
}

// Throws instead of returning empty text, which would parse as a valid table with no folders.
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return QString::fromUtf8(file.readAll());
}

TIncludeArrows ProjectArrows() {
    return TIncludeArrows::Parse(
        ReadText(SourceRoot() + QStringLiteral("/tests/architecture/include-arrows.txt")));
}

// The line break before the closing bracket matters: a test appends another arrow, which has to
// start on its own line.
const QString kRooms = QStringLiteral(R"(
    platform/base      ->
    platform/image     -> platform/base
    platform/clipboard -> platform/image platform/base
    platform/widgets   -> platform/image platform/base
)");

}  // namespace

TEST(IncludeArrows, EveryIncludeOfTheProgramFollowsTheTable) {
    const TIncludeArrows arrows = ProjectArrows();
    QStringList faults;
    int files = 0;
    for (const char* top : {"app", "forms", "clips", "settings", "controls", "platform"}) {
        QDirIterator it(SourceRoot() + u'/' + QLatin1String(top), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The extra 1 drops the slash after the root, leaving a path such as "app/Main.cpp"
            // that can match the table's folders.
            const QString path = it.next().mid(SourceRoot().size() + 1);
            // Check is silent when neither the file nor what it includes lies in the table, so
            // such a file is reported here.
            if (arrows.FolderOf(path).isEmpty()) {
                faults << path + QStringLiteral(": lies in no folder of the table");
            }
            faults << arrows.Check(path, ReadText(it.filePath()));
            ++files;
        }
    }
    // A wrong source root would find no files and so no faults; the count keeps that from passing.
    EXPECT_GT(files, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(IncludeArrows, AForbiddenIncludeIsNamedByFileAndLine) {
    const TIncludeArrows arrows = TIncludeArrows::Parse(kRooms);
    const QString widget = QStringLiteral(
        "#include \"platform/widgets/Canvas.h\"\n"
        "#include \"platform/image/Bitmap.h\"\n"
        "  #  include \"platform/clipboard/Clipboard.h\"\n");
    EXPECT_EQ(arrows.Check(QStringLiteral("platform/widgets/Canvas.cpp"), widget),
              QStringList{QStringLiteral("platform/widgets/Canvas.cpp:3: platform/widgets may "
                                         "not include \"platform/clipboard/Clipboard.h\"")});
}

TEST(IncludeArrows, HeadersOutsideEveryRoomAndFilesOutsideTheTableAreRefused) {
    const TIncludeArrows arrows = TIncludeArrows::Parse(kRooms);
    // "platform/Error.h" lies directly in platform, which is not itself a folder of this table.
    EXPECT_EQ(arrows
                  .Check(QStringLiteral("platform/image/Bitmap.cpp"),
                         QStringLiteral("#include \"platform/Error.h\""))
                  .size(),
              1);
    EXPECT_EQ(arrows
                  .Check(QStringLiteral("tools/Tool.cpp"),
                         QStringLiteral("#include \"platform/base/Error.h\""))
                  .size(),
              1);
    EXPECT_TRUE(arrows.FolderOf(QStringLiteral("platform/Error.h")).isEmpty());
}

TEST(IncludeArrows, ATableWhoseArrowsMakeACircleIsRefused) {
    // The added line replaces the empty set of platform/base, closing the circle base -> widgets
    // -> base.
    EXPECT_THROW(
        TIncludeArrows::Parse(kRooms + QStringLiteral("platform/base -> platform/widgets\n")),
        std::runtime_error);
    // Refused for its form, not for a circle: the left side holds a space.
    EXPECT_THROW(TIncludeArrows::Parse(QStringLiteral("a b -> c")), std::runtime_error);
}
