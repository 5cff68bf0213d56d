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
    const track_t number = static_cast<track_t>(toc->tracks()[position - 1].number);
    const lsn_t first = cdio_cddap_track_firstsector(reader->cdda_.get(), number);
    const lsn_t last = cdio_cddap_track_lastsector(reader->cdda_.get(), number);
    reader->paranoia_.reset(cdio_paranoia_init(reader->cdda_.get()));
    if (!reader->paranoia_ || first < 0 || last < first) {
        error = QStringLiteral("Track %1 cannot be read.").arg(position);
        return nullptr;
    }
    cdio_paranoia_modeset(reader->paranoia_.get(), PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    cdio_paranoia_seek(reader->paranoia_.get(), first, SEEK_SET);
    reader->sectorCount_ = last - first + 1;
    return reader;
}

const int16_t* TrackReader::readSector() {
    return cdio_paranoia_read(paranoia_.get(), nullptr);
}

} // namespace cd
