// The application object's own rules: the error box's text and the title taken from the program
// file's name.
#include "Application.h"

#include <QTest>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "abc"
                                << "abc.";
        QTest::newRow("apostrophe") << "'x'"
                                    << "'x'";
        QTest::newRow("period") << "done."
                                << "done.";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("blank") << "a "
                               << "a ";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("cyrillic") << QStringLiteral("ошибка") << QStringLiteral("ошибка.");
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    void titleFromProgramFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "tamrel"
                               << "tamrel";
        QTest::newRow("directory") << "/usr/bin/tamrel"
                                   << "tamrel";
        QTest::newRow("extension") << "C:/Apps/TAMREL.EXE"
                                   << "Tamrel";
        QTest::newRow("several periods") << "/opt/my.prog.v2"
                                         << "my";
        QTest::newRow("mixed case") << "/x/TaMrEl"
                                    << "Tamrel";
        QTest::newRow("lower first") << "tAMREL"
                                     << "tamrel";
        QTest::newRow("cyrillic") << QStringLiteral("/x/ПРОГРАММА.bin")
                                  << QStringLiteral("Программа");
        QTest::newRow("dot file") << "/x/.hidden"
                                  << "";
    }

    void titleFromProgramFile() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }
};

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
