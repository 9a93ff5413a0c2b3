/*
 * Opens a folder by handle, reads its entries in batches into one buffer and passes each but the
 * dot entries to the receiver. The batches go on until the system call fails, and the error it
 * leaves tells a complete listing from a broken one. The views in an entry point to memory reused
 * or freed after recevoir returns, so a receiver must copy what it keeps.
 */
#include <windows.h>

#include <memory>
#include <string>

#include "commun/chemin.hpp"
#include "commun/utf.hpp"
#include "scan/listage.hpp"

namespace tolvex {
namespace {

constexpr DWORD taille_tampon = 65'536;

}  // namespace

CheminNatif natif_a_lister(std::string_view chemin) {
    // Shares and already prefixed paths are opened as given.
    if (chemin.size() > 1 && chemin[0] == '\\' && chemin[1] == '\\') {
        const std::u16string large = utf8_vers_utf16(chemin);
        return CheminNatif(large.begin(), large.end());
    }
    return chemin_natif(chemin).native();
}

CheminNatif natif_enfant(const CheminNatif& parent, NomNatif nom_natif) {
    CheminNatif s;
    s.reserve(parent.size() + 1 + nom_natif.size());
    s = parent;
    if (s.empty() || s.back() != L'\\') s.push_back(L'\\');
    s.append(nom_natif);
    return s;
}

bool lister_dossier(const CheminNatif& dossier, RecepteurListage& recepteur) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder; the share flags let
    // others write, rename or delete meanwhile.
    HANDLE h = CreateFileW(dossier.c_str(), FILE_LIST_DIRECTORY,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;

    DWORD erreur;
    {
        std::unique_ptr<unsigned char[]> tampon(new unsigned char[taille_tampon]());
        // The first call starts from the beginning and later ones continue where the handle
        // stopped; keeping the restart class would give the first batch again and again.
        FILE_INFO_BY_HANDLE_CLASS classe = FileFullDirectoryRestartInfo;
        while (GetFileInformationByHandleEx(h, classe, tampon.get(), taille_tampon)) {
            classe = FileFullDirectoryInfo;
            for (DWORD pos = 0;;) {
                const auto* info = reinterpret_cast<const FILE_FULL_DIR_INFO*>(tampon.get() + pos);
                // FileNameLength is in bytes, and the name has no final zero to rely on.
                const std::size_t unites = info->FileNameLength / 2;
                const auto* nom = reinterpret_cast<const char16_t*>(info->FileName);
                const bool point = (unites == 1 && nom[0] == u'.') ||
                                   (unites == 2 && nom[0] == u'.' && nom[1] == u'.');
                if (!point) {
                    const std::string nom_utf8 = utf16_vers_utf8(std::u16string_view(nom, unites));
                    const std::int64_t fin = info->EndOfFile.QuadPart;
                    recepteur.recevoir({nom_utf8, NomNatif(info->FileName, unites),
                                        fin > 0 ? static_cast<std::uint64_t>(fin) : 0,
                                        (info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                        (info->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
                }
                // The offset counts from the current record, not from the start of the buffer; 0
                // marks the last record.
                if (info->NextEntryOffset == 0) break;
                pos += info->NextEntryOffset;
            }
        }
        // Read before CloseHandle, which may set an error of its own.
        erreur = GetLastError();
        CloseHandle(h);
    }
    // Any end but "no more files" is a failed listing.
    return erreur == ERROR_NO_MORE_FILES;
}

}  // namespace tolvex
