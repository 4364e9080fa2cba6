/*
 * Checks reading and writing single keys of a settings file against a real file system, in a
 * temporary folder that XDG_CONFIG_HOME points to. A typical test stores raw bytes, calls Read or
 * Write, and compares the value, the bytes, the inode, the mode or the folder listing left behind.
 * The fixture names the settings folder without making it and removes it after each row, so no row
 * sees the files of another. The environment, the working folder and the process's rights are
 * shared by the whole process, so a test that changes its rights holds them in a scoped object
 * that gives them back.
 */
#include "files/ConfigFolder.h"
#include "files/FileRewrite.h"
#include "files/ProfileFile.h"
#include "support/FileBytes.h"
#include "support/Tmpfs.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cerrno>
#include <grp.h>
#include <linux/capability.h>
#include <optional>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// A bare name without a folder, so Read and Write depend on the environment to find the file that
// Path() names.
const QString FileName = QStringLiteral("ORBIPHON.INI");
// Equals no value stored in these tests, so getting it back means that the key was not found,
// while an empty result means a key with an empty value.
const QByteArray Default = QByteArrayLiteral("<default>");

QByteArray Read(QByteArrayView section, QByteArrayView key)
{
    // The 255 is the limit that the row "value cut to the length" meets: 300 stored characters
    // come back as 255.
    return GetPrivateProfileString(section, key, Default, 255, FileName);
}

// Follows symbolic links: for a link in the file's place this is the status of the target, not of
// the link. The word struct is needed in the type because the function stat has the same name.
struct stat Status(const QString& path)
{
    struct stat status = {};
    stat(QFile::encodeName(path).constData(), &status);
    return status;
}

mode_t Mode(const QString& path)
{
    // The mask drops the file type and keeps the permissions with the set-id and sticky bits: a
    // regular file's 0100640 becomes 0640.
    return Status(path).st_mode & 07777;
}

// Null when the file has no such attribute.
QByteArray Attribute(const QString& path, const char* name)
{
    // An attribute of more than 1024 bytes would make getxattr fail and so read as null; the
    // values tested here are far shorter.
    QByteArray value(1024, Qt::Uninitialized);
    const ssize_t size = getxattr(QFile::encodeName(path).constData(), name, value.data(),
                                  static_cast<size_t>(value.size()));
    return size < 0 ? QByteArray() : value.first(size);
}

// A null value unsets the variable, an empty one sets it empty.
void SetEnvironment(const char* name, const QByteArray& value)
{
    // The difference matters to configFolder, where QByteArray() stands for an unset variable and
    // QByteArray("") for a set but empty one. It also lets cleanup unset HOME again if it was
    // unset at the start.
    value.isNull() ? qunsetenv(name) : qputenv(name, value);
}

// Section and key come after the value so that the usual Write("1") can leave them out and set
// StayOnTop in [Options].
bool Write(QByteArrayView value, QByteArrayView section = "Options",
           QByteArrayView key = "StayOnTop")
{
    return WritePrivateProfileString(section, key, value, FileName);
}

// True when the user exists in the process's user namespace: every user in the
// system's own, only the caller in the one private-mounts makes for a user who
// is not root.
bool Mapped(uid_t user)
{
    // A line of the map holds the first id inside the namespace, the first id outside it and the
    // number of ids. The kernel pads these with blanks, hence simplified() before the split.
    QFile map(QStringLiteral("/proc/self/uid_map"));
    if (!map.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : map.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The first comparison keeps the unsigned subtraction from wrapping round. With the line
        // "0 1000 1", user 0 gives 0 < 1 and is mapped, while user 65534 gives 65534 < 1 and is
        // not. The empty piece after the last line feed fails the test for three fields.
        if (fields.size() == 3 && fields[0].toULongLong() <= user &&
            user - fields[0].toULongLong() < fields[2].toULongLong())
            return true;
    }
    return false;
}

// True when the process may take the user's rights.
bool MayBecome(uid_t user)
{
    // Being root is not enough: the kernel refuses to change to a user id that the namespace does
    // not map.
    return geteuid() == 0 && Mapped(user);
}

// The calling thread's effective capabilities on or off; the permitted ones stay.
bool SetCapabilities(bool on)
{
    // A process id of 0 means the calling thread. This version of the interface spreads the
    // capability bits over several 32-bit words, so the data is an array.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // capset replaces all the sets at once, so the ones read by capget are written back with only
    // the effective set changed. Keeping the permitted set is what allows a later call with true
    // to raise the effective one again.
    for (__user_cap_data_struct& set : data)
        set.effective = on ? set.permitted : 0;
    return syscall(SYS_capset, &header, data) == 0;
}

// Takes an unprivileged user's rights for as long as it lives. Root gives up
// user, group and supplementary groups and takes them back afterwards; the
// root of a namespace without that user stays who it is, without its
// capabilities, which is what an unprivileged user has.
class UnprivilegedUser
{
public:
    static constexpr unsigned Nobody = 65534;

