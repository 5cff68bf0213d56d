-- The library database: the one source of the schema. The build writes the two
-- templates from it and the program creates a library from it when the template
-- is missing. Text compares without regard to case (NOCASE is the Unicode-aware
-- collation of the database layer); paths compare exactly, as Linux paths are
-- case-sensitive. AUTOINCREMENT: an ID is never given out twice in one file, and a
-- library rebuilt from the rebuild template starts counting afresh.

CREATE TABLE Song (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Path TEXT COLLATE BINARY,
    RootPath TEXT COLLATE BINARY,
    DisplayName TEXT COLLATE NOCASE,
    Title TEXT COLLATE NOCASE,
    Artist TEXT COLLATE NOCASE,
    Album TEXT COLLATE NOCASE,
    Genre TEXT COLLATE NOCASE,
    TrackNo TEXT COLLATE NOCASE,
    Dated TEXT COLLATE NOCASE,
    Comment TEXT COLLATE NOCASE,
    AlbumArt TEXT COLLATE BINARY,
    Rank INTEGER,
    Skip TEXT COLLATE NOCASE
);
CREATE INDEX SongDisplayName ON Song (DisplayName);
CREATE INDEX SongPath ON Song (Path);
CREATE INDEX SongRootPath ON Song (RootPath);
CREATE INDEX SongGenre ON Song (Genre);
CREATE INDEX SongRank ON Song (Rank);
CREATE INDEX SongArtist ON Song (Artist);

CREATE TABLE Settings (
    Setting TEXT COLLATE NOCASE,
    Val1 TEXT COLLATE NOCASE,
    Val2 TEXT COLLATE NOCASE,
    Val3 TEXT COLLATE NOCASE,
    Val4 TEXT COLLATE NOCASE,
    Val5 TEXT COLLATE BINARY,
    Colours TEXT COLLATE NOCASE,
    Fonts TEXT COLLATE NOCASE,
    v12 TEXT COLLATE NOCASE,
    v13 TEXT COLLATE NOCASE,
    v14 TEXT COLLATE NOCASE,
    v15 TEXT COLLATE NOCASE,
    v16 INTEGER,
    v17 TEXT COLLATE NOCASE,
    v18 TEXT COLLATE NOCASE,
    v19 TEXT COLLATE NOCASE,
    v20 TEXT COLLATE NOCASE,
    wmp TEXT COLLATE NOCASE,
    spare TEXT COLLATE NOCASE,
    sp2 TEXT COLLATE BINARY,
    sp3 TEXT COLLATE NOCASE,
    Val6 TEXT COLLATE BINARY,
    Article INTEGER
);

CREATE TABLE Playlist (
    Playlist TEXT COLLATE NOCASE,
    Path TEXT COLLATE BINARY,
    Title TEXT COLLATE NOCASE,
    Label TEXT COLLATE NOCASE,
    Image TEXT COLLATE BINARY
);

-- Carried over by the rebuild and otherwise unused: an album key per playlist name.
CREATE TABLE AlbumPlaylist (
    Playlist TEXT COLLATE NOCASE,
    DisplayName TEXT COLLATE NOCASE
);

-- The one settings row of a new library. An empty Val5 stands for the program's
-- own background picture.
INSERT INTO Settings (Setting, Val1, Val2, Val3, Val4, Val5, Colours, Fonts, v12, v13, v14, v15, v16,
                      v17, v18, v19, v20, wmp, spare, sp2, sp3, Val6, Article)
VALUES ('2300', '140', '12556358', 'False', 'True', '', '7823400', '16777215', '10', '10', 'Normal', 'False', 50,
        'False', 'Default', 'False', 'False', 'False', 'True', '', 'False', '', 0);
