#include "support/TestMain.h"
#include "system/TimeFormat.h"

#include <QProcess>
#include <clocale>

namespace {

const TTimeOfDay Midnight{0, 0, 0, 0};
const TTimeOfDay Morning{7, 5, 9, 0};
const TTimeOfDay Noon{12, 0, 0, 0};
const TTimeOfDay LastHundredth{23, 59, 59, 999};

bool LocaleInstalled(const char* name)
{
    locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (!locale)
        return false;
    freelocale(locale);
    return true;
}

} // namespace

class TestRegionalTime : public QObject
{
    Q_OBJECT

private slots:
    // T_FMT, T_FMT_AMPM, AM_STR and PM_STR as the C library gives them.
    void localeFormatsShowTheTime_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("amPmFormat");
        QTest::addColumn<QString>("am");
        QTest::addColumn<QString>("pm");
        QTest::addColumn<QString>("altDigits");
        QTest::addColumn<QStringList>("shown");

        const auto row = [](const char* name, const QString& timeFormat, const QString& amPmFormat,
                            const QString& am, const QString& pm, const QStringList& shown,
                            const QString& altDigits = {}) {
            QTest::newRow(name) << timeFormat << amPmFormat << am << pm << altDigits << shown;
        };
        const QString persianDigits = QStringLiteral("۰۱۲۳۴۵۶۷۸۹");
        const QStringList twentyFourHours{"00:00:00", "07:05:09", "12:00:00", "23:59:59"};
        const QStringList unpadded{"0:00:00", "7:05:09", "12:00:00", "23:59:59"};
        row("C", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM", twentyFourHours);
        row("de_DE", "%T", "", "", "", twentyFourHours);
        row("en_US", "%r", "%I:%M:%S %p", "AM", "PM",
            {"12:00:00 AM", "07:05:09 AM", "12:00:00 PM", "11:59:59 PM"});
        row("en_GB", "%T", "%l:%M:%S %P %Z", "am", "pm", twentyFourHours);
        row("fr_FR", "%T", "", "", "", twentyFourHours);
        row("fi_FI", "%H.%M.%S", "", "", "", {"00.00.00", "07.05.09", "12.00.00", "23.59.59"});
        row("ja_JP", "%H時%M分%S秒", "%p%I時%M分%S秒", "午前", "午後", twentyFourHours);
        row("bg_BG %k", "%k:%M:%S", "", "", "", unpadded);
        row("am_ET %l", "%l:%M:%S %p", "%l:%M:%S %p", "ጥዋት", "ከሰዓት",
            {"12:00:00 ጥዋት", "7:05:09 ጥዋት", "12:00:00 ከሰዓት", "11:59:59 ከሰዓት"});
        // Designators longer than seven characters are cut.
        row("so_SO %l", "%l:%M:%S %p", "%l:%M:%S %p", "subaxnimo", "galabnimo",
            {"12:00:00 subaxni", "7:05:09 subaxni", "12:00:00 galabni", "11:59:59 galabni"});
        // Cut after the last whole letter, without a blank at the end.
        row("nan_TW@latin, combining mark", "%I:%M:%S %p", "", "téng-po͘", "ē-po͘",
            {"12:00:00 téng-p", "07:05:09 téng-p", "12:00:00 ē-po͘", "11:59:59 ē-po͘"});
        row("hne_IN, vowel signs", "%I:%M:%S %p", "", "बिहिनियाँ", "मंझनियाँ",
            {"12:00:00 बिहिनि", "07:05:09 बिहिनि", "12:00:00 मंझनि", "11:59:59 मंझनि"});
        row("tig_ER, blank at the cut", "%l:%M:%S %p", "", "ቀደም ሰር ምዕል", "ሓቆ ሰር ምዕል",
            {"12:00:00 ቀደም ሰር", "7:05:09 ቀደም ሰር", "12:00:00 ሓቆ ሰር ም", "11:59:59 ሓቆ ሰር ም"});
        // The locale's own digits where the format asks for them, and only there.
        row("fa_IR %OH", "%OH:%OM:%OS", "", "", "",
            {"۰۰:۰۰:۰۰", "۰۷:۰۵:۰۹", "۱۲:۰۰:۰۰", "۲۳:۵۹:۵۹"}, persianDigits);
        row("alternative digits not asked for", "%H:%M:%S", "", "", "", twentyFourHours,
            persianDigits);
        row("alternative numerals, not digits", "%OH:%OM:%OS", "", "", "", twentyFourHours,
            QStringLiteral("〇一二三四五六七八九"));
        row("unpadded %-H", "%-H:%M:%S", "", "", "", unpadded);
        row("no time format", "", "", "", "",
            {"12:00:00 am", "7:05:09 am", "12:00:00 pm", "11:59:59 pm"});
    }

    void localeFormatsShowTheTime()
    {
        QFETCH(QString, timeFormat);
        QFETCH(QString, amPmFormat);
        QFETCH(QString, am);
        QFETCH(QString, pm);
        QFETCH(QString, altDigits);
        QFETCH(QStringList, shown);

        const TTimeSettings settings =
            TimeSettingsFromLocale(timeFormat, amPmFormat, am, pm, altDigits);
        QCOMPARE(FormatTime(settings, Midnight), shown[0]);
        QCOMPARE(FormatTime(settings, Morning), shown[1]);
        QCOMPARE(FormatTime(settings, Noon), shown[2]);
        QCOMPARE(FormatTime(settings, LastHundredth), shown[3]);
    }

    void startReadsTheUsersLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("shown");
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
        QTest::newRow("oc_FR, known without data")
            << QByteArray("oc_FR.UTF-8")
            << "07:05:09\n23:59:59\ndijòus, 24 de decembre 2026\n1,023.9 MiB\n";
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
            if (qEnvironmentVariable("CI") == u"true")
                QFAIL(missing.constData());
            QSKIP(missing.constData());
        }

        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(REGIONAL_TIME_PROBE), {});
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), shown);
    }
};

ORBIPHON_TEST_MAIN(TestRegionalTime)
#include "TestRegionalTime.moc"
