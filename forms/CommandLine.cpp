#include "forms/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kUsageError = 2;
constexpr const char* kFilesSyntax = "[files...]";

void AddHiddenOption(QCommandLineParser& parser, QCommandLineOption option) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

// Qt's own options are taken by the application object; they must not be refused here. A
// session manager restarts the program with -session, and users pass -platform or -style.
void AcceptQtOptions(QCommandLineParser& parser) {
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                             "geometry", "style", "stylesheet", "qmljsdebugger"}) {
        AddHiddenOption(parser, QCommandLineOption(QString::fromLatin1(name), QString(),
                                                   QStringLiteral("value")));
    }
    for (const char* name : {"reverse", "widgetcount"}) {
        AddHiddenOption(parser, QCommandLineOption(QString::fromLatin1(name)));
    }
}

QString HelpText(const QCommandLineParser& parser, const QString& programPath) {
    // Qt names the program after the application object's arguments, and before that object
    // exists not at all: the usage line names the program that was run.
    const QString text = parser.helpText();
    return QStringLiteral("Usage: %1 [options] %2")
               .arg(QFileInfo(programPath).fileName(), QLatin1String(kFilesSyntax)) +
           text.mid(text.indexOf(QLatin1Char('\n')));
}

QStringList AbsolutePaths(const QStringList& paths) {
    QStringList absolute;
    for (const QString& path : paths) {
        absolute << QFileInfo(path).absoluteFilePath();
    }
    return absolute;
}

// As bytes: its name may not be UTF-8 either.
QByteArray WorkingFolder() {
    const std::unique_ptr<char, decltype(&std::free)> folder(get_current_dir_name(), &std::free);
    return folder ? QByteArray(folder.get()) : QByteArray(".");
}

// Removed, with the links in it, as the program ends.
QTemporaryDir& LinkFolder() {
    static const auto folder = std::make_unique<QTemporaryDir>();
    return *folder;
}

}  // namespace

QString ArgumentFromBytes(const QByteArray& bytes) {
    const QString decoded = QFile::decodeName(bytes);
    struct stat status {};
    if (QFile::encodeName(decoded) == bytes || ::stat(bytes.constData(), &status) != 0 ||
        !LinkFolder().isValid()) {
        return decoded;
    }
    // One folder for each such argument, so two names that read alike stay apart.
    static int links = 0;
    const QString folder = LinkFolder().filePath(QString::number(links++));
    const QString link = folder + QLatin1Char('/') + QFileInfo(decoded).fileName();
    const QByteArray target = bytes.startsWith('/') ? bytes : WorkingFolder() + '/' + bytes;
    if (!QDir().mkpath(folder) ||
        ::symlink(target.constData(), QFile::encodeName(link).constData()) != 0) {
        return decoded;
    }
    return link;
}

QString ProgramVersion() {
    return QStringLiteral(VISTREL_VERSION);
}

TCommandLine ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform, -session).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Several image clipboards at once. The files given (.jpg, .bmp) fill the "
                       "empty Clips in order, as files dropped together on the window do."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    AcceptQtOptions(parser);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("JPEG or BMP files to take in."),
                                 QLatin1String(kFilesSyntax));

    TCommandLine line;
    const QString programPath = arguments.value(0, QStringLiteral("vistrel"));
    if (!parser.parse(arguments)) {
        line.exitStatus = kUsageError;
        line.standardError = parser.errorText() + QLatin1Char('\n') + HelpText(parser, programPath);
    } else if (parser.isSet(help)) {
        line.exitStatus = 0;
        line.standardOutput = HelpText(parser, programPath);
    } else if (parser.isSet(version)) {
        line.exitStatus = 0;
        line.standardOutput = QStringLiteral("Vistrel %1\n").arg(ProgramVersion());
    } else {
        line.files = AbsolutePaths(parser.positionalArguments());
    }
    return line;
}
