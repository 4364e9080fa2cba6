/*
 * Runs a small probe program under one locale after another and compares the times, the date and
 * the size it prints with the expected text. Each row needs a process of its own, because the
 * formats are read once at start and could not be changed afterwards in this one. Rows whose
 * locale the system lacks are skipped, or fail on a build server.
 */
#include <QProcess>
#include <QTest>
#include <clocale>

namespace {

// Asks the C library to build the locale with all its categories and frees it again. The locale of
// this process stays as it is.
bool LocaleInstalled(const char* name)
{
    locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (!locale)
        return false;
    freelocale(locale);
    return true;
}

} // namespace

// The application object reads the user's regional formats once at start,
// after Qt has set the locale.
class TestStartLocale : public QObject
{
    Q_OBJECT

private slots:
    void startReadsTheUsersLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("shown");
        // Four lines, one for each value. 1048524 KiB is 1023.949 MiB, just short of a GiB, and is
        // cut to one decimal; its thousands and decimal signs follow the locale.
        QTest::newRow("C") << QByteArray("C")
                           << "07:05:09\n23:59:59\nThursday, 24 December 2026\n1023.9 MiB\n";
        QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8")
                               << "07:05:09\n23:59:59\nDonnerstag, 24. Dezember 2026\n"
                                  "1.023,9 MiB\n";
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8")
                               << "07:05:09 AM\n11:59:59 PM\nThursday, December 24, 2026\n"
                                  "1,023.9 MiB\n";
        // The locale's digits in the clock, as in its date.
        QTest::newRow("fa_IR") << QByteArray("fa_IR.UTF-8")
                               << "۰۷:۰۵:۰۹\n۲۳:۵۹:۵۹\nپنجشنبه ۲۴ دسامبر ۲۰۲۶\n۱٬۰۲۳٫۹ MiB\n";
        // The script the modifier names.
        QTest::newRow("sr_RS@latin") << QByteArray("sr_RS.UTF-8@latin")
                                     << "07:05:09\n23:59:59\nčetvrtak, 24. decembar 2026.\n"
                                        "1.023,9 MiB\n";
        QTest::newRow("uz_UZ@cyrillic") << QByteArray("uz_UZ.UTF-8@cyrillic")
                                        << "07:05:09\n23:59:59\nпайшанба, 24 декабр, 2026\n"
                                           "1\u00a0023,9 MiB\n";
        // Where Qt has no names: the C library's, in the order of its short date.
        QTest::newRow("hne_IN, unknown to Qt")
            << QByteArray("hne_IN.UTF-8")
            << "07:05:09 बिहिनि\n11:59:59 मंझनि\nबिरसपत, 24 दिसमबर 2026\n1023.9 MiB\n";
        QTest::newRow("wa_BE, known without data")
            << QByteArray("wa_BE.UTF-8")
            << "07:05:09\n23:59:59\ndjudi, 24 di decimbe 2026\n1,023.9 MiB\n";
        QTest::newRow("tt_RU@iqtelif, a script Qt lacks")
            << QByteArray("tt_RU.UTF-8@iqtelif")
            << "07:05:09\n23:59:59\nPencíşembí, 24 Dikebír 2026\n1\u00a0023,9 MiB\n";
    }

    // The probe starts as the program does and prints 07:05:09, 23:59:59,
    // 24 December 2026 and 1048524 KiB.
    void startReadsTheUsersLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, shown);
        if (!LocaleInstalled(locale.constData())) {
            const QByteArray missing = "locale " + locale + " is not installed (locale-gen)";
            // On a build server a missing locale is an error, since a skipped row there could go
            // unnoticed.
            if (qEnvironmentVariable("CI") == u"true")
                QFAIL(missing.constData());
            QSKIP(missing.constData());
        }

        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks LANG and the single LC_ variables, so whatever the rest of the inherited
        // environment says, this locale applies.
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(REGIONAL_TIME_PROBE), {});
        // Also false when the probe cannot be started, so the exit code below is that of a
        // finished run.
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), shown);
    }
};

// The test itself needs no display, only the core application object.
QTEST_GUILESS_MAIN(TestStartLocale)
#include "TestStartLocale.moc"
