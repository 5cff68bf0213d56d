#pragma once

#include "platform/media/player.h"

#include <QString>

#include <memory>

// A player over libmpv with the null audio output, on short WAV files written by the test;
// without an audio output it names a device that does not exist.
class MpvRig {
public:
    static constexpr const char* name = "Mpv";

    explicit MpvRig(bool audioOutputWorks = true);

    media::Player& player() { return *m_player; }
    QString track(double seconds);
    QString unplayableFile();
    // Waits on the event loop until the position has moved on by that much.
    void elapse(double seconds);
    // Real time runs out the media while the test waits for its states.
    void runOut() {}
    // Waits, without running the event loop, until mpv has finished the playing media.
    void runOutUnseen();

private:
    std::unique_ptr<media::Player> m_player;
    int m_tracks = 0;
};
