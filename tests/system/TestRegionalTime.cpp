/*
 * Turns the time strings of a locale into TimeSettings and compares what formatTime makes of them
 * with the expected texts. Each data row holds one locale's strings and a list of texts, matched
 * by position with the entries of Times. A row may list fewer texts than there are times, and then
 * only the leading times are checked. Reordering Times therefore means reordering the texts of
 * every row.
 */
#include "system/TimeFormat.h"

#include <QTest>

namespace {

// The times a row's texts show, in this order. The first four tell the
// designators apart; the hours after them are where a leading zero, a second
// digit or the 12-hour clock's wrap can go wrong.
const TimeOfDay Times[] = {{0, 0, 0, 0},  {7, 5, 9, 0}, {12, 0, 0, 0}, {23, 59, 59, 999},
                           {1, 5, 9, 0},  {9, 5, 9, 0}, {10, 5, 9, 0}, {11, 5, 9, 0},
                           {13, 5, 9, 0}, {22, 5, 9, 0}};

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
            // The values must go in the order of the addColumn calls. The alternative digits come
            // before the texts there, but are the last parameter here so that most rows can leave
            // them out.
            QTest::newRow(name) << timeFormat << amPmFormat << am << pm << altDigits << shown;
        };
        const QString persianDigits = QStringLiteral("۰۱۲۳۴۵۶۷۸۹");
        // The last part of a time is dropped, not rounded: {23, 59, 59, 999} still shows as
        // 23:59:59.
        const QStringList twentyFourHours{"00:00:00", "07:05:09", "12:00:00", "23:59:59",
                                          "01:05:09", "09:05:09", "10:05:09", "11:05:09",
                                          "13:05:09", "22:05:09"};
        // Only the hour loses its leading zero; minutes and seconds keep theirs, as in 7:05:09.
        const QStringList unpadded{"0:00:00", "7:05:09",  "12:00:00", "23:59:59", "1:05:09",
                                   "9:05:09", "10:05:09", "11:05:09", "13:05:09", "22:05:09"};
        row("C", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM", twentyFourHours);
        row("de_DE", "%T", "", "", "", twentyFourHours);
        // %r takes its layout from the 12-hour format, so hour 0 shows as 12 AM and hour 13 as 01
        // PM.
        row("en_US", "%r", "%I:%M:%S %p", "AM", "PM",
            {"12:00:00 AM", "07:05:09 AM", "12:00:00 PM", "11:59:59 PM", "01:05:09 AM",
             "09:05:09 AM", "10:05:09 AM", "11:05:09 AM", "01:05:09 PM", "10:05:09 PM"});
        // A 24-hour time format decides alone: neither the designators nor the %Z of the 12-hour
        // format may show.
        row("en_GB", "%T", "%l:%M:%S %P %Z", "am", "pm", twentyFourHours);
        row("fr_FR", "%T", "", "", "", twentyFourHours);
        row("fi_FI", "%H.%M.%S", "", "", "",
            {"00.00.00", "07.05.09", "12.00.00", "23.59.59", "01.05.09", "09.05.09", "10.05.09",
             "11.05.09", "13.05.09", "22.05.09"});
        // The characters after the hour, minute and second give way to colons, whereas the dots of
        // fi_FI stay.
        row("ja_JP", "%H時%M分%S秒", "%p%I時%M分%S秒", "午前", "午後", twentyFourHours);
        // strftime pads %k with a blank, but the expected hour has neither blank nor zero.
        row("bg_BG %k", "%k:%M:%S", "", "", "", unpadded);
        row("am_ET %l", "%l:%M:%S %p", "%l:%M:%S %p", "ጥዋት", "ከሰዓት",
            {"12:00:00 ጥዋት", "7:05:09 ጥዋት", "12:00:00 ከሰዓት", "11:59:59 ከሰዓት", "1:05:09 ጥዋት",
             "9:05:09 ጥዋት", "10:05:09 ጥዋት", "11:05:09 ጥዋት", "1:05:09 ከሰዓት", "10:05:09 ከሰዓት"});
        // Designators longer than seven characters are cut.
        row("so_SO %l", "%l:%M:%S %p", "%l:%M:%S %p", "subaxnimo", "galabnimo",
            {"12:00:00 subaxni", "7:05:09 subaxni", "12:00:00 galabni", "11:59:59 galabni"});
        // Cut after the last whole letter, without a blank at the end.
        row("nan_TW@latin, combining mark", "%I:%M:%S %p", "", "téng-po͘", "ē-po͘",
            {"12:00:00 téng-p", "07:05:09 téng-p", "12:00:00 ē-po͘", "11:59:59 ē-po͘"});
        // Seven characters would end inside the letter that carries the last vowel signs, so that
        // whole letter goes: six characters remain of the first designator and five of the second.
        row("hne_IN, vowel signs", "%I:%M:%S %p", "", "बिहिनियाँ", "मंझनियाँ",
            {"12:00:00 बिहिनि", "07:05:09 बिहिनि", "12:00:00 मंझनि", "11:59:59 मंझनि"});
        // The seventh character of the first designator is a blank, which is dropped to leave six;
        // the second has a letter there and keeps all seven.
        row("tig_ER, blank at the cut", "%l:%M:%S %p", "", "ቀደም ሰር ምዕል", "ሓቆ ሰር ምዕል",
            {"12:00:00 ቀደም ሰር", "7:05:09 ቀደም ሰር", "12:00:00 ሓቆ ሰር ም", "11:59:59 ሓቆ ሰር ም"});
        // The locale's own digits where the format asks for them, and only there.
        row("fa_IR %OH", "%OH:%OM:%OS", "", "", "",
            {"۰۰:۰۰:۰۰", "۰۷:۰۵:۰۹", "۱۲:۰۰:۰۰", "۲۳:۵۹:۵۹", "۰۱:۰۵:۰۹", "۰۹:۰۵:۰۹", "۱۰:۰۵:۰۹",
             "۱۱:۰۵:۰۹", "۱۳:۰۵:۰۹", "۲۲:۰۵:۰۹"},
            persianDigits);
        row("alternative digits not asked for", "%H:%M:%S", "", "", "", twentyFourHours,
            persianDigits);
        // These are ten characters too, but not decimal digits in Unicode, so the texts keep 0 to
        // 9 despite %OH.
        row("alternative numerals, not digits", "%OH:%OM:%OS", "", "", "", twentyFourHours,
            QStringLiteral("〇一二三四五六七八九"));
        row("unpadded %-H", "%-H:%M:%S", "", "", "", unpadded);
        // With every string empty, the result is an unpadded 12-hour clock with am and pm.
        row("no time format", "", "", "", "",
            {"12:00:00 am", "7:05:09 am", "12:00:00 pm", "11:59:59 pm", "1:05:09 am", "9:05:09 am",
             "10:05:09 am", "11:05:09 am", "1:05:09 pm", "10:05:09 pm"});
    }

    void localeFormatsShowTheTime()
    {
        QFETCH(QString, timeFormat);
        QFETCH(QString, amPmFormat);
        QFETCH(QString, am);
        QFETCH(QString, pm);
        QFETCH(QString, altDigits);
        QFETCH(QStringList, shown);

        const TimeSettings settings =
            timeSettingsFromLocale(timeFormat, amPmFormat, am, pm, altDigits);
        // Keeps Times[i] below within the array if a row lists too many texts.
        QVERIFY(shown.size() <= qsizetype(std::size(Times)));
        for (qsizetype i = 0; i < shown.size(); ++i)
            QCOMPARE(formatTime(settings, Times[i]), shown[i]);
    }
};

QTEST_GUILESS_MAIN(TestRegionalTime)
#include "TestRegionalTime.moc"
