/*
 * Programs are started through one waiting call, and both of their output streams are cut down to
 * a short text that becomes the message shown for success or failure. PowerShell commands go
 * through the same path with a fixed prefix, and the restore point is a generated script sent down
 * it, its exit code deciding between value and error. Apart from that, each kind of action is
 * turned into a sentence, which runs nothing and at most reads the attributes of the path. The
 * only shared state is the language flag, read once per call in the overloads without a language
 * parameter, so one text never mixes two languages.
 */
#include "menage/executeurs.hpp"

#include <type_traits>

#include "commun/utf.hpp"
#include "menage/actions.hpp"
#include "menage/plateforme.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {
namespace {

// Gives a bare pointer, so a sentence built with + needs a std::string on one side of the first +.
const char* texte(bool en_anglais, const char* fr, const char* en) { return en_anglais ? en : fr; }

}  // namespace

// Works on code points so that blanks are recognised as characters, not bytes. Two streams that
// are empty or blank give an empty string.
std::string garder_sortie(std::string_view sortie, std::string_view erreurs) {
    const std::u32string s = utf8_vers_utf32(sortie), e = utf8_vers_utf32(erreurs);
    std::u32string tout(sans_blancs(s));
    const std::u32string_view e_net = sans_blancs(e);
    if (!e_net.empty()) {
        // The separator goes in only when standard output left something, so error text alone does
        // not start with an empty line.
        if (!tout.empty()) tout += U'\n';
        tout += e_net;
    }

    // These are views into tout, which must not change from here on.
    std::vector<std::u32string_view> lignes;
    std::u32string_view reste = tout;
    for (;;) {
        const std::size_t fin = reste.find(U'\n');
        std::u32string_view ligne = reste.substr(0, fin);
        // Windows programs end lines with CR LF; the split is on LF, so the CR is still there to
        // remove.
        if (!ligne.empty() && ligne.back() == U'\r') ligne.remove_suffix(1);
        if (!sans_blancs(ligne).empty()) lignes.push_back(ligne);
        if (fin == std::u32string_view::npos) break;
        reste.remove_prefix(fin + 1);
    }
    const std::size_t debut = lignes.size() > 6 ? lignes.size() - 6 : 0;
    std::string texte_garde;
    for (std::size_t i = debut; i < lignes.size(); ++i) {
        if (i > debut) texte_garde += '\n';
        for (const char32_t c : lignes[i]) ajouter_utf8(texte_garde, c);
    }
    return texte_garde;
}

ResultatExecution executer_programme(std::string_view programme, const std::vector<std::string>& arguments) {
    auto r = lancer_programme(programme, arguments);
    // The program never ran here, so there is no output to keep and the system error takes its
    // place.
    if (!r) return {false, std::string(programme) + " : " + r.erreur()};
    const ExecutionBrute& e = r.valeur();
    // The text is kept for a non-zero exit code too, since it usually tells why the program
    // failed.
    return {e.code == 0, garder_sortie(e.sortie, e.erreurs)};
}

// The encoding switch shares the one -Command argument with the command, so it takes effect before
// the command writes; garder_sortie decodes as UTF-8 and would garble accents otherwise.
ResultatExecution executer_powershell(std::string_view commande) {
    return executer_programme("powershell.exe",
                              {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command",
                               "[Console]::OutputEncoding=[Text.Encoding]::UTF8; " + std::string(commande)});
}

std::string script_point_restauration(std::string_view description, bool en_anglais) {
    // In the order of the {} in the model. Each lands inside a single-quoted PowerShell literal:
    // the description is escaped for that, while the fixed texts hold no apostrophe and would need
    // the same escaping if one were added.
    const std::string places[5] = {
        echapper_apostrophes(description),
        texte(en_anglais, "Point de restauration créé.", "Restore point created."),
        texte(en_anglais, "Point de restauration récent gardé", "Recent restore point kept"),
        texte(en_anglais, "dd/MM HH:mm", "yyyy-MM-dd HH:mm"),
        texte(en_anglais, "aucun point de restauration possible (protection du système désactivée ?)",
              "no restore point possible (System Protection turned off?)"),
    };
    // Windows may silently skip a new point when a recent one exists, so the script compares the
    // number of points before and after. If it did not grow, a last point under 24 hours old is
    // accepted, otherwise the throw reaches the catch, which prints the message and exits with 1.
    static constexpr std::string_view modele =
        "try { $ErrorActionPreference='Stop'; $av = @(Get-ComputerRestorePoint -ErrorAction "
        "SilentlyContinue).Count; Checkpoint-Computer -Description 'Tolvex : {}' -RestorePointType "
        "MODIFY_SETTINGS -WarningAction SilentlyContinue; $pts = @(Get-ComputerRestorePoint); if ($pts.Count -gt "
        "$av) { '{}' } else { $d = $pts | Select-Object -Last 1; $t = if ($d) { "
        "[Management.ManagementDateTimeConverter]::ToDateTime($d.CreationTime) } else { $null }; if ($t -and $t "
        "-gt (Get-Date).AddHours(-24)) { '{} (' + $t.ToString('{}') + ').' } else { throw '{}' } } } catch { "
        "Write-Output $_.Exception.Message; exit 1 }";
    // The places are filled in one pass, so a {} inside the description
    // stays as it is.
    std::string script;
    std::size_t debut = 0;
    for (const auto& place : places) {
        const std::size_t pos = modele.find("{}", debut);
        script.append(modele.substr(debut, pos - debut));
        script += place;
        // Skips the two characters of {}. The model must hold exactly as many {} as there are
        // places.
        debut = pos + 2;
    }
    script.append(modele.substr(debut));
    return script;
}

