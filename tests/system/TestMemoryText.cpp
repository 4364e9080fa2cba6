/*
 * Checks that an amount given in KiB is shown in the largest binary unit that holds at least one
 * whole, with one decimal place and the locale's own grouping and decimal signs.
 */
#include "system/MemoryText.h"

#include <QTest>

class TestMemoryText : public QObject
{
    Q_OBJECT

private slots:
    void amountsTakeTheLargestWholeUnit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qulonglong>("kibibytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << "de_DE" << 0ull << "0,0 KiB";
        QTest::newRow("grouped below a MiB") << "de_DE" << 1023ull << "1.023,0 KiB";
        QTest::newRow("one MiB") << "de_DE" << 1024ull << "1,0 MiB";
        // The unit is settled on the rounded figure: 1048525 / 1024 is 1023.9502, which would
        // round to 1,024.0 MiB, so it moves up to GiB. One KiB less is 1023.9492 and stays at
        // 1,023.9 MiB.
        QTest::newRow("rounded up to the next unit") << "de_DE" << 1048525ull << "1,0 GiB";
        QTest::newRow("just below the next unit") << "de_DE" << 1048524ull << "1.023,9 MiB";
        QTest::newRow("GiB") << "de_DE" << 11848909ull << "11,3 GiB";
        QTest::newRow("largest figure") << "de_DE" << (1ull << 48) << "256,0 PiB";
        QTest::newRow("beyond PiB") << "de_DE" << (1ull << 52) << "4,0 EiB";
        QTest::newRow("en_US") << "en_US" << 1048473ull << "1,023.9 MiB";
        QTest::newRow("C") << "C" << 1536ull << "1.5 MiB";
    }

    void amountsTakeTheLargestWholeUnit()
    {
        QFETCH(QString, locale);
        QFETCH(qulonglong, kibibytes);
        QFETCH(QString, shown);
        QCOMPARE(formatBinaryAmount(QLocale(locale), kibibytes), shown);
    }
};

QTEST_GUILESS_MAIN(TestMemoryText)
#include "TestMemoryText.moc"
