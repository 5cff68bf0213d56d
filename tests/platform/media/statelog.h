#pragma once

#include "platform/media/player.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

// Records what a player raises, in order.
class StateLog : public QObject {
public:
    explicit StateLog(media::Player& player);

    const std::vector<int>& states() const { return m_states; }
    int audioFailures() const { return m_audioFailures; }
    const std::vector<QString>& mediaErrors() const { return m_mediaErrors; }

    // Runs the event loop until `count` states were raised (10 s at most) and returns the
    // states raised by then.
    const std::vector<int>& await(std::size_t count);
    // Runs the event loop until the sound device's failure was told (10 s at most).
    bool awaitAudioFailure();

private:
    std::vector<int> m_states;
    int m_audioFailures = 0;
    std::vector<QString> m_mediaErrors;
};
