// The clock and the calendar follow a change of the system's time zone file,
// as `timedatectl set-timezone` makes it, while TZ is unset. Run by CTest in a
// private mount namespace: the zone files are bind-mounted over /etc/localtime
// there, never on the machine.
#include "system/Calendar.h"
#include "system/Clock.h"

#include <QTest>
#include <ctime>
#include <sys/mount.h>

namespace {

// A zone file in the place of /etc/localtime while it lives.
class ZoneFile
{
public:
    explicit ZoneFile(const char* zone)
        : source_(QByteArray("/usr/share/zoneinfo/") + zone),
          mounted_(mount(source_.constData(), "/etc/localtime", nullptr, MS_BIND, nullptr) == 0)
    {
    }
    ~ZoneFile()
    {
        if (mounted_)
            umount("/etc/localtime");
    }
    ZoneFile(const ZoneFile&) = delete;
    ZoneFile& operator=(const ZoneFile&) = delete;

    bool mounted() const { return mounted_; }

private:
    QByteArray source_;
    bool mounted_;
};

struct Reading
{
    TimeOfDay time;
    QDate date;
};

// 14 hours ahead of UTC, and 11 behind: 25 hours apart, so both the hour and
// the date always differ.
constexpr const char* East = "Pacific/Kiritimati";
constexpr const char* West = "Pacific/Pago_Pago";

} // namespace

class TestZoneChange : public QObject
{
    Q_OBJECT

    // Readings in the east and then in the west within one minute.
    static std::optional<std::pair<Reading, Reading>> ReadInBoth()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Reading east;
            {
                const ZoneFile zone(East);
                if (!zone.mounted())
                    return std::nullopt;
                east = {systemClock(), systemDate()};
            }
            const ZoneFile zone(West);
            const Reading west{systemClock(), systemDate()};
            if (east.time.Min == west.time.Min)
                return std::pair{east, west};
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        if (!ZoneFile(East).mounted())
            QSKIP("no private mount namespace to put zone files in (run as root through CTest)");
    }

    void followsTheZoneFileWhileTzIsUnset()
    {
        qunsetenv("TZ");
        const auto readings = ReadInBoth();
        QVERIFY(readings);
        const auto& [east, west] = *readings;
        QCOMPARE((east.time.Hour + 24 - west.time.Hour) % 24, 1);
        QVERIFY2(
            west.date.daysTo(east.date) >= 1,
            qPrintable(west.date.toString(Qt::ISODate) + u' ' + east.date.toString(Qt::ISODate)));
    }

    // A zone the user set for the program stays, whatever the file says.
    void keepsTheZoneTzNames()
    {
        qputenv("TZ", "UTC");
        const auto readings = ReadInBoth();
        qunsetenv("TZ");
        QVERIFY(readings);
        const auto& [east, west] = *readings;
        QCOMPARE(east.time.Hour, west.time.Hour);
        QCOMPARE(east.date, west.date);
    }
};

QTEST_GUILESS_MAIN(TestZoneChange)
#include "TestZoneChange.moc"
