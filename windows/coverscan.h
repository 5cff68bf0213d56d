#pragma once

namespace app {

// Opens the web cover finder when some album of the library has no cover yet; says so
// when every album has one.
void coverscan();

} // namespace app
