#pragma once

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

// Plays sounds through the desktop's sound server. The sound library waits for
// the server while it connects and while it starts a sound, so every call into
// it runs on this player's one worker thread, never on the caller's.
class SoundPlayer
{
public:
    explicit SoundPlayer(QByteArray applicationName);
    // Stops the sound still playing and the worker.
    ~SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Hands the name to the worker and returns at once. A request the worker has
    // not started yet gives way to the newer one; the sound of the previous
    // request stops when this one starts.
    void play(QByteArray name);

private:
    void work(std::stop_token stop);

    const QByteArray applicationName_;
    std::mutex mutex_;
    std::condition_variable_any requested_;
    std::optional<QByteArray> request_;
    std::jthread worker_; // last: started once everything it uses exists, joined first
};