Resultat<std::string> creer_point_restauration(std::string_view description) {
    auto r = executer_powershell(script_point_restauration(description, anglais.load()));
    // The text is then the message printed by the script's catch, or the start error.
    if (!r.succes) return Erreur{std::move(r.texte)};
    return std::move(r.texte);
}

std::string decrire_action(const Action& action, std::string_view chemin) {
    return decrire_action(action, chemin, anglais.load());
}

std::string decrire_action(const Action& action, std::string_view chemin, bool en_anglais) {
    // The branches are chosen at compile time because members such as motif or script exist only
    // in some of the types.
    return std::visit(
        [&](const auto& a) -> std::string {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, Aucune>) {
                return texte(en_anglais, "Aucune action : information seulement.", "No action: information only.");
            } else if constexpr (std::is_same_v<T, Supprimer>) {
                // Links are followed, so a link to a file is described as a file. A path that
                // cannot be read gets the folder wording.
                const auto lu = lire_attributs(vers_natif_menage(chemin), true);
                const bool fichier = lu && !lu.valeur().dossier();
                std::string t;
                if (fichier)
                    t = texte(en_anglais, "Supprime ce fichier", "Deletes this file");
                else if (a.motif == "*")
                    t = texte(en_anglais, "Supprime tous les fichiers de ce dossier et de ses sous-dossiers",
                              "Deletes all files in this folder and its subfolders");
                else
                    t = texte(en_anglais, "Supprime les fichiers « ", "Deletes the \"") + a.motif +
                        texte(en_anglais, " » de ce dossier et de ses sous-dossiers",
                              "\" files in this folder and its subfolders");
                // Zero means no such condition. With motif "*.log", 7 days and no size, the
                // English text reads: Deletes the "*.log" files in this folder and its subfolders,
                // modified more than 7 days ago.
                if (a.jours != 0)
                    t += texte(en_anglais, ", modifiés il y a plus de ", ", modified more than ") +
                         std::to_string(a.jours) + texte(en_anglais, " jours", " days ago");
                if (a.taille_min_mo != 0)
                    t += texte(en_anglais, ", d'au moins ", ", of at least ") + std::to_string(a.taille_min_mo) +
                         texte(en_anglais, " Mo", " MB");
                t += fichier ? "."
                             : texte(en_anglais,
                                     ". Le dossier lui-même est gardé ; les fichiers en cours d'usage sont ignorés.",
                                     ". The folder itself is kept; files in use are skipped.");
                return t;
            } else if constexpr (std::is_same_v<T, Corbeille>) {
                return texte(en_anglais, "Vide la Corbeille de ce lecteur (fonction de Windows).",
                             "Empties this drive's Recycle Bin (Windows function).");
            } else if constexpr (std::is_same_v<T, Dism>) {
                return texte(en_anglais,
                             "Lance DISM /Online /Cleanup-Image /StartComponentCleanup, la méthode de Windows pour "
                             "retirer les composants remplacés. Peut durer plusieurs minutes.",
                             "Runs DISM /Online /Cleanup-Image /StartComponentCleanup, Windows' own way to remove "
                             "superseded components. May take several minutes.");
            } else if constexpr (std::is_same_v<T, CargoClean>) {
                return texte(en_anglais,
                             "Lance « cargo clean » sur le projet Rust de ce dossier target (il se reconstruit à la "
                             "compilation suivante).",
                             "Runs \"cargo clean\" on the Rust project of this target folder (rebuilt on the next "
                             "compilation).");
            } else if constexpr (std::is_same_v<T, CacheLivraison>) {
                return texte(en_anglais,
                             "Lance Delete-DeliveryOptimizationCache, la commande de Windows qui vide ce cache.",
                             "Runs Delete-DeliveryOptimizationCache, the Windows command that empties this cache.");
            } else if constexpr (std::is_same_v<T, Programme>) {
                std::string t = texte(en_anglais, "Lance le programme : ", "Runs the program: ") + a.exe + " ";
                // The arguments appear as stored, without quotes and with any {chemin} still in
                // place.
                for (std::size_t i = 0; i < a.args.size(); ++i) {
                    if (i) t += ' ';
                    t += a.args[i];
                }
                return t;
            } else {
                // A type added to the variant without its own branch stops the build here instead
                // of being described as a PowerShell script.
                static_assert(std::is_same_v<T, Powershell>);
                return texte(en_anglais, "Exécute ce script PowerShell ($Chemin = le chemin ci-dessus) :",
                             "Runs this PowerShell script ($Chemin = the path above):") +
                       std::string("\n") + a.script;
            }
        },
        action);
}

}  // namespace tolvex