    // The first getgroups call merely counts the groups to size the vector; their ids are fetched
    // later, in the one case that replaces them. An ordinary user needs no change of rights and
    // counts as active at once.
    explicit UnprivilegedUser(unsigned user = Nobody, const QList<gid_t>& supplementaryGroups = {})
        : way_(geteuid() != 0    ? Way::AsItIs
               : MayBecome(user) ? Way::OtherUser
                                 : Way::WithoutCapabilities),
          groups_(getgroups(0, nullptr))
    {
        switch (way_) {
        case Way::AsItIs:
            active_ = true;
            break;
        case Way::WithoutCapabilities:
            active_ = SetCapabilities(false);
            break;
        case Way::OtherUser:
            getgroups(static_cast<int>(groups_.size()), groups_.data());
            // The order matters: once the effective user is no longer root, the process may not
            // change its groups, so the user goes last. The saved ids stay 0, which is what lets
            // the destructor return to root. If a step fails, the ones after it are skipped and
            // active_ stays false.
            active_ = setgroups(static_cast<size_t>(supplementaryGroups.size()),
                                supplementaryGroups.constData()) == 0 &&
                      setresgid(user, user, 0) == 0 && setresuid(user, user, 0) == 0;
            break;
        }
    }
    ~UnprivilegedUser()
    {
        // Goes back in the opposite order, user first, because setting the groups needs root's
        // rights again. It runs after a partly failed constructor too. Failing here ends the
        // program, since the tests that follow would otherwise run with the wrong rights.
        if ((way_ == Way::OtherUser && (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0 ||
                                        setgroups(groups_.size(), groups_.data()) != 0)) ||
            (way_ == Way::WithoutCapabilities && !SetCapabilities(true)))
            qFatal("cannot take root's rights back");
    }
    // A copy would have a destructor of its own and take root's rights back while the first object
    // is still meant to hold them off.
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    // To be checked before the code that needs the lower rights: when false, the process may still
    // have root's rights and a write would prove nothing.
    bool Active() const { return active_; }

private:
    enum class Way { AsItIs, OtherUser, WithoutCapabilities };
    // Kept from the constructor because the destructor can't work it out again: by then geteuid()
    // gives the other user, which would look like AsItIs.
    const Way way_;
    // The supplementary groups from before the change, filled in for OtherUser alone, as the other
    // two ways leave the groups as they are.
    std::vector<gid_t> groups_;
    bool active_ = false;
};

// Equal to the group that UnprivilegedUser takes for nobody, since it uses the user's number as
// the group's too. A file that nobody creates therefore normally gets this group.
constexpr gid_t NoGroup = 65534;
// A group that is not nobody's own (audio on Debian); ids need no names.
constexpr gid_t Audio = 29;

// An access ACL that lets a named user read and write too, as the kernel keeps
// it in the attribute system.posix_acl_access: nobody, or in a namespace
// without nobody the test's own user.
QByteArray AclNamingAUser()
{
    // The tags rise in the order in which the kernel expects the entries; a list in another order
    // is refused.
    enum : quint16 {
        UserObject = 0x01,
        User = 0x02,
        GroupObject = 0x04,
        Mask = 0x10,
        Other = 0x20
    };
    // Fills the id of entries that name nobody in particular. The kernel gives the same value
    // back, so the attribute can be compared byte for byte.
    constexpr quint32 NoId = ~0u;
    struct Entry
    {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    };
    // Permissions are octal digits, 4 for reading and 2 for writing. The mask limits the named
    // user: 6 under a mask of 6 leaves 6, while a mask of 4 would leave reading alone. A named
    // user makes the mask entry compulsory.
    const Entry entries[] = {
        {UserObject, 6, NoId},
        {User, 6, Mapped(UnprivilegedUser::Nobody) ? UnprivilegedUser::Nobody : geteuid()},
        {GroupObject, 4, NoId},
        {Mask, 6, NoId},
        {Other, 4, NoId}};
    QByteArray acl;
    QDataStream stream(&acl, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // The format's version number comes first, then 2 + 2 + 4 bytes for each entry: 4 + 5 * 8 = 44
    // bytes. Streaming the fields one by one fixes their byte order whatever the machine's own is.
    stream << quint32{2};
    for (const Entry& entry : entries)
        stream << entry.tag << entry.permissions << entry.id;
    return acl;
}

} // namespace

