#include "system/SoundPlayer.h"

#include "files/RegularFile.h"
#include "system/SoundLibrary.h"
#include "system/SoundName.h"

#include <QFile>
#include <cstdint>
#include <memory>

namespace {
// Every sound of the player has this id, so that starting one can stop the last.
constexpr std::uint32_t SoundId = 1;

// The connection to the sound server: opened on first use, and made anew when
// the server has gone, so that a server started or restarted later plays the
// next sound.
class SoundServer
{
public:
    explicit SoundServer(const QByteArray& applicationName) : applicationName_(applicationName) {}
    ~SoundServer() { disconnect(); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Plays the first source of the name that plays; without a server, nothing.
    void play(const QByteArray& name)
    {
        // A connection the server has dropped is made anew at once, once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!connect() || !isServerGone(playFirstSource(name)))
                return;
            disconnect();
        }
    }

private:
    // A connection that drops while a sound is being started, as when the
    // server restarts, fails that call with an I/O error.
    static bool isServerGone(int result)
    {
        return result == CA_ERROR_NOTAVAILABLE || result == CA_ERROR_DISCONNECTED ||
               result == CA_ERROR_STATE || result == CA_ERROR_IO;
    }

    // Stops the previous sound, then tries the sources in turn.
    int playFirstSource(const QByteArray& name)
    {
        library_->cancel(context_, SoundId);
        playing_.reset();
        int result = CA_ERROR_NOTFOUND;
        for (const SoundSource& source : soundSources(name)) {
            result = source.kind == SoundSource::Kind::File ? playFile(source.value)
                                                            : playEvent(source.value);
            if (result == CA_SUCCESS || isServerGone(result))
                break;
        }
        return result;
    }

    // The library opens a file by its name, with a read that can block for
    // good: it gets the name of a file open here instead, checked to be a
    // regular one, so a name swapped for a pipe after the check plays what
    // was checked or nothing. The file stays open while its sound plays.
    int playFile(const QByteArray& path)
    {
        auto file = std::make_unique<RegularFile>(path);
        if (!file->isOpen())
            return CA_ERROR_NOTFOUND;
        const QByteArray opened = "/proc/self/fd/" + QByteArray::number(file->handle());
        const QByteArray shownName = QFile::decodeName(path).toUtf8();
        const int result =
            library_->play(context_, SoundId, CA_PROP_MEDIA_FILENAME, opened.constData(),
                           CA_PROP_MEDIA_NAME, shownName.constData(), nullptr);
        if (result == CA_SUCCESS)
            playing_ = std::move(file);
        return result;
    }

    int playEvent(const QByteArray& event)
    {
        return library_->play(context_, SoundId, CA_PROP_EVENT_ID, event.constData(), nullptr);
    }

    bool connect()
    {
        if (context_)
            return true;
        // Without the library nothing plays, as without a server.
        library_ = soundLibrary();
        if (!library_)
            return false;
        if (library_->create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        library_->changeProps(context_, CA_PROP_APPLICATION_NAME, applicationName_.constData(),
                              nullptr);
        if (openKeepingBackend(*library_, context_) != CA_SUCCESS) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect()
    {
        if (context_)
            library_->destroy(context_);
        context_ = nullptr;
    }

    const QByteArray applicationName_;
    const SoundLibrary* library_ = nullptr;
    ca_context* context_ = nullptr;
    std::unique_ptr<RegularFile> playing_;
};
} // namespace

SoundPlayer::SoundPlayer(QByteArray applicationName)
    : worker_([name = std::move(applicationName), requests = requests_](std::stop_token stop) {
          work(name, *requests, stop);
          const std::lock_guard lock(requests->mutex);
          requests->done = true;
          requests->finished.notify_all();
      })
{
}

SoundPlayer::~SoundPlayer()
{
    worker_.request_stop();
    std::unique_lock lock(requests_->mutex);
    const bool done =
        requests_->finished.wait_for(lock, StopWait, [this] { return requests_->done; });
    lock.unlock();
    if (done)
        worker_.join();
    else
        worker_.detach();
}

void SoundPlayer::play(QByteArray name)
{
    {
        const std::lock_guard lock(requests_->mutex);
        requests_->request = std::move(name);
    }
    requests_->requested.notify_one();
}

void SoundPlayer::work(const QByteArray& applicationName, Requests& requests, std::stop_token stop)
{
    SoundServer server(applicationName);
    for (;;) {
        QByteArray name;
        {
            std::unique_lock lock(requests.mutex);
            if (!requests.requested.wait(lock, stop,
                                         [&requests] { return requests.request.has_value(); }))
                return;
            name = std::move(*requests.request);
            requests.request.reset();
        }
        server.play(name);
    }
}
