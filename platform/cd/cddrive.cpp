/*
 * Opens CD drives and CUE images through libcdio, lists hardware drives or a set of images put in
 * their place, and opens or closes trays. open, names and the tray calls run initialiseOnce before
 * touching libcdio. The image list is shared process-wide behind imagesLock: useImages writes it
 * and names reads it.
 */
#include "platform/cd/cddrive.h"

#include <QFile>
#include <QMutex>

#include <cdio/cdio.h>

#include <mutex>

namespace cd {
namespace {

// libcdio sets up its driver table on first use, which is not safe from two threads.
void initialiseOnce() {
    // call_once also makes a second thread wait until the first has finished cdio_init.
    static std::once_flag once;
    std::call_once(once, [] { cdio_init(); });
}

QMutex imagesLock;
QStringList& images() {
    static QStringList list;
    return list;
}

} // namespace

void CdDrive::Closer::operator()(CdIo_t* cdio) const {
    cdio_destroy(cdio);
}

std::optional<CdDrive> CdDrive::open(const QString& name) {
    initialiseOnce();
    if (name.isEmpty()) return std::nullopt;
    // A name ending in .cue, in any case, goes to the BIN/CUE driver; anything else is taken as a
    // device path.
    const driver_id_t driver = isImage(name) ? DRIVER_BINCUE : DRIVER_DEVICE;
    CdIo_t* cdio = cdio_open(QFile::encodeName(name).constData(), driver);
    if (!cdio) return std::nullopt;
    return CdDrive(cdio);
}

QStringList CdDrive::names() {
    {
        // The lock is released before the device scan, so a slow scan never holds up useImages.
        const QMutexLocker lock(&imagesLock);
        if (!images().isEmpty()) return images();
    }
    initialiseOnce();
    QStringList found;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    // No device list from libcdio means an empty result.
    if (!devices) return found;
    for (char** device = devices; *device; ++device)
        found.append(QFile::decodeName(*device));
    cdio_free_device_list(devices);
    return found;
}

void CdDrive::useImages(const QStringList& cueFiles) {
    const QMutexLocker lock(&imagesLock);
    images() = cueFiles;
}

bool CdDrive::isImage(const QString& name) {
    return name.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive);
}

bool CdDrive::openTray(const QString& name) {
    if (name.isEmpty() || isImage(name)) return false;
    initialiseOnce();
    return cdio_eject_media_drive(QFile::encodeName(name).constData()) == DRIVER_OP_SUCCESS;
}

bool CdDrive::closeTray(const QString& name) {
    if (name.isEmpty() || isImage(name)) return false;
    initialiseOnce();
    // cdio_close_tray takes the driver by pointer, so it needs a variable.
    driver_id_t driver = DRIVER_DEVICE;
    return cdio_close_tray(QFile::encodeName(name).constData(), &driver) == DRIVER_OP_SUCCESS;
}

std::optional<Toc> CdDrive::readToc() const {
    return Toc::read(cdio_.get());
}

} // namespace cd