// Qt Test runs init and cleanup around every data row, not just around every test function, and
// takes the rows from the slot of the same name ending in _data.
class TestProfileFile : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    // Must name the same folder as XDG_CONFIG_HOME, or Path() and the functions under test would
    // mean different files. A test that moves one has to move the other, as folderRefusingWrites
    // does.
    QString settings_;
    // Taken when the object is made, before a test can change it; null if HOME was not set.
    const QByteArray home_ = qgetenv("HOME");

    QString Path() const { return settings_ + u'/' + FileName; }

    // Makes the folder first, as init leaves it unmade, and replaces earlier contents. The file is
    // closed on return, so all its bytes are written before Read or Write opens it.
    void Store(const QByteArray& contents) const
    {
        QDir().mkpath(settings_);
        QFile file(Path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }

    // refusedWrite counts on an empty result when a folder stands in the file's place.
    QByteArray Stored() const { return FileBytes(Path()); }

    // Hidden entries are listed so that a leftover temporary file with a leading dot would show.
    // Pipes, sockets and devices are not, as that takes QDir::System.
    QStringList Folder() const
    {
        return QDir(settings_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }

private slots:
    // The path is two levels deep and neither level exists yet, so a first write has to make both.
    void init()
    {
        QVERIFY(root_.isValid());
        settings_ = root_.filePath(QStringLiteral("config/sub"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_));
    }

    // Runs after failed and skipped tests as well, so it can't assume how far the test got.
    void cleanup()
    {
        SetEnvironment("HOME", home_);
        const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QFile::setPermissions(root_.path(), owner);
        // Spelled out from root_ because folderRefusingWrites points settings_ elsewhere. Without
        // write permission on the folder, an ordinary user could not delete the files in it.
        QFile::setPermissions(root_.filePath(QStringLiteral("config/sub")), owner);
        QVERIFY(QDir(root_.filePath(QStringLiteral("config"))).removeRecursively());
    }

    void read_data()
    {
        // The column "value" is what Read must return for the key in [Options]; Default there
        // means that the key must not be found.
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");

        const QByteArray longKey(200, 'k');
        QTest::newRow("case of names")
            << QByteArray("[oPTIONS]\nsTAYoNtOP=1\n") << QByteArray("StayOnTop") << QByteArray("1");
        // The control character \x1a at the end of the value is stripped together with the blanks
        // and tabs before it.
        QTest::newRow("blanks around names and =")
            << QByteArray("  [ \tOptions ]  \n \t StayOnTop \t=  \t 1 \t\x1a\n")
            << QByteArray("StayOnTop") << QByteArray("1");
        QTest::newRow("caller's blanks") << QByteArray("[Options]\nStayOnTop=1\n")
                                         << QByteArray(" StayOnTop ") << QByteArray("1");
        QTest::newRow("CR LF") << QByteArray("[Options]\r\nStayOnTop=1\r\n")
                               << QByteArray("StayOnTop") << QByteArray("1");
        QTest::newRow("double quotes") << QByteArray("[Options]\nStayOnTop=\" 1 \"\n")
                                       << QByteArray("StayOnTop") << QByteArray(" 1 ");
        QTest::newRow("single quotes") << QByteArray("[Options]\nStayOnTop='a'\n")
                                       << QByteArray("StayOnTop") << QByteArray("a");
        // Quotes are taken off as a pair of the same kind. Here the two ends differ, so both stay
        // in the value.
        QTest::newRow("unmatched quotes") << QByteArray("[Options]\nStayOnTop=\"a'\n")
                                          << QByteArray("StayOnTop") << QByteArray("\"a'");
        // A single quote character can't both open and close a value, so it is kept.
        QTest::newRow("one quote") << QByteArray("[Options]\nStayOnTop=\"\n")
                                   << QByteArray("StayOnTop") << QByteArray("\"");
        QTest::newRow("empty value")
            << QByteArray("[Options]\nStayOnTop=\n") << QByteArray("StayOnTop") << QByteArray("");
        // The first = ends the key; whatever follows belongs to the value, further signs included.
        QTest::newRow("= in the value") << QByteArray("[Options]\nStayOnTop==1\n")
                                        << QByteArray("StayOnTop") << QByteArray("=1");
        QTest::newRow("no line end")
            << QByteArray("[Options]\nStayOnTop=1") << QByteArray("StayOnTop") << QByteArray("1");
        QTest::newRow("first of duplicate keys")
            << QByteArray("[Options]\nStayOnTop=1\nStayOnTop=2\n") << QByteArray("StayOnTop")
            << QByteArray("1");
        QTest::newRow("first of duplicate sections")
            << QByteArray("[Options]\nStayOnTop=1\n[Options]\nStayOnTop=2\nOther=3\n")
            << QByteArray("StayOnTop") << QByteArray("1");
        // The search ends with the first section of that name. Sections of the same name are not
        // merged, so a key found only in the second one gives the default.
        QTest::newRow("key only in a later duplicate section")
            << QByteArray("[Options]\nStayOnTop=1\n[Options]\nOther=3\n") << QByteArray("Other")
            << Default;
        QTest::newRow("comment") << QByteArray("[Options]\n;StayOnTop=1\n")
                                 << QByteArray("StayOnTop") << Default;
        QTest::newRow("line without =")
            << QByteArray("[Options]\nStayOnTop\n") << QByteArray("StayOnTop") << Default;
        QTest::newRow("key before any section")
            << QByteArray("StayOnTop=1\n[Options]\n") << QByteArray("StayOnTop") << Default;
        QTest::newRow("key of another section") << QByteArray("[Options]\n[Other]\nStayOnTop=1\n")
                                                << QByteArray("StayOnTop") << Default;
        // Without its ] the line opens no section, which leaves the key below it outside any.
        QTest::newRow("header without ]")
            << QByteArray("[Options\nStayOnTop=1\n") << QByteArray("StayOnTop") << Default;
        // The caller's 200 characters are cut to 127 before the comparison, so they match a stored
        // key of exactly 127.
        QTest::newRow("long key cut to 127")
            << QByteArray("[Options]\n" + longKey.left(127) + "=1\n") << longKey << QByteArray("1");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Options]\nStayOnTop=1\n")
                                         << QByteArray("StayOnTop") << QByteArray("1");
        QTest::newRow("value cut to the length")
            << QByteArray("[Options]\nStayOnTop=" + QByteArray(300, 'v') + "\n")
            << QByteArray("StayOnTop") << QByteArray(255, 'v');
    }

    void read()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        Store(contents);
        QCOMPARE(Read("Options", key), value);
    }

    void readsDefaultWithoutReadableFile()
    {
        QCOMPARE(Read("Options", "StayOnTop"), Default);
        QVERIFY2(!QFile::exists(settings_), "a read created the settings folder");

        // Makes a folder with the file's own name: the path exists, but there is no file to read
        // there.
        QVERIFY(QDir().mkpath(Path()));
        QCOMPARE(Read("Options", "StayOnTop"), Default);
    }

    void onlyRegularFilesOfSettingsSizeAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe without a writer") << QStringLiteral("pipe");
        QTest::newRow("a link to a zero device") << QStringLiteral("zero");
        QTest::newRow("a null device") << QStringLiteral("null");
        QTest::newRow("a socket") << QStringLiteral("socket");
        QTest::newRow("a file larger than any settings file") << QStringLiteral("huge");
    }

    // What is no settings file neither blocks nor fills memory: it reads as
    // unreadable, and a write fails and leaves it as it was.
    void onlyRegularFilesOfSettingsSizeAreRead()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(settings_));
        const QByteArray path = QFile::encodeName(Path());
        int socketHandle = -1;
        if (kind == u"pipe") {
            // Opening a pipe for reading normally waits for a writer. None ever comes here, so a
            // read that opened it in that way would hang the test.
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
        } else if (kind == u"socket") {
            socketHandle = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            // Strictly smaller, so that at least one of the zeros set above stays behind the path
            // and ends it.
            QVERIFY(path.size() < qsizetype(sizeof address.sun_path));
            std::copy(path.begin(), path.end(), address.sun_path);
            // Binding is what creates the socket's entry in the folder.
            QCOMPARE(bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        } else if (kind == u"huge") {
            Store("[Options]\nStayOnTop=1\n");
            // One byte over the limit is the smallest size that must be refused. Growing the file
            // this way leaves a hole, so it takes hardly any disk space.
            QVERIFY(QFile::resize(Path(), MaxProfileSize + 1));
        } else {
            // Devices of the test's own, as the system's must never be written.
            const bool zero = kind == u"zero";
            // The zero device lies outside the settings folder and is reached through a link,
            // while the null device is made right in the file's place. Reading the first never
            // comes to an end; reading the second ends at once, just like an empty file.
            const QByteArray device =
                zero ? QFile::encodeName(root_.filePath(QStringLiteral("zero"))) : path;
            if (mknod(device.constData(), S_IFCHR | 0666, makedev(1, zero ? 5 : 3)) != 0)
                QSKIP("making a device needs root");
            if (zero)
                QVERIFY(QFile::link(QFile::decodeName(device), Path()));
        }
        // An unchanged inode afterwards shows that no new regular file was put in its place.
        const struct stat before = Status(Path());

        QCOMPARE(Read("Options", "StayOnTop"), Default);
        QVERIFY(!Write("1"));
        // Closed before the comparisons, which may leave the function early. The socket's entry in
        // the folder outlives its handle.
        if (socketHandle >= 0)
            close(socketHandle);
        const struct stat after = Status(Path());
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        // Folder() would leave out pipes, sockets and devices, so this listing asks for system
        // entries as well.
        const auto entries = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System;
        QCOMPARE(QDir(settings_).entryList(entries), QStringList{FileName});
    }

    void settingsFileOf100MBIsRead()
    {
        Store("[Options]\nStayOnTop=1\n; mine\n");
        constexpr qsizetype Size = 100'000'000;
        // The stored text is extended with zero bytes up to 100,000,000. Writing "0" over "1"
        // swaps one byte for one, so the size must be the same after the write.
        QVERIFY(QFile::resize(Path(), Size));
        QCOMPARE(Read("Options", "StayOnTop"), QByteArray("1"));
        QVERIFY(Write("0"));
        const QByteArray stored = Stored();
        QCOMPARE(stored.size(), Size);
        QVERIFY(stored.startsWith("[Options]\nStayOnTop=0\n; mine\n"));
    }

    void write_data()
    {
        // The value written is "1" in every row; "after" is the whole file expected, byte for
        // byte.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("after");

        // Holds what a tidy rewrite would lose: a blank before CR LF, a line that is no key, and a
        // StayOnTop in another section that must not be touched.
        const QByteArray kept =
            "; the user's own words \r\n\tjunk line\n[Other]\nStayOnTop = 0\n\n";
        // Only the value and its quotes are exchanged, "0" with quotes for a bare 1. The blanks
        // around it, the spelling of the names and the key below stay.
        QTest::newRow("value replaced, all else kept")
            << kept + "  [ options ] \n  stayontop  =  \"0\"  \nZ=1\n"
            << QByteArray("StayOnTop") << kept + "  [ options ] \n  stayontop  =  1  \nZ=1\n";
        QTest::newRow("empty value replaced")
            << QByteArray("[Options]\nStayOnTop=\n") << QByteArray("StayOnTop")
            << QByteArray("[Options]\nStayOnTop=1\n");
        // The new key goes right behind A=0, ahead of the comment and the blank line, so it does
        // not drift towards the next section.
        QTest::newRow("key added after the section's last key")
            << QByteArray("[Options]\nA=0\n;note\n\n[Other]\n") << QByteArray("StayOnTop")
            << QByteArray("[Options]\nA=0\nStayOnTop=1\n;note\n\n[Other]\n");
        QTest::newRow("key added to an empty section")
            << QByteArray("[Options]\n\n[Other]\n") << QByteArray("StayOnTop")
            << QByteArray("[Options]\nStayOnTop=1\n\n[Other]\n");
        // The unfinished last line has to be ended first, or the new key would become part of A's
        // value.
        QTest::newRow("key added after a last line without line end")
            << QByteArray("[Options]\nA=0") << QByteArray("StayOnTop")
            << QByteArray("[Options]\nA=0\nStayOnTop=1\n");
        QTest::newRow("key added to the first duplicate section")
            << QByteArray("[Options]\n[Options]\nStayOnTop=0\n") << QByteArray("StayOnTop")
            << QByteArray("[Options]\nStayOnTop=1\n[Options]\nStayOnTop=0\n");
        QTest::newRow("first duplicate key replaced")
            << QByteArray("[Options]\nStayOnTop=0\nStayOnTop=0\n") << QByteArray("StayOnTop")
            << QByteArray("[Options]\nStayOnTop=1\nStayOnTop=0\n");
        QTest::newRow("section appended") << QByteArray("[Other]\nA=0\n") << QByteArray("StayOnTop")
                                          << QByteArray("[Other]\nA=0\n\n[Options]\nStayOnTop=1\n");
        QTest::newRow("section appended after a line without line end")
            << QByteArray("[Other]\nA=0") << QByteArray("StayOnTop")
            << QByteArray("[Other]\nA=0\n\n[Options]\nStayOnTop=1\n");
        // A line of blanks counts as a blank line, so no second one is put before the new section.
        QTest::newRow("section appended after a blank line")
            << QByteArray("[Other]\nA=0\n \n") << QByteArray("StayOnTop")
            << QByteArray("[Other]\nA=0\n \n[Options]\nStayOnTop=1\n");
        QTest::newRow("section appended to a file of one line feed")
            << QByteArray("\n") << QByteArray("StayOnTop")
            << QByteArray("\n[Options]\nStayOnTop=1\n");
        QTest::newRow("CR LF kept")
            << QByteArray("[Other]\r\nA=0\r\n") << QByteArray("StayOnTop")
            << QByteArray("[Other]\r\nA=0\r\n\r\n[Options]\r\nStayOnTop=1\r\n");
        // A lone carriage return does not count as a line end, so the file gets plain line feeds:
        // one ends the line A=0\r, one makes the blank line, and the section follows.
        QTest::newRow("line ends of a file without line feed")
            << QByteArray("A=0\r") << QByteArray("StayOnTop")
            << QByteArray("A=0\r\n\n[Options]\nStayOnTop=1\n");
        // The style comes from the header's CR LF and is used both to end the open line and for
        // the new key.
        QTest::newRow("CR LF kept for a new key")
            << QByteArray("[Options]\r\nA=0") << QByteArray("StayOnTop")
            << QByteArray("[Options]\r\nA=0\r\nStayOnTop=1\r\n");
        QTest::newRow("empty file")
            << QByteArray() << QByteArray("StayOnTop") << QByteArray("[Options]\nStayOnTop=1\n");
        const QByteArray mark = "\xEF\xBB\xBF";
        QTest::newRow("byte order mark kept")
            << mark + "[Options]\r\nStayOnTop=0\r\n"
            << QByteArray("StayOnTop") << mark + "[Options]\r\nStayOnTop=1\r\n";
        QTest::newRow("section appended after a byte order mark")
            << mark + "[Other]\nA=0\n"
            << QByteArray("StayOnTop") << mark + "[Other]\nA=0\n\n[Options]\nStayOnTop=1\n";
        // With nothing behind the mark the file counts as empty, so the section follows directly,
        // without a blank line between.
        QTest::newRow("file of a byte order mark alone")
            << mark << QByteArray("StayOnTop") << mark + "[Options]\nStayOnTop=1\n";
        QTest::newRow("long key cut to 127")
            << QByteArray("[Options]\n") << QByteArray(200, 'k')
            << QByteArray("[Options]\n" + QByteArray(127, 'k') + "=1\n");
    }

    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, after);
        Store(before);
        QVERIFY(Write("1", "Options", key));
        QCOMPARE(Stored(), after);
        // The file alone in the folder shows that the write left no temporary file.
        QCOMPARE(Folder(), QStringList{FileName});
    }

    void firstWriteCreatesFolderAndFile()
    {
        QVERIFY(Write("1"));
        QCOMPARE(Stored(), QByteArray("[Options]\nStayOnTop=1\n"));
        QCOMPARE(Folder(), QStringList{FileName});
        // Every folder made is the user's alone, the new parent too.
        QCOMPARE(Mode(settings_), mode_t{0700});
        QCOMPARE(Mode(root_.filePath(QStringLiteral("config"))), mode_t{0700});
    }

    void writeKeepsPermissions()
    {
        Store("[Options]\nStayOnTop=0\n");
        // 0640 is neither the usual mode of a private temporary file, 0600, nor the common 0644 of
        // a new file, so it is there afterwards only if it was carried over.
        QVERIFY(chmod(QFile::encodeName(Path()).constData(), 0640) == 0);
        QVERIFY(Write("1"));
        QCOMPARE(Mode(Path()), mode_t{0640});
    }

    void writeKeepsOwnerAndGroup_data()
    {
        // The column "group" is the group expected after the write; the file starts with Audio in
        // all rows. An owner may give a file to a group he belongs to, which is why the second row
        // keeps Audio and the third does not.
        QTest::addColumn<bool>("byNobody");
        QTest::addColumn<QList<gid_t>>("writersGroups");
        QTest::addColumn<gid_t>("group");
        QTest::newRow("written by root") << false << QList<gid_t>() << Audio;
        QTest::newRow("written by its owner in its group") << true << QList<gid_t>{Audio} << Audio;
        // The system refuses the group; the write still goes through.
        QTest::newRow("written by its owner outside its group")
            << true << QList<gid_t>() << NoGroup;
    }

    void writeKeepsOwnerAndGroup()
    {
        QFETCH(bool, byNobody);
        QFETCH(QList<gid_t>, writersGroups);
        QFETCH(gid_t, group);
        if (!MayBecome(UnprivilegedUser::Nobody))
            QSKIP("a file of another owner needs root");
        Store("[Options]\nStayOnTop=0\n");
        const QByteArray path = QFile::encodeName(Path());
        QVERIFY(chmod(path.constData(), 0664) == 0);
        QVERIFY(chown(path.constData(), UnprivilegedUser::Nobody, Audio) == 0);
        // nobody's own folder, which it can reach.
        QVERIFY(chown(QFile::encodeName(settings_).constData(), UnprivilegedUser::Nobody,
                      NoGroup) == 0);
        // A temporary folder is closed to other users. The execute permission lets nobody pass
        // through it to the settings folder without listing it.
        QVERIFY(QFile::setPermissions(root_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeOther));

        // Optional, so that one row can write as root, and so that the rights can be given back by
        // reset() right after the write, before the file is examined. An early return gives them
        // back as well.
        std::optional<UnprivilegedUser> user;
        if (byNobody)
            user.emplace(UnprivilegedUser::Nobody, writersGroups);
        QVERIFY(!user || user->Active());
        const bool written = Write("1");
        user.reset();
        QVERIFY(written);
        QCOMPARE(Stored(), QByteArray("[Options]\nStayOnTop=1\n"));
        QCOMPARE(Status(Path()).st_uid, uid_t{UnprivilegedUser::Nobody});
        QCOMPARE(Status(Path()).st_gid, group);
    }

    void writeKeepsExtendedAttributes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("user's attribute") << QByteArray("user.orbiphon.note") << QByteArray("mine");
        QTest::newRow("access control list")
            << QByteArray("system.posix_acl_access") << AclNamingAUser();
    }

    void writeKeepsExtendedAttributes()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        Store("[Options]\nStayOnTop=0\n");
        if (setxattr(QFile::encodeName(Path()).constData(), name.constData(), value.constData(),
                     static_cast<size_t>(value.size()), 0) != 0) {
            if (errno == ENOTSUP)
                QSKIP("the file system keeps no such attribute");
            QFAIL(qPrintable(qt_error_string(errno)));
        }
        // Makes sure that the file system returns the attribute exactly as it was set, so a
        // difference after the write must come from the write.
        QCOMPARE(Attribute(Path(), name.constData()), value);

        QVERIFY(Write("1"));
        QCOMPARE(Stored(), QByteArray("[Options]\nStayOnTop=1\n"));
        QCOMPARE(Attribute(Path(), name.constData()), value);
    }

    void writeKeepsLinks_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::addColumn<bool>("twin");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Replacing '0' by 1 makes the file two bytes shorter, and filling the empty value makes
        // it one byte longer. A write in place that shrinks the file also has to cut off the old
        // end, or stray bytes would remain.
        const QByteArray shorter = "[Options]\nStayOnTop='0'\n";
        const QByteArray longer = "[Options]\nStayOnTop=\n";
        const QByteArray after = "[Options]\nStayOnTop=1\n";
        QTest::newRow("symbolic link") << true << false << longer << after;
        QTest::newRow("hard link, file grows") << false << true << longer << after;
        QTest::newRow("hard link, file shrinks") << false << true << shorter << after;
        QTest::newRow("symbolic link to a hard-linked file") << true << true << longer << after;
    }

    void writeKeepsLinks()
    {
        QFETCH(bool, symbolic);
        QFETCH(bool, twin);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        Store(before);
        // The target and the twin lie beside the settings folder, not in it, so Folder() still
        // expects a single name.
        const QString target = symbolic ? root_.filePath(QStringLiteral("config/target")) : Path();
        const QString twinPath = root_.filePath(QStringLiteral("config/twin"));
        if (symbolic)
            QVERIFY(QFile::rename(Path(), target) && QFile::link(target, Path()));
        if (twin)
            QVERIFY(link(QFile::encodeName(target).constData(),
                         QFile::encodeName(twinPath).constData()) == 0);
        // A new file renamed over one name would leave the other name with the old contents. For a
        // twin the inode must therefore stay the same; for a file with one name it is not
        // compared.
        const ino_t inode = Status(target).st_ino;

        QVERIFY(Write("1"));
        QCOMPARE(QFileInfo(Path()).isSymLink(), symbolic);
        QCOMPARE(FileBytes(target), after);
        QCOMPARE(Folder(), QStringList{FileName});
        if (twin) {
            QCOMPARE(FileBytes(twinPath), after);
            QCOMPARE(Status(twinPath).st_ino, inode);
            QCOMPARE(Status(twinPath).st_nlink, nlink_t{2});
        }
    }

    void changeMeanwhileLeavesOtherWritersFile_data()
    {
        QTest::addColumn<bool>("twin");
        QTest::newRow("replaced") << false;
        QTest::newRow("written in place") << true;
    }

    // The last look before the new contents go in finds another program's
    // change: its file stays exactly as it left it, not a byte of the new
    // contents in it, and no temporary file is left.
    void changeMeanwhileLeavesOtherWritersFile()
    {
        QFETCH(bool, twin);
        Store("[Options]\nStayOnTop=0\n");
        if (twin)
            QVERIFY(link(QFile::encodeName(Path()).constData(),
                         QFile::encodeName(settings_ + QStringLiteral("/twin")).constData()) == 0);
        const QByteArray others = "\n[Other]\nMine=1\n";
        // Passed to rewriteFile as its check, so the other program's change comes at exactly that
        // moment rather than by chance.
        const auto otherProgramWrites = [this, &others] {
            QFile file(Path());
            if (file.open(QIODevice::Append))
                file.write(others);
            return false; // the file is no longer as it was read
        };

        // 55 bytes against the 38 that the other program leaves, so even a partial write of the
        // new contents would show in the comparison.
        const QByteArray longer = "[Options]\nStayOnTop=1\n; a longer file than the other's\n";
        QCOMPARE(rewriteFile(Path(), longer, otherProgramWrites), RewriteResult::ChangedMeanwhile);
        QCOMPARE(Stored(), "[Options]\nStayOnTop=0\n" + others);
        QCOMPARE(Folder().size(), twin ? 2 : 1);
    }

    void unchangedWriteLeavesFileAlone_data()
    {
        // All rows read as 1 already, though their bytes differ from what a fresh write would
        // produce.
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("same value") << QByteArray("[Options]\nStayOnTop=1\n");
        QTest::newRow("same value with blanks")
            << QByteArray("[ options ]\r\n stayontop =  1 \r\n");
        QTest::newRow("same value in quotes") << QByteArray("[Options]\nStayOnTop='1'\n");
    }

    void unchangedWriteLeavesFileAlone()
    {
        QFETCH(QByteArray, contents);
        Store(contents);
        // A time far in the past: any write would move it to the present, even one that put back
        // the same bytes. It is set in UTC so that the local time zone plays no part.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), QTimeZone::utc());
        QFile file(Path());
        QVERIFY(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(old, QFileDevice::FileModificationTime));
        file.close();

        QVERIFY(Write("1"));
        QCOMPARE(Stored(), contents);
        QCOMPARE(QFileInfo(Path()).lastModified().toUTC(), old);
    }

    void junkFile()
    {
        std::vector<quint32> words(10 * 1024 * 1024 / sizeof(quint32));
        // The fixed seed gives the same 10 MiB in every run, so a failure can be repeated.
        QRandomGenerator(5).fillRange(words.data(), static_cast<qsizetype>(words.size()));
        const QByteArray junk(reinterpret_cast<const char*>(words.data()),
                              static_cast<qsizetype>(words.size() * sizeof(quint32)));
        Store(junk);

        QCOMPARE(Read("Options", "StayOnTop"), Default);
        QVERIFY(Write("1"));
        const QByteArray stored = Stored();
        // The junk must survive in full at the start of the file, with the new section behind it.
        QVERIFY(stored.startsWith(junk));
        QCOMPARE(Read("Options", "StayOnTop"), QByteArray("1"));
    }

    void refusedWrite_data()
    {
        QTest::addColumn<bool>("readOnlyFile");
        QTest::newRow("file without write permission") << true;
        QTest::newRow("folder in the file's place") << false;
    }

    void refusedWrite()
    {
        QFETCH(bool, readOnlyFile);
        const QByteArray contents = "; mine\n[Options]\nStayOnTop=0\n";
        if (readOnlyFile) {
            Store(contents);
            // Renaming a new file over this one would need write permission on the folder alone,
            // so replacing it without a look at its own permissions would succeed.
            QVERIFY(QFile::setPermissions(Path(),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else {
            QVERIFY(QDir().mkpath(Path()));
        }

        QVERIFY(!Write("1"));
        QCOMPARE(Folder(), QStringList{FileName});
        QCOMPARE(Stored(), readOnlyFile ? contents : QByteArray());
    }

    void folderRefusingWrites_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("writable file in the folder") << QString();
        QTest::newRow("settings folder not yet made") << QStringLiteral("new");
    }

    void folderRefusingWrites()
    {
        QFETCH(QString, folder);
        const QByteArray contents = "[Options]\nStayOnTop=0\n";
        Store(contents);
        // Kept apart because settings_ may move below to a subfolder that is never made, while the
        // checks are about this folder.
        const QString refusing = settings_;
        const auto everyone =
            QFile::ReadOwner | QFile::ReadOther | QFile::ExeOwner | QFile::ExeOther;
        // The file can be written by everyone, so what stands in the way is the folder, which
        // takes no new entries.
        QVERIFY(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadOther | QFile::WriteOther));
        QVERIFY(QFile::setPermissions(root_.path(), everyone | QFile::WriteOwner));
        // Not even the owner may write here, so the test holds for an ordinary user who owns the
        // folder as well as for one that root turns into.
        QVERIFY(QFile::setPermissions(refusing, everyone));
        // An empty name keeps the same folder. With "new", the write would first have to make a
        // folder inside the one that refuses.
        settings_ = QDir(refusing).filePath(folder);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_));

        bool written = false;
        {
            // The block ends before the checks, so they run with the former rights; a skip inside
            // it gives them back too.
            const UnprivilegedUser user;
            if (!user.Active())
                QSKIP("no unprivileged user to write as");
            written = Write("1");
        }
        QVERIFY(!written);
        QCOMPARE(QDir(refusing).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{FileName});
        QCOMPARE(FileBytes(refusing + u'/' + FileName), contents);
    }

    void configFolder_data()
    {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("folder");

        // The home folder in the password entry is what must be used when HOME is unset or not
        // absolute.
        const QString passwordHome = QFile::decodeName(getpwuid(getuid())->pw_dir);
        QTest::newRow("XDG_CONFIG_HOME")
            << QByteArray("/x/config") << QByteArray("/x/home") << QStringLiteral("/x/config");
        QTest::newRow("relative XDG_CONFIG_HOME ignored")
            << QByteArray("x/config") << QByteArray("/x/home") << QStringLiteral("/x/home/.config");
        // The variable is set but empty here, which must count the same as unset.
        QTest::newRow("empty XDG_CONFIG_HOME")
            << QByteArray("") << QByteArray("/x/home") << QStringLiteral("/x/home/.config");
        QTest::newRow("HOME unset")
            << QByteArray() << QByteArray() << passwordHome + QStringLiteral("/.config");
        QTest::newRow("relative HOME ignored")
            << QByteArray() << QByteArray("x/home") << passwordHome + QStringLiteral("/.config");
    }

    void configFolder()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, folder);
        SetEnvironment("XDG_CONFIG_HOME", configHome);
        SetEnvironment("HOME", home);
        QCOMPARE(userConfigFolder(), std::optional(folder));
    }

    void relativeConfigHomeNotWritten()
    {
        const QString home = root_.filePath(QStringLiteral("config/home"));
        QVERIFY(QDir().mkpath(home));
        const QString workingFolder = QDir::currentPath();
        // From here, taking the relative value as it stands would create home/relative, where the
        // listing below would find it.
        QVERIFY(QDir::setCurrent(home));
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", "relative");

        const bool written = Write("1");
        // Put back before the result is checked, so a failed write does not leave later tests in a
        // folder that cleanup removes.
        QVERIFY(QDir::setCurrent(workingFolder));
        QVERIFY(written);
        QCOMPARE(QDir(home).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{QStringLiteral(".config")});
        QCOMPARE(FileBytes(home + QStringLiteral("/.config/") + FileName),
                 QByteArray("[Options]\nStayOnTop=1\n"));
    }

    void noHomeFolder()
    {
        unsigned stranger = 4242;
        // Looks for a user id without a password entry. With HOME unset as well, nothing is left
        // that could name a home folder.
        while (getpwuid(stranger))
            ++stranger;
        if (!MayBecome(stranger))
            QSKIP("becoming a user without a password entry needs root");
        qunsetenv("HOME");
        qunsetenv("XDG_CONFIG_HOME");

        std::optional<QString> folder;
        // Starts as the opposite of what is expected, so the check below can pass only if Write
        // really ran and failed.
        bool written = true;
        QByteArray read;
        {
            const UnprivilegedUser user(stranger);
            QVERIFY(user.Active());
            folder = userConfigFolder();
            written = Write("1");
            read = Read("Options", "StayOnTop");
        }
        QVERIFY2(!folder, qPrintable(folder.value_or(QString())));
        QVERIFY(!written);
        QCOMPARE(read, Default);
    }

    void fullDisk_data()
    {
        QTest::addColumn<bool>("twin");
        QTest::newRow("one link") << false;
        QTest::newRow("hard-linked") << true;
    }

    void fullDisk()
    {
        QFETCH(bool, twin);
        QVERIFY(QDir().mkpath(settings_));
        const Tmpfs disk(settings_);
        if (!disk.mounted())
            QSKIP("a small disk needs root");
        // One page that the write makes longer: the new value needs room that
        // the disk does not have.
        QByteArray contents = "[Options]\nStayOnTop=\n; mine";
        // The text so far has 27 bytes; 4068 dots and a line feed make it 4096. The new value adds
        // one byte, and 4097 bytes need a second page.
        contents += QByteArray(4096 - contents.size() - 1, '.') + '\n';
        Store(contents);
        const QString twinPath = settings_ + QStringLiteral("/twin");
        if (twin)
            QVERIFY(link(QFile::encodeName(Path()).constData(),
                         QFile::encodeName(twinPath).constData()) == 0);
        // Has to come after the file and its twin are made, as they need room themselves.
        disk.fill();

        QVERIFY(!Write("1"));
        // A write that runs out of room must leave the old contents whole, also for the
        // hard-linked file, where a write in place could otherwise stop halfway.
        QCOMPARE(Stored(), contents);
        // In the order in which QDir sorts by default, by name without regard to case, so filler
        // comes before ORBIPHON.INI.
        QStringList names{QStringLiteral("filler"), FileName};
        if (twin) {
            QCOMPARE(FileBytes(twinPath), contents);
            names << QStringLiteral("twin");
        }
        QCOMPARE(Folder(), names);
    }
};

// Runs the tests without a graphical application, so no display is needed.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "TestProfileFile.moc"
