#pragma once
// Platform listing of one folder: handle-based enumeration on Windows,
// openat/getdents64/fstatat elsewhere.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tolvex {

// A folder as the system names it: UTF-16 with the long-path prefix on
// Windows, the drive table's mapping elsewhere.
using CheminNatif = std::filesystem::path::string_type;

// A name as the listing gives it: UTF-16 on Windows, bytes elsewhere.
using NomNatif = std::basic_string_view<CheminNatif::value_type>;

CheminNatif natif_a_lister(std::string_view chemin);
// The native path of a sub-folder, from the native name its parent's
// listing gave.
CheminNatif natif_enfant(const CheminNatif& parent, NomNatif nom_natif);

struct EntreeListage {
    // UTF-8 on Windows, an unpaired surrogate becoming U+FFFD; on POSIX the
    // raw bytes of the name, which need not be valid UTF-8.
    std::string_view nom;
    // The name itself, from which the entry's path is built (on POSIX the
    // same bytes as nom).
    NomNatif nom_natif;
    std::uint64_t taille;  // end-of-file position, 0 when negative
    bool dossier;
    bool reparse;          // junction, link, mounted volume (POSIX: symlink, other device)
};

class RecepteurListage {
public:
    virtual void recevoir(const EntreeListage& entree) = 0;

protected:
    ~RecepteurListage() = default;
};

// Gives every entry but "." and ".." in listing order. False when the folder
// could not be opened or its listing failed before the end; the entries
// already given must then be discarded. The handle and the 64 KiB buffer
// live only inside the call.
bool lister_dossier(const CheminNatif& dossier, RecepteurListage& recepteur);

}  // namespace tolvex
