#include "platform/cd/trackreader.h"

#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <cstdio>

namespace cd {

void TrackReader::CddaCloser::operator()(cdrom_drive_t* cdda) const {
    cdio_cddap_close_no_free_cdio(cdda);
}
void TrackReader::ParanoiaFreer::operator()(cdrom_paranoia_t* paranoia) const {
    cdio_paranoia_free(paranoia);
}

std::unique_ptr<TrackReader> TrackReader::open(const QString& driveName, int position, QString& error) {
    std::optional<CdDrive> drive = CdDrive::open(driveName);
    const std::optional<Toc> toc = drive ? drive->readToc() : std::nullopt;
    if (!toc) {
        error = QStringLiteral("There is no disc in the drive %1.").arg(driveName);
        return nullptr;
    }
    if (!toc->isAudio(position)) {
        error = QStringLiteral("Track %1 is not an audio track.").arg(position);
        return nullptr;
    }
    std::unique_ptr<TrackReader> reader(new TrackReader(std::move(*drive)));
    reader->cdda_.reset(cdio_cddap_identify_cdio(reader->drive_.handle(), CDDA_MESSAGE_FORGETIT, nullptr));
    if (!reader->cdda_ || cdio_cddap_open(reader->cdda_.get()) != 0) {
        error = QStringLiteral("The drive %1 cannot read audio.").arg(driveName);
        return nullptr;
    }
    // Audio comes little-endian from MMC drives and BIN images alike; the library's
    // guess at the byte order can misfire on quiet passages.
    reader->cdda_->bigendianp = 0;
    // Exactly the span the table of contents lists, which the reader's own view of the
    // disc must hold: on a damaged disc or image the two part, and the reader's span of a
    // track may then be another track's audio.
    const TocTrack& listed = toc->tracks()[position - 1];
    const lsn_t listedFirst = cdio_lba_to_lsn(listed.start);
    const int listedSectors = toc->frames(position);
    if (listedSectors <= 0) {
        error = QStringLiteral("Track %1 holds no audio on this disc.").arg(position);
        return nullptr;
    }
    const track_t number = static_cast<track_t>(listed.number);
    const lsn_t first = cdio_cddap_track_firstsector(reader->cdda_.get(), number);
    const lsn_t last = cdio_cddap_track_lastsector(reader->cdda_.get(), number);
    reader->paranoia_.reset(cdio_paranoia_init(reader->cdda_.get()));
    if (!reader->paranoia_ || first != listedFirst || last < listedFirst + listedSectors - 1) {
        error = QStringLiteral("Track %1 cannot be read: the disc does not hold it where its table of "
                               "contents says.")
                    .arg(position);
        return nullptr;
    }
    cdio_paranoia_modeset(reader->paranoia_.get(), PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    cdio_paranoia_seek(reader->paranoia_.get(), first, SEEK_SET);
    reader->sectorCount_ = listedSectors;
    return reader;
}

const int16_t* TrackReader::readSector() {
    return cdio_paranoia_read(paranoia_.get(), nullptr);
}

} // namespace cd
