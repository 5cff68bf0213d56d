#pragma once

#include <QString>

// Every test runs with a HOME and XDG folders of its own, so it never touches a real
// library; the folders are made fresh when each test starts and removed after it.
namespace testenv {

// The temporary home folder of the running test.
QString home();

// A fresh copy of the built program folder (templates, files/, skins/) for a test that
// changes it; the caller points the shell layer's program folder at it.
QString copyProgramFolder();

// The folder that holds the test fixtures checked into tests/data.
QString dataFolder();

// While it lives, the test runs as an ordinary user, so that file permissions bind as they
// do for a user (the administrator passes every permission check); the test's home is
// opened to that user. Nothing changes when the tests run as an ordinary user already.
class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // The user the test runs as inside, and whether the tests run as the administrator.
    static unsigned int user();
    static bool administrator();

private:
    bool switched = false;
};

// While it lives, no file of this process can grow beyond `bytes`: a write past that
// fails as it does on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long previous;
    void (*previousSignal)(int);
};

} // namespace testenv
