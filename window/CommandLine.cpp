// The command line: help, version, and what the program does not take.
#include "CommandLine.h"

#include "Platform.h"
#include "WindowTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

// Turns the arguments into one answer by order of precedence: a failed parse comes first, then
// help, version and stray positional arguments. So "--version --help" gives the help, while
// "--help --foo" gives the complaint about "--foo".
TCommandLineAnswer ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // The parser takes the program's name first. "/?" is how Windows users ask any program for
    // its help.
    QStringList given(QStringLiteral("tamrel"));
    for (const QString& argument : arguments) {
        given.append(argument == QLatin1String("/?") ? QStringLiteral("--help") : argument);
    }
    // Unlike process(), parse() neither prints nor exits, so the answer stays with the caller.
    if (!parser.parse(given)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Parsing can also fail with no unknown name, as for "--help=1", where a value follows an
        // option that takes none; the first argument is quoted then. Unknown names come without
        // dashes, which are put back by length: "x" becomes "-x", "foo" becomes "--foo".
        const QString named = unknown.isEmpty() ? arguments.value(0)
                              : unknown.front().size() == 1
                                  ? QLatin1Char('-') + unknown.front()
                                  : QStringLiteral("--") + unknown.front();
        return {TCommandLineAnswer::Unknown, QString::fromUtf16(UnknownArgumentText).arg(named)};
    }
    if (parser.isSet(help)) {
        return {TCommandLineAnswer::Help, QString::fromUtf16(HelpText)};
    }
    if (parser.isSet(version)) {
        return {TCommandLineAnswer::Version,
                QString::fromUtf16(VersionText).arg(QStringLiteral(TAMREL_VERSION))};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {TCommandLineAnswer::Unknown,
                QString::fromUtf16(UnknownArgumentText).arg(parser.positionalArguments().front())};
    }
    // The default answer is OpenWindow with an empty text.
    return {};
}

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    QStringList arguments;
    // Starts at 1 because ReadCommandLine puts a program name in front itself.
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const TCommandLineAnswer answer = ReadCommandLine(arguments);
    switch (answer.Kind) {
    case TCommandLineAnswer::OpenWindow:
        return std::nullopt;
    case TCommandLineAnswer::Help:
    case TCommandLineAnswer::Version:
        ShowCommandLineText(answer.Text, false);
        return 0;
    case TCommandLineAnswer::Unknown:
        ShowCommandLineText(answer.Text, true);
        return 2;
    }
    // Reached only if Kind holds none of the enumerators.
    return std::nullopt;
}
