-- The library database: the one source of the schema. The build writes the two
-- templates from it and the program creates a library from it when the template
-- is missing. Text compares without regard to case through VARLOW_NOCASE, the
-- Unicode-aware collation of the database layer (a name of its own, so that a stock
-- SQLite client refuses its indexes rather than reads them in another order); paths
-- compare exactly, as Linux paths are case-sensitive. AUTOINCREMENT: an ID is never
-- given out twice in one file, and a library rebuilt from the rebuild template starts
-- counting afresh.

CREATE TABLE Song (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Path TEXT COLLATE BINARY,
    RootPath TEXT COLLATE BINARY,
    DisplayName TEXT COLLATE VARLOW_NOCASE,
    Title TEXT COLLATE VARLOW_NOCASE,
    Artist TEXT COLLATE VARLOW_NOCASE,
    Album TEXT COLLATE VARLOW_NOCASE,
    Genre TEXT COLLATE VARLOW_NOCASE,
    TrackNo TEXT COLLATE VARLOW_NOCASE,
    Dated TEXT COLLATE VARLOW_NOCASE,
    Comment TEXT COLLATE VARLOW_NOCASE,
    AlbumArt TEXT COLLATE BINARY,
    Rank INTEGER,
    Skip TEXT COLLATE VARLOW_NOCASE
);
CREATE INDEX SongDisplayName ON Song (DisplayName);
CREATE INDEX SongPath ON Song (Path);
CREATE INDEX SongRootPath ON Song (RootPath);
CREATE INDEX SongGenre ON Song (Genre);
CREATE INDEX SongRank ON Song (Rank);
-- Rank beside Artist: the top artists' sums are read from this index alone. ID keeps each
-- artist's rows in the order of an index on Artist alone, which the artists' lists, their
-- ties and the spelling each shows rely on.
CREATE INDEX SongArtist ON Song (Artist, ID, Rank);

CREATE TABLE Settings (
    Setting TEXT COLLATE VARLOW_NOCASE,
    Val1 TEXT COLLATE VARLOW_NOCASE,
    Val2 TEXT COLLATE VARLOW_NOCASE,
    Val3 TEXT COLLATE VARLOW_NOCASE,
    Val4 TEXT COLLATE VARLOW_NOCASE,
    Val5 TEXT COLLATE BINARY,
    Colours TEXT COLLATE VARLOW_NOCASE,
    Fonts TEXT COLLATE VARLOW_NOCASE,
    v12 TEXT COLLATE VARLOW_NOCASE,
    v13 TEXT COLLATE VARLOW_NOCASE,
    v14 TEXT COLLATE VARLOW_NOCASE,
    v15 TEXT COLLATE VARLOW_NOCASE,
    v16 INTEGER,
    v17 TEXT COLLATE VARLOW_NOCASE,
    v18 TEXT COLLATE VARLOW_NOCASE,
    v19 TEXT COLLATE VARLOW_NOCASE,
    v20 TEXT COLLATE VARLOW_NOCASE,
    wmp TEXT COLLATE VARLOW_NOCASE,
    spare TEXT COLLATE VARLOW_NOCASE,
    sp2 TEXT COLLATE BINARY,
    sp3 TEXT COLLATE VARLOW_NOCASE,
    Val6 TEXT COLLATE BINARY,
    Article INTEGER
);

CREATE TABLE Playlist (
    Playlist TEXT COLLATE VARLOW_NOCASE,
    Path TEXT COLLATE BINARY,
    Title TEXT COLLATE VARLOW_NOCASE,
    Label TEXT COLLATE VARLOW_NOCASE,
    Image TEXT COLLATE BINARY
);

-- Carried over by the rebuild and otherwise unused: an album key per playlist name.
CREATE TABLE AlbumPlaylist (
    Playlist TEXT COLLATE VARLOW_NOCASE,
    DisplayName TEXT COLLATE VARLOW_NOCASE
);

-- The one settings row of a new library. An empty Val5 stands for the program's
-- own background picture.
INSERT INTO Settings (Setting, Val1, Val2, Val3, Val4, Val5, Colours, Fonts, v12, v13, v14, v15, v16,
                      v17, v18, v19, v20, wmp, spare, sp2, sp3, Val6, Article)
VALUES ('2300', '140', '12556358', 'False', 'True', '', '7823400', '16777215', '10', '10', 'Normal', 'False', 50,
        'False', 'Default', 'False', 'False', 'False', 'True', '', 'False', '', 0);
