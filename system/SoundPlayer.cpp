#include "system/SoundPlayer.h"

#include "system/SoundLibrary.h"
#include "system/SoundName.h"

#include <cstdint>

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
    static bool isServerGone(int result)
    {
        return result == CA_ERROR_NOTAVAILABLE || result == CA_ERROR_DISCONNECTED ||
               result == CA_ERROR_STATE;
    }

    // Stops the previous sound, then tries the sources in turn.
    int playFirstSource(const QByteArray& name)
    {
        library_->cancel(context_, SoundId);
        int result = CA_ERROR_NOTFOUND;
        for (const SoundSource& source : soundSources(name)) {
            const char* property =
                source.kind == SoundSource::Kind::File ? CA_PROP_MEDIA_FILENAME : CA_PROP_EVENT_ID;
            result = library_->play(context_, SoundId, property, source.value.constData(), nullptr);
            if (result == CA_SUCCESS || isServerGone(result))
                break;
        }
        return result;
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
        if (library_->open(context_) != CA_SUCCESS) {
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
};
} // namespace

SoundPlayer::SoundPlayer(QByteArray applicationName)
    : applicationName_(std::move(applicationName)),
      worker_([this](std::stop_token stop) { work(stop); })
{
}

void SoundPlayer::play(QByteArray name)
{
    {
        const std::lock_guard lock(mutex_);
        request_ = std::move(name);
    }
    requested_.notify_one();
}

void SoundPlayer::work(std::stop_token stop)
{
    SoundServer server(applicationName_);
    for (;;) {
        QByteArray name;
        {
            std::unique_lock lock(mutex_);
            if (!requested_.wait(lock, stop, [this] { return request_.has_value(); }))
                return;
            name = std::move(*request_);
            request_.reset();
        }
        server.play(name);
    }
}
