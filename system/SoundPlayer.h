#pragma once

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

// Plays sounds through the desktop's sound server. The sound library waits for
// the server while it connects and while it starts a sound, and opening a file
// can wait too (a hung network mount), so every such call runs on this
// player's one worker thread, never on the caller's.
class SoundPlayer
{
public:
    // How long the end of the player waits for the worker to finish what it does.
    static constexpr std::chrono::seconds StopWait{2};

    explicit SoundPlayer(QByteArray applicationName);
    // Stops the sound still playing and the worker. A worker still waiting
    // after StopWait is left behind, so that no wait of it keeps the program
    // from ending.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Hands the name to the worker and returns at once. A request the worker has
    // not started yet gives way to the newer one; the sound of the previous
    // request stops when this one starts.
    void play(QByteArray name);

private:
    // What the player and its worker share; a worker left behind keeps it.
    struct Requests
    {
        std::mutex mutex;
        std::condition_variable_any requested;
        std::optional<QByteArray> request;
        std::condition_variable finished;
        bool done = false;
    };

    static void work(const QByteArray& applicationName, Requests& requests, std::stop_token stop);

    const std::shared_ptr<Requests> requests_ = std::make_shared<Requests>();
    std::jthread worker_; // last: started once everything it uses exists
};
