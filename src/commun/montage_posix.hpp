#pragma once
// POSIX only: the mount a file lies on, for the stand-in of mount points.
// A bind mount of a folder of the same file system keeps the device number;
// only the mount ID tells it apart.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>

namespace tolvex {

inline constexpr unsigned champs_montage = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_MNT_ID;

// The mount of a statx result: the mount ID when the system gave one, else
// the device, marked apart so that the two never compare equal.
inline std::uint64_t montage_de(const struct statx& sx) {
    if (sx.stx_mask & STATX_MNT_ID) return sx.stx_mnt_id;
    return (std::uint64_t{1} << 63) | (std::uint64_t{sx.stx_dev_major} << 32) | sx.stx_dev_minor;
}

// statx of nom in the folder dossier, links not followed; of dossier itself
// when nom is empty. 0 or -1 with errno, as statx.
inline int statx_entree(int dossier, const char* nom, struct statx& sx) {
    const int drapeaux = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (nom[0] == 0 ? AT_EMPTY_PATH : 0);
    return ::statx(dossier, nom, drapeaux, champs_montage, &sx);
}

}  // namespace tolvex
