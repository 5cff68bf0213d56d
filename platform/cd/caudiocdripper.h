#pragma once

#include "platform/cd/riptrack.h"
#include "platform/cd/toc.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <thread>

// The CD ripper component: lists the drives and the disc in one, and rips one track
// at a time to a tagged MP3 or WMA file on a worker thread. Its events reach the
// thread that owns it through its event loop, never from inside one of its calls.
class cAudioCDRipper : public QObject {
    Q_OBJECT

public:
    explicit cAudioCDRipper(QObject* parent = nullptr);
    ~cAudioCDRipper() override;

    // The drive names in order (the device paths of the hardware drives).
    QStringList GetDrives();
    // Opens drive `index` (0-based, into the last GetDrives) and reads its disc; true
    // when the drive opens.
    bool SelectDrive(int index);
    // The selected drive holds a disc (false: the drive is empty or not selected).
    bool DiscInDrive() const { return toc_.has_value(); }
    // The selected drive holds a readable audio disc.
    bool DiscReady() const;
    int TrackCount() const;
    // The length of track `track` (1-based) as "mm:ss"; "" for a track off the disc.
    QString TrackLength(int track) const;
    bool IsAudioTrack(int track) const;
    // The whole table of contents read by the last SelectDrive, to tell a swapped disc.
    const std::optional<cd::Toc>& DiscToc() const { return toc_; }

    QStringList GetWMACodecs() const;
    // The format names of codec `codec` (0-based, into GetWMACodecs).
    QStringList GetWMAFormats(int codec) const;

    // Starts ripping track `TrackNumber` of drive `DeviceIndex` into `OutputFile` and
    // returns at once; one of TrackRipped, RipStopped and RipError follows. False, and
    // no event, while another track is being ripped.
    bool StartRip();
    // Stops the running rip; RipStopped follows and no file is left.
    void StopRip();
    void OpenTray();
    void CloseTray();
    // Abandons a running rip without events (its file is not left behind) and forgets
    // the disc; the component stays usable.
    void Shutdown();

    // Set per track before StartRip; StartRip takes a copy.
    int TrackNumber = 0;
    int OutputFormat = 0; // FormatMP3 or FormatWMA
    int MP3Bitrate = 128; // kbit/s; the least rate when MP3VBR is set
    int MP3VBRMax = 320;  // kbit/s
    bool MP3VBR = false;
    int MP3VBRQuality = 4; // 0 best to 8
    int WMACodecIndex = 0;
    int WMAFormatIndex = 0;
    QString OutputFile;
    QString TagAlbum;
    QString TagArtist;
    QString TagCompilation;
    QString TagGenre;
    QString TagYear;
    QString TagTitle;
    QString TagTrack;
    // Set once per run: the drive (0-based, into the last GetDrives) to rip from.
    int DeviceIndex = 0;

    static constexpr int FormatMP3 = 2;
    static constexpr int FormatWMA = 3;

signals:
    // The running track's progress, 0 to 100.
    void RipProgress(int percent);
    // The current track's file is complete under its name; it is given that name only
    // as this event is sent, so a stop or Shutdown before leaves any older file as it was.
    void TrackRipped();
    void RipStopped();
    void RipError(int code, const QString& text);

private:
    QString driveName(int index);
    std::optional<cd::RipRequest> request(QString& error);
    void postFinish(int run, const cd::RipOutcome& outcome, const QString& outputFile);
    void finishRip(int run, const cd::RipOutcome& outcome, const QString& outputFile);
    void endWorker();

    QStringList drives_;
    QString selected_;
    std::optional<cd::Toc> toc_;
    std::jthread worker_;
    // Identifies the rip whose events are still wanted; events of an abandoned rip are dropped.
    int run_ = 0;
    bool ripping_ = false;
    bool stopRequested_ = false;
    // The temporary file of the running rip, until its end is handled.
    QString pendingPart_;
};
