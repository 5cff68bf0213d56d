/*
 * Records, in order, every play state, audio failure and media error a player signals. It also
 * waits on them by running the event loop. Each connection uses the log as its context, so it ends
 * when the log is destroyed.
 */
#include "tests/platform/media/statelog.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int kPatienceMs = 10000;
}

StateLog::StateLog(media::Player& player) {
    connect(&player, &media::Player::PlayStateChange, this, [this](int state) { m_states.push_back(state); });
    connect(&player, &media::Player::audioOutputFailed, this, [this] { ++m_audioFailures; });
    connect(&player, &media::Player::MediaError, this,
            [this](const QString& url) { m_mediaErrors.push_back(url); });
}

const std::vector<int>& StateLog::await(std::size_t count) {
    // On timeout a failure is added and the shorter list is still returned, so the caller's
    // comparison shows which states did come.
    if (!QTest::qWaitFor([&] { return m_states.size() >= count; }, kPatienceMs))
        ADD_FAILURE() << "waited for " << count << " states, " << m_states.size() << " came";
    return m_states;
}

bool StateLog::awaitAudioFailure() {
    return QTest::qWaitFor([&] { return m_audioFailures > 0; }, kPatienceMs);
}
