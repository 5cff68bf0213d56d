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

} // namespace testenv
