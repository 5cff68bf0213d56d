#pragma once

#include "platform/cd/toc.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace cd {

// An opened CD drive: a hardware drive through libcdio's device driver, or a CUE/BIN
// disc image (any name ending in ".cue") through its image driver, which is how the
// tests and the benchmark stand a disc image in for a drive.
class CdDrive {
public:
    // Opens the drive or image of that name; nullopt when it does not open.
    static std::optional<CdDrive> open(const QString& name);

    // The hardware drives of this machine, or the images given to useImages.
    static QStringList names();
    // Makes names() list these CUE files instead of the hardware drives; an empty list
    // returns to the hardware drives.
    static void useImages(const QStringList& cueFiles);

    static bool isImage(const QString& name);
    // Opens or closes the tray of a hardware drive; images have no tray.
    static bool openTray(const QString& name);
    static bool closeTray(const QString& name);

    CdIo_t* handle() const { return cdio_.get(); }
    // The table of contents of the disc in the drive as opened; nullopt when it holds no disc.
    std::optional<Toc> readToc() const;

private:
    struct Closer {
        void operator()(CdIo_t* cdio) const;
    };
    explicit CdDrive(CdIo_t* cdio) : cdio_(cdio) {}

    std::unique_ptr<CdIo_t, Closer> cdio_;
};

} // namespace cd
