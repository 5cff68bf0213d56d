#pragma once

#include "platform/media/clockbackend.h"
#include "platform/media/player.h"

#include <QString>

#include <memory>

// A player over the virtual clock, with the same test handles as MpvRig.
class ClockRig {
public:
    static constexpr const char* name = "VirtualClock";

    explicit ClockRig(bool audioOutputWorks = true);

    media::Player& player() { return *m_player; }
    // A playable media of that length.
    QString track(double seconds);
    QString unplayableFile();
    // Lets that much of the playing media go by.
    void elapse(double seconds);
    // Lets the playing media reach its end.
    void runOut();
    // Lets the playing media reach its end while the event loop does not run.
    void runOutUnseen() { runOut(); }

private:
    media::ClockBackend* m_clock;
    std::unique_ptr<media::Player> m_player;
    int m_tracks = 0;
};
