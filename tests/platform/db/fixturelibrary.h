#pragma once

#include <QString>

// A small library for the database tests: albums with apostrophes, "&&" and accents,
// a Null genre, genres differing only in case, a path stored twice, an artist and an
// album named like SQL keywords, play counts with ties and Nulls, and two playlists.
namespace fixture {

// The paths and names the tests refer to.
inline const QString annAlbum = QStringLiteral("Ann's Band - Don't Stop");
inline const QString annRoot = QStringLiteral("/music/Ann's Band/Don't Stop/");
inline const QString annTrack1 = annRoot + QStringLiteral("01 It's Time.mp3");
inline const QString annArt = annRoot + QStringLiteral("ZZZ_Ann's Band - Don't Stop.jpg");
inline const QString simonAlbum = QStringLiteral("Simon && Garfunkel - Bridge");
inline const QString emileAlbum = QStringLiteral("Émile - Été");
inline const QString emileTrack = QStringLiteral("/music/Émile/Été/01 Straße.mp3");
inline const QString dupePath = QStringLiteral("/music/Dupes/Twice/01 Once.mp3");
inline const QString keywordAlbum = QStringLiteral("Order By - From Dusk");

// Writes the fixture library at path (which must not exist); fails the test on error.
void create(const QString& path);

} // namespace fixture
